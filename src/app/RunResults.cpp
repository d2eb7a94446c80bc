/*
 * Turns RunResults into the texts and the report the window shows. The per-file and whole-run
 * counts come from RunResults' counting methods. runSummaryText and fileDetailsText build
 * multi-line texts from outcomes, faults, and notes grouped by kind. runReportJson replays the
 * stored results into a RunReport in list order to produce the batch converter's JSON. All texts
 * are translated under the RunResults context by the local tr.
 */
#include "RunResults.h"

#include "ApplicationErrorReport.h"
#include "convert/run/RunReport.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace varrowmere {

namespace {

// These are free functions outside any QObject, so the context name is given by hand; translation
// files must use "RunResults" as the context for these strings.
QString tr(const char* text) {
    return QCoreApplication::translate("RunResults", text);
}

// The heading of a kind of note; a kind this window does not know gets a general one.
QString noteHeading(NoteKind kind) {
    switch (kind) {
    case NoteKind::DocumentRenamed:
        return tr("Document renamed");
    case NoteKind::NameChanged:
        return tr("Names changed in the document");
    case NoteKind::ValueChanged:
        return tr("Values changed");
    case NoteKind::FieldNotCarried:
        return tr("Fields not carried");
    case NoteKind::QueryNotCarried:
        return tr("Queries not carried");
    case NoteKind::QueryBrokenInAccess:
        return tr("Queries that fail in Access itself");
    case NoteKind::ReadOnlyTable:
        return tr("Tables without a primary key (Base opens them read-only)");
    case NoteKind::DesignNotCarried:
        return tr("Keys, indexes and rules not carried");
    case NoteKind::TableSkipped:
        return tr("Tables skipped in the SQL Preview");
    case NoteKind::ObjectNotCarried:
        return tr("Forms, reports, macros and modules not carried");
    case NoteKind::ObjectCarried:
        return tr("Visual Basic code carried into the document's Basic library");
    default:
        return tr("Other notes");
    }
}

// A note in the window's words where its record says enough, else the engine's own.
QString noteText(const Note& note) {
    if (note.kind == NoteKind::ReadOnlyTable && !note.table.empty())
        return tr("Table %1").arg(QString::fromStdString(note.table));
    return QString::fromStdString(note.detail);
}

bool hasDocument(const FileResult& file) {
    return !file.document.isEmpty();
}

} // namespace

int RunResults::documentsWritten() const {
    // Counts by a non-empty document path alone, whatever the outcome says.
    return static_cast<int>(std::count_if(files.begin(), files.end(), hasDocument));
}

int RunResults::count(FileOutcome outcome) const {
    return static_cast<int>(std::count_if(
        files.begin(), files.end(), [&](const FileResult& f) { return f.outcome == outcome; }));
}

QString outcomeText(FileOutcome outcome) {
    switch (outcome) {
    case FileOutcome::Converted:
        return tr("Converted");
    case FileOutcome::ConvertedWithNotes:
        return tr("Converted with notes");
    case FileOutcome::Damaged:
        return tr("Damaged");
    case FileOutcome::Refused:
        return tr("Refused");
    case FileOutcome::Failed:
        return tr("Failed");
    case FileOutcome::Skipped:
        return tr("Skipped");
    case FileOutcome::Stopped:
        return tr("Stopped");
    }
    // Reached only for a value outside the listed enumerators, which then reads as Failed.
    return tr("Failed");
}

QString convertingText() {
    return tr("Converting…");
}

QString runSummaryText(const RunResults& results) {
    QStringList lines;
    // For example, 3 documents among 4 files gives "Documents written: 3 of 4 files."
    lines << tr("Documents written: %1 of %2 files.")
                 .arg(results.documentsWritten())
                 .arg(results.files.size());
    QStringList counts;
    // Only outcomes with at least one file appear, in this fixed order, e.g. "Converted: 2 ·
    // Damaged: 1 · Failed: 1"; files without an outcome are not counted, so the numbers may add up
    // to fewer than the files.
    for (FileOutcome outcome :
         {FileOutcome::Converted, FileOutcome::ConvertedWithNotes, FileOutcome::Damaged,
          FileOutcome::Refused, FileOutcome::Failed, FileOutcome::Skipped, FileOutcome::Stopped})
        if (const int n = results.count(outcome))
            counts << tr("%1: %2").arg(outcomeText(outcome)).arg(n);
    if (!counts.isEmpty()) lines << counts.join(QStringLiteral(" · "));
    // How many notes of each kind the files have, so that none goes unseen.
    std::vector<std::pair<NoteKind, int>> notes;
    // Counted in a small vector rather than a map so that kinds stay in the order they first occur
    // across the files; each note costs one linear search over the kinds seen so far.
    for (const FileResult& file : results.files)
        for (const Note& note : file.notes) {
            auto kind = std::find_if(notes.begin(), notes.end(), [&](const auto& counted) {
                return counted.first == note.kind;
            });
            if (kind == notes.end())
                notes.emplace_back(note.kind, 1);
            else
                ++kind->second;
        }
    for (const auto& [kind, n] : notes)
        lines << tr("%1: %2").arg(noteHeading(kind)).arg(n);
    // Whole-run lines come last: the stop, then the summaries of run faults, then the run notes,
    // one per line.
    if (results.stopped) lines << tr("The run was stopped.");
    for (const Fault& fault : results.runFaults)
        lines << describeFault(fault).summary;
    for (const Note& note : results.runNotes)
        lines << noteText(note);
    return lines.join(QLatin1Char('\n'));
}

QString fileDetailsText(const FileResult& file) {
    QStringList lines;
    lines << file.source;
    if (file.outcome) lines << tr("Outcome: %1").arg(outcomeText(*file.outcome));
    // Only one of these lines is shown, tried in this order: a written document wins even for a
    // Damaged or Stopped file, and an unreached file is checked before the Stopped case.
    if (hasDocument(file))
        lines << tr("Document: %1").arg(file.document);
    else if (!file.reached)
        lines << tr("Not converted: the run ended before this file.");
    else if (file.outcome == FileOutcome::Stopped)
        lines << tr("Not converted: the run was stopped within this file.");
    else
        lines << tr("No document was written.");
    if (!file.faults.empty()) {
        // A blank line separates each section, and items are indented by two spaces under their
        // heading.
        lines << QString() << tr("Problems:");
        for (const Fault& fault : file.faults)
            lines << QStringLiteral("  ") + describeFault(fault).summary;
    }
    // Notes by kind, each kind in the order it was first told.
    std::vector<NoteKind> kinds;
    for (const Note& note : file.notes)
        if (std::find(kinds.begin(), kinds.end(), note.kind) == kinds.end())
            kinds.push_back(note.kind);
    for (NoteKind kind : kinds) {
        lines << QString() << noteHeading(kind) + QLatin1Char(':');
        for (const Note& note : file.notes)
            if (note.kind == kind)
                lines << QStringLiteral("  ") + noteText(note);
    }
    return lines.join(QLatin1Char('\n'));
}

std::string runReportJson(const RunResults& results) {
    std::vector<std::string> sources;
    for (const FileResult& file : results.files)
        sources.push_back(file.source.toStdString());
    RunReport report(sources, results.options, 1);
    ConversionSummary totals;
    for (int i = 0; i < static_cast<int>(results.files.size()); ++i) {
        const FileResult& file = results.files[static_cast<size_t>(i)];
        // Files the run never reached are left out of the report entirely; a reached file without
        // an outcome gets its tables, notes and faults, but no fileEnded.
        if (!file.reached) continue;
        report.fileStarted(i);
        for (const FileResult::Table& table : file.tables) {
            report.tableStarted(i, table.name, table.recordCount);
            report.rowsDone(i, table.rows);
        }
        for (const Note& note : file.notes)
            report.note(i, note);
        for (const Fault& fault : file.faults)
            report.fault(i, fault);
        // Faults count toward errorsReported for every reached file, before the outcome and
        // document checks. Tables, rows and damaged files below count only files whose document
        // was written.
        totals.errorsReported += static_cast<int>(file.faults.size());
        if (!file.outcome) continue;
        report.fileEnded(i, *file.outcome, file.document.toStdString());
        if (file.document.isEmpty()) continue;
        totals.tables += static_cast<int>(file.tables.size());
        for (const FileResult::Table& table : file.tables)
            totals.rowsWritten += table.rows;
        if (*file.outcome == FileOutcome::Damaged) ++totals.filesDamaged;
    }
    // Notes and faults that belong to no file go to the report with index -1.
    for (const Note& note : results.runNotes)
        report.note(-1, note);
    for (const Fault& fault : results.runFaults)
        report.fault(-1, fault);
    totals.errorsReported += static_cast<int>(results.runFaults.size());
    // A window's run is stopped by its Stop button, not a signal.
    report.runEnded(totals, 0, 0);
    return report.json();
}

QString statusDetailsText(const FileResult& file) {
    // Priority for the short reason: unreached first, then only the first fault, then the number
    // of notes; a finished file with neither gets an empty text.
    if (!file.reached) return tr("Not converted: the run ended before this file.");
    if (!file.faults.empty()) return describeFault(file.faults.front()).summary;
    if (!file.notes.empty()) return tr("Notes: %1 (listed in the results)").arg(file.notes.size());
    return {};
}

} // namespace varrowmere
