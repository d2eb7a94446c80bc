// What a file carries once its tables are filled: relationships and saved queries.

#include "convert/run/DriverRun.h"
#include "convert/run/QueryCarrier.h"

#include <utility>

namespace varrowmere {

namespace {

// The catalog with the data styles the document shows its tables' columns in: a query's column
// showing a field keeps the field's format.
QueryCatalog withDataStyles(QueryCatalog catalog, const BaseDocument& document) {
    for (const TableAppearance& table : document.tables())
        for (const ColumnAppearance& column : table.columns)
            if (!column.dataStyleName.empty())
                catalog.setDataStyle(table.name, column.name, column.dataStyleName);
    return catalog;
}

} // namespace

// The foreign keys of the file's enforced relationships, once every table is filled: a last
// group of statements (with a preview of its own when each table has one, left as a file's
// preview is: run them all, skip the file or stop).
void ConversionDriver::Run::carryRelationships(SourceDatabase& database) {
    table_.clear();
    std::vector<DesignStep> steps;
    try {
        steps = design_.relationshipStatements(database);
    } catch (const SourceError&) {
        fault(std::current_exception()); // the tables stay, without their relationships
    }
    for (DesignStep& step : design_.dependentTableStatements())
        steps.push_back(std::move(step));
    reportDesignNotes();
    if (steps.empty()) return;
    const bool ownPreview = options_.preview == PreviewMode::PerTable;
    if (ownPreview) {
        state_.statements.clear();
        state_.datatypes.clear();
    }
    for (const DesignStep& step : steps)
        deliverDesign(step);
    if (ownPreview) showPreview(false);
}

// The file's saved queries in the preview's list, after the file's other statements: each can
// be read and edited there; the text that ran there is the one stored.
void ConversionDriver::Run::listQueries(SourceDatabase& database) {
    previewedQueries_.clear();
    std::vector<SavedQuery> queries;
    try {
        queries = database.savedQueries();
    } catch (const SourceError&) {
        fault(std::current_exception());
        return;
    }
    if (queries.empty()) return;
    const QueryCarrier carrier(dialect_, numbersAsText_, renamedNames_, queryCatalog_);
    for (auto& [name, text] : carrier.translations(queries, document_->statement()))
        state_.statements.appendQuery(name, text);
}

// The file's saved queries, once its tables hold their rows: those the engine runs are stored
// in the document (as the preview's list holds them when it listed them), every other one is
// said in the run's notes.
void ConversionDriver::Run::carryQueries(SourceDatabase& database) {
    std::vector<SavedQuery> queries;
    try {
        queries = database.savedQueries();
    } catch (const SourceError&) {
        fault(std::current_exception()); // the document goes without the file's queries
        return;
    }
    if (queries.empty()) return;
    QueryCarrier carrier(dialect_, numbersAsText_, renamedNames_,
                         withDataStyles(queryCatalog_, *document_));
    carrier.setEditedTexts(std::exchange(previewedQueries_, {}));
    table_.clear();
    const std::vector<QueryOutcome> outcomes = carrier.carry(queries, *document_);
    for (const QueryNote& n : carrier.notes(outcomes))
        note(n.brokenInAccess ? NoteKind::QueryBrokenInAccess : NoteKind::QueryNotCarried, n.text);
    // The datatype view lists each query with its kind and whether it was carried.
    for (const QueryOutcome& o : outcomes) {
        state_.datatypes.append(o.name);
        const int row = state_.datatypes.count();
        state_.datatypes.setSubItem(row, 1, "(saved query)");
        state_.datatypes.setSubItem(row, 2, std::string("Query: ") + queryKindName(o.kind));
        state_.datatypes.setSubItem(row, 3, o.carried ? "Base query" : "Not carried");
    }
}

} // namespace varrowmere
