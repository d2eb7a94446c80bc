#pragma once
// What a run of the window ended with, file by file: the outcome, the written document, and the
// notes and faults that came with it; and the words the window shows for them.

#include "convert/run/ConversionHost.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace varrowmere {

struct FileResult {
    QString source;                     // the Access file
    std::optional<FileOutcome> outcome; // none until the file has ended
    QString document;                   // the written document; empty when none was written
    std::vector<Note> notes;
    std::vector<Fault> faults;
    bool reached = false; // false for a file the run ended before
    // The tables converted: the record count the file states and the rows done.
    struct Table {
        std::string name;
        long long recordCount = 0;
        long long rows = 0;
    };
    std::vector<Table> tables;
};

struct RunResults {
    std::vector<FileResult> files; // in the order of the list
    // Faults of no file: the reader or the database engine could not start.
    std::vector<Fault> runFaults;
    std::vector<Note> runNotes; // notes of no file
    bool stopped = false;       // the user stopped the run
    ConversionOptions options;  // the run's options, for its report

    // Files with a written document (converted, with notes, damaged).
    int documentsWritten() const;
    // Files that ended with `outcome`.
    int count(FileOutcome outcome) const;
};

// The outcome as the file list and the results show it ("Converted with notes").
QString outcomeText(FileOutcome outcome);
// The status of a file being converted.
QString convertingText();
// One line on the whole run ("3 of 4 files converted: ...").
QString runSummaryText(const RunResults& results);
// What the run said about one file, grouped by kind: the document, faults and notes.
QString fileDetailsText(const FileResult& file);
// The short reason beside a file's status: its first fault, else how many notes it has.
QString statusDetailsText(const FileResult& file);
// The run's report as JSON, in the batch converter's shape (see RunReport).
std::string runReportJson(const RunResults& results);

} // namespace varrowmere
