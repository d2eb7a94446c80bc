/*
 * Carries the design of one Access file's tables into its Base document, keeping state between
 * calls. beginFile resets the per-file state, readTable loads one table's design,
 * createTableStatement decides whether a key is carried or added, beginRows picks the identity
 * field, and afterRows records the table as written and returns its design statements. Foreign
 * keys come only between tables already recorded as written, so they yield statements only after
 * those tables' afterRows. readOnly_ and notCarried_ are not cleared by beginFile, so they gather
 * across every file of the carrier's life.
 */
#include "DesignCarrier.h"

#include "SqlText.h"

#include <algorithm>

namespace varrowmere {

namespace {
// Keeps what follows the last forward or back slash: "C:\db\a.mdb" gives "a.mdb", and a path with
// no slash comes back whole.
std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

void DesignCarrier::beginFile(const ConversionOptions& options, const std::string& sourcePath) {
    options_ = options;
    sourceName_ = fileNameOf(sourcePath);
    design_ = {};
    names_.clear();
    written_.clear();
    dependents_.clear();
}

void DesignCarrier::readTable(SourceDatabase& database, const std::string& name) {
    // Cleared first so that, with carryDesign off, a table gets no key, autonumber or index left
    // from the previous table.
    design_ = {};
    if (options_.carryDesign) design_ = database.tableDesign(name);
}

std::string DesignCarrier::createTableStatement(const TableSchema& schema) {
    // afterRows reads both flags to list read-only tables; with neither set the table gets the
    // plain statement, with no key.
    keyCarried_ = carriesPrimaryKey(schema, design_);
    keyAdded_ = options_.addKeyColumns && !keyCarried_;
    if (!keyAdded_ && !keyCarried_) return varrowmere::createTableStatement(schema);
    return designedCreateTableStatement(schema, design_, names_, options_.addKeyColumns);
}

void DesignCarrier::markDatatypes(DatatypeList& datatypes, int firstRow,
                                  const TableSchema& schema) const {
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        // Rows are numbered from firstRow; fields past the end of the list are left unmarked.
        if (row > datatypes.count()) return;
        const std::string& name = schema.fields[i].name;
        std::vector<std::string> marks;
        if (std::find(design_.primaryKey.begin(), design_.primaryKey.end(), name) !=
            design_.primaryKey.end())
            marks.push_back("key");
        if (const FieldDesign* field = design_.field(name)) {
            if (field->autoNumber == AutoNumberKind::Increment) marks.push_back("autonumber");
            if (field->autoNumber == AutoNumberKind::Guid) marks.push_back("GUID autonumber");
            if (field->required) marks.push_back("required");
        }
        std::string text;
        // Joins the marks as "key, autonumber, required"; a field with no mark gets an empty text.
        for (const std::string& mark : marks)
            text += (text.empty() ? "" : ", ") + mark;
        datatypes.setMarks(row, text);
    }
}

void DesignCarrier::beginRows(const TableSchema& schema) {
    identity_ = identityField(schema, design_);
    // afterRows restarts the identity at maxIdentity_ + 1, so with maxIdentity_ left at 0 it
    // restarts at 1.
    maxIdentity_ = 0;
}

std::vector<std::string> DesignCarrier::afterRows(const TableSchema& schema) {
    written_.insert(schema.name);
    if (!keyAdded_ && !keyCarried_) readOnly_.push_back(sourceName_ + ": " + schema.name);
    if (!options_.carryDesign) return {};
    DesignNotes notes;
    auto statements = tableDesignStatements(schema, design_, maxIdentity_ + 1, names_, &notes);
    for (const std::string& note : notes.notCarried)
        notCarried_.push_back(sourceName_ + ": " + note);
    return statements;
}

std::vector<std::string> DesignCarrier::relationshipStatements(SourceDatabase& database) {
    if (!options_.carryDesign) return {};
    std::vector<std::string> statements;
    for (const Relationship& r : database.relationships()) {
        // A relationship is kept only when both of its tables were written in this file.
        if (!written_.count(r.table) || !written_.count(r.referencedTable)) continue;
        if (!r.enforced) continue;
        std::string text = foreignKeyStatement(r, names_);
        if (!text.empty()) statements.push_back(std::move(text));
    }
    return statements;
}

void DesignCarrier::addDependentTable(const std::string& table,
                                      const std::vector<std::string>& columns,
                                      const std::string& parent) {
    // Recorded now and turned into a key by dependentTableStatements. The same column list is
    // given for both the table and its parent.
    dependents_.push_back({"FK_" + table, table, columns, parent, columns, true, true, true});
}

std::vector<std::string> DesignCarrier::dependentTableStatements() {
    std::vector<std::string> statements;
    for (const Relationship& r : dependents_) {
        // Only the parent is checked against the written tables; the dependent table itself is
        // not.
        if (!written_.count(r.referencedTable)) continue;
        std::string text = foreignKeyStatement(r, names_);
        if (!text.empty()) statements.push_back(std::move(text));
    }
    return statements;
}

} // namespace varrowmere
