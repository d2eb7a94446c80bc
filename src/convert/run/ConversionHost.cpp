/*
 * Gives note kinds their stable names and formats a note for the batch summary. Keeps PreviewRun's
 * tally: ran() and rejected() add to it as statements run on the preview's thread, and result()
 * copies it under the same mutex along with the user's decision.
 */
#include "convert/run/ConversionHost.h"

#include "convert/run/Paths.h"

namespace varrowmere {

const char* noteKindName(NoteKind kind) {
    switch (kind) {
    case NoteKind::DocumentRenamed: return "document-renamed";
    case NoteKind::NameChanged: return "name-changed";
    case NoteKind::ValueChanged: return "value-changed";
    case NoteKind::FieldNotCarried: return "field-not-carried";
    case NoteKind::QueryNotCarried: return "query-not-carried";
    case NoteKind::QueryBrokenInAccess: return "query-broken-in-access";
    case NoteKind::ReadOnlyTable: return "read-only-table";
    case NoteKind::DesignNotCarried: return "design-not-carried";
    case NoteKind::TableSkipped: return "table-skipped";
    case NoteKind::ObjectNotCarried: return "object-not-carried";
    case NoteKind::ObjectCarried: return "object-carried";
    }
    // Reached only for a value outside the enum.
    return "note";
}

std::string summaryLine(const Note& note) {
    // A note with no file is its detail alone.
    if (note.file.empty()) return note.detail;
    return fileNameOf(note.file) + ": " + note.detail;
}

PreviewResult PreviewRun::result(PreviewDecision decision) const {
    const std::lock_guard lock(mutex_);
    PreviewResult result = tally_;
    result.decision = decision;
    return result;
}

void PreviewRun::ran(int i) {
    const StatementList& list = statements();
    const std::lock_guard lock(mutex_);
    if (list.kind(i) == StatementKind::Row) ++tally_.rowsRun;
    // A query run again replaces its earlier text under the same name, so the tally keeps the last
    // text that ran.
    if (list.kind(i) == StatementKind::Query) tally_.queriesRun[list.queryName(i)] = list.text(i);
    if (list.kind(i) == StatementKind::Definition) tally_.definitionsRun.push_back(i);
}

void PreviewRun::rejected() {
    const std::lock_guard lock(mutex_);
    ++tally_.statementsRejected;
}

} // namespace varrowmere
