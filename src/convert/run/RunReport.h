#pragma once
// The report of one run, for scripts: each Access file with its outcome, document, tables and
// their rows, notes and faults as records, the entries of scanned folders that were passed
// over, the run's totals and options. Collected from a host's events (several runs at once may
// tell it) and given as JSON text, which the batch converter (`--report FILE.json`) and the
// window ("Save Report…") write. The shape is documented in the batch converter's manual
// page; `version` changes only when a member changes its meaning or goes away.

#include "convert/run/ConversionHost.h"

#include <mutex>
#include <string>
#include <vector>

namespace varrowmere {

class RunReport {
  public:
    static constexpr int Version = 1;

    RunReport(std::vector<std::string> files, ConversionOptions options, int jobs);

    // An entry of a scanned folder passed over ("PATH: a named pipe").
    void passedOver(const std::string& entry);

    void fileStarted(int index);
    void tableStarted(int index, const std::string& table, long long recordCount);
    void rowsDone(int index, long long done);
    // `index` -1: a note or fault of no file.
    void note(int index, const Note& note);
    void fault(int index, const Fault& fault);
    void fileEnded(int index, FileOutcome outcome, const std::string& document);
    // The run's end: its totals, whether a stop ended it (`signal`) and its exit status.
    void runEnded(const ConversionSummary& totals, int signal, int exitStatus);

    std::string json() const;

  private:
    struct Table {
        std::string name;
        long long recordCount = 0; // as the file's catalog states it
        long long rows = 0;        // rows done
    };
    struct FileEntry {
        std::string source;
        std::string document;
        bool started = false;
        bool ended = false;
        FileOutcome outcome = FileOutcome::Failed;
        std::vector<Table> tables;
        std::vector<Note> notes;
        std::vector<Fault> faults;
    };
    FileEntry* entry(int index);

    mutable std::mutex mutex_;
    std::vector<FileEntry> files_;
    ConversionOptions options_;
    int jobs_ = 1;
    std::vector<std::string> passedOver_;
    std::vector<Note> runNotes_;
    std::vector<Fault> runFaults_;
    ConversionSummary totals_;
    bool ended_ = false;
    int signal_ = 0;
    int exitStatus_ = 0;
    std::string started_; // UTC, ISO 8601
};

// The stable names the report gives outcomes ("converted-with-notes", and "not-converted" for
// a file the run never reached) and fault kinds ("statement-rejected").
std::string outcomeKey(FileOutcome outcome);
std::string faultKey(FaultKind kind);

} // namespace varrowmere
