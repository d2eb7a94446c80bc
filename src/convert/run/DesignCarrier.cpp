/*
 * Carries one source file's table design into its SQL document through calls made in a set order.
 * beginFile resets the per-file state, and readTable loads a table's design into design_.
 * createTableStatement settles whether the key is carried or added, and beginRows/observe track
 * the identity column's largest value. afterRows then records the table in written_ and returns
 * its design steps, while refused, ruleBroken and leaveKeyOut react when the engine refuses
 * something. Foreign keys come at the end, mapped to document names through written_. Notes pile
 * up in readOnly_ and notCarried_, which beginFile does not clear; only forgetSince trims them.
 */
#include "convert/run/DesignCarrier.h"

#include "convert/design/ColumnFormat.h"
#include "convert/design/FieldRules.h"
#include "convert/values/SqlText.h"

#include <algorithm>

namespace varrowmere {

namespace {
// Keeps the text after the last slash or backslash, so "a/b\c.mdb" gives "c.mdb"; a path with
// neither comes back whole.
std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What rows that break a rule hold, for the report.
const char* brokenBy(BrokenRule rule) {
    // Every other rule value, BrokenRule::None included, falls to the default text.
    switch (rule) {
    case BrokenRule::Duplicate:
        return "values that are not unique";
    case BrokenRule::Null:
        return "Null values";
    case BrokenRule::MissingReference:
        return "rows that refer to rows not there";
    default:
        return "values the rule refuses";
    }
}

// The field's column name in the document.
const std::string& columnName(const TableSchema& schema, size_t i) {
    // Falls back to the field's source name when columnNames is shorter than fields or holds an
    // empty entry at i.
    return i < schema.columnNames.size() && !schema.columnNames[i].empty() ? schema.columnNames[i]
                                                                           : schema.fields[i].name;
}

// "A", "B": the table's transferred columns by their document names.
std::string columnList(const TableSchema& schema) {
    std::string list;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        // Fields that are not transferred are skipped, so the list names only columns the table
        // really has, with separators only between entries.
        if (!schema.columns[i].transferable()) continue;
        if (!list.empty()) list += ", ";
        sql::appendIdentifier(list, columnName(schema, i));
    }
    return list;
}
} // namespace

void DesignCarrier::beginFile(const ConversionOptions& options, const std::string& sourcePath,
                              SqlDialect dialect) {
    options_ = options;
    sourcePath_ = sourcePath;
    // readOnly_ and notCarried_ are left as they are, so the notes of earlier files survive into
    // this one.
    design_ = {};
    names_ = DocumentNames::of(dialect);
    written_.clear();
    dependents_.clear();
    skipped_.clear();
    renamed_.clear();
    lookups_.clear();
    // Restarts the data style counter, so each document's styles are named from N1 again.
    dataStyles_ = 0;
    keyTable_.clear();
}

void DesignCarrier::recordTable(const TableSchema& schema) {
    // operator[] makes the entry the first time; the columns are cleared so a second recording of
    // the same table holds no stale fields.
    WrittenTable& table = written_[schema.name];
    table.name = schema.documentName;
    table.columns.clear();
    for (size_t i = 0; i < schema.fields.size(); ++i)
        if (schema.columns[i].transferable())
            table.columns[schema.fields[i].name] = columnName(schema, i);
}

std::optional<Relationship> DesignCarrier::inDocument(const Relationship& r) const {
    const auto table = written_.find(r.table);
    const auto referenced = written_.find(r.referencedTable);
    // Both ends must be tables written in this file, or the relationship has no document form.
    if (table == written_.end() || referenced == written_.end()) return std::nullopt;
    Relationship out = r;
    out.table = table->second.name;
    out.referencedTable = referenced->second.name;
    // Maps each source column through the written table's map in place; the first column that was
    // not transferred makes the whole relationship nullopt.
    auto rename = [](std::vector<std::string>& columns, const WrittenTable& written) {
        for (std::string& column : columns) {
            const auto found = written.columns.find(column);
            if (found == written.columns.end()) return false;
            column = found->second;
        }
        return true;
    };
    if (!rename(out.columns, table->second) || !rename(out.referencedColumns, referenced->second))
        return std::nullopt;
    return out;
}

Note DesignCarrier::notCarried(std::string detail, const std::string& table,
                               const std::string& field) const {
    Note note{NoteKind::DesignNotCarried, sourcePath_, std::move(detail), table, field};
    // The notes of the design statements name their table first ("T.rule: why", "T: why"):
    // without a table given, the longest of the file's tables that begins the note is its own.
    auto begins = [&](const std::string& name) {
        // The name must start the detail and be followed at once by '.' or ':'. With tables "A"
        // and "A.B" and detail "A.B: why", both match, and the longest, "A.B", is chosen below.
        return !name.empty() && note.detail.rfind(name, 0) == 0 &&
               note.detail.find_first_of(".:", name.size()) == name.size();
    };
    if (note.table.empty())
        for (const auto& [name, written] : written_)
            if (begins(name) && name.size() > note.table.size()) note.table = name;
    // A table passed in is kept only if the detail really begins with it; otherwise the note
    // carries no table.
    if (!begins(note.table)) note.table.clear();
    return note;
}

Note DesignCarrier::readOnly(const std::string& table) const {
    // The table's name is both the note's detail and its table.
    return {NoteKind::ReadOnlyTable, sourcePath_, table, table};
}

void DesignCarrier::keepNotes(const DesignNotes& notes, const std::string& table) {
    for (const std::string& note : notes.notCarried)
        notCarried_.push_back(notCarried(note, table));
    // Renamed constraint sentences wait here until takeNotes hands them out.
    renamed_.insert(renamed_.end(), notes.renamed.begin(), notes.renamed.end());
}

void DesignCarrier::readTable(SourceDatabase& database, const std::string& name) {
    // Cleared before the read, so a tableDesign call that throws leaves no design rather than the
    // previous table's.
    design_ = {};
    if (options_.carryDesign) design_ = database.tableDesign(name);
    for (const FieldDesign& field : design_.fields)
        if (!field.rowSource.empty()) lookups_[name] = design_;
}

std::string DesignCarrier::createTableStatement(const TableSchema& schema) {
    keyCarried_ = carriesPrimaryKey(schema, design_);
    keyAdded_ = options_.addKeyColumns && !keyCarried_;
    // With neither an own key nor an added key column, the plain statement is used, and afterRows
    // later names the table as read-only.
    if (!keyAdded_ && !keyCarried_) return varrowmere::createTableStatement(schema);
    DesignNotes notes;
    std::string text =
        designedCreateTableStatement(schema, design_, names_, options_.addKeyColumns, &notes);
    keepNotes(notes, schema.name);
    return text;
}

void DesignCarrier::markDatatypes(DatatypeList& datatypes, int firstRow,
                                  const TableSchema& schema) const {
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        // Field i sits at row firstRow+i. With firstRow 3 and count 4, fields 0 and 1 are marked
        // and the loop stops at field 2 (row 5).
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
        for (const std::string& mark : marks)
            text += (text.empty() ? "" : ", ") + mark;
        datatypes.setMarks(row, text);
    }
}

TableAppearance DesignCarrier::appearance(const TableSchema& schema) {
    TableAppearance table{schema.documentName, {}};
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const Field& field = schema.fields[i];
        if (!schema.columns[i].transferable()) continue;
        ColumnAppearance column;
        column.name = i < schema.columnNames.size() && !schema.columnNames[i].empty()
                          ? schema.columnNames[i]
                          : field.name;
        // Numbers and dates at the right of their cells, as Access shows them; a number kept
        // as text is text.
        const ValueForm form = schema.columns[i].form;
        column.alignedRight =
            form == ValueForm::Number || form == ValueForm::Date || form == ValueForm::Timestamp;
        const FieldDesign* design = design_.field(field.name);
        // Without a carried design, only the alignment is kept; a column with nothing to show is
        // left out of the table's list.
        if (!options_.carryDesign || !design) {
            if (!column.empty()) table.columns.push_back(std::move(column));
            continue;
        }
        column.helpText = design->shownDescription();
        // Negative widths are clamped to 0.
        column.widthTwips = std::max(design->columnWidth, 0);
        column.hidden = design->columnHidden;
        // A number kept as text shows as text: a number format would not apply to it.
        if (schema.columns[i].form != ValueForm::Text &&
            schema.columns[i].form != ValueForm::Memo) {
            // The name is a guess from the count, and the counter moves only when a style is made,
            // so names stay consecutive (N1, N2, ...) even when some fields fail.
            const std::string name = "N" + std::to_string(dataStyles_ + 1);
            std::string why;
            if (auto style = ColumnFormat::dataStyle(field, design->format, design->decimalPlaces,
                                                     name, &why)) {
                column.dataStyle = std::move(*style);
                column.dataStyleName = name;
                ++dataStyles_;
            } else if (!why.empty()) {
                notCarried_.push_back(notCarried(schema.name + "." + field.name + ": " + why,
                                                 schema.name, field.name));
            }
        }
        if (!column.empty()) table.columns.push_back(std::move(column));
    }
    return table;
}

void DesignCarrier::beginRows(const TableSchema& schema) {
    identity_ = identityField(schema, design_);
    // Reset per table, so one table's values never raise the next table's identity start.
    maxIdentity_ = 0;
}

std::vector<DesignStep> DesignCarrier::afterRows(const TableSchema& schema) {
    recordTable(schema);
    // A table with neither its own key nor an added key column is named read-only.
    if (!keyAdded_ && !keyCarried_) readOnly_.push_back(readOnly(schema.name));
    if (!options_.carryDesign) return {};
    DesignNotes notes;
    // The identity restarts after the largest value seen: 41 gives 42; with no identity column or
    // no integer values it starts at 1.
    auto steps = tableDesignStatements(schema, design_, maxIdentity_ + 1, names_, &notes);
    keepNotes(notes, schema.name);
    // Where the engine takes the key after the rows, its step comes first.
    keyTable_.clear();
    // Set only when the first step adds the carried key; otherwise it stays cleared, so no earlier
    // table is blamed for a refusal.
    if (keyCarried_ && !steps.empty() && steps.front().primaryKey) keyTable_ = schema.name;
    return steps;
}

void DesignCarrier::refused(const DesignStep& step) {
    // Acts only on the key step while a key table is pending; clearing it keeps a second refusal
    // from adding a duplicate read-only note.
    if (!step.primaryKey || keyTable_.empty()) return;
    readOnly_.push_back(readOnly(keyTable_));
    keyTable_.clear();
}

bool DesignCarrier::ruleBroken(const DesignStep& step, BrokenRule rule) {
    // False hands the failure back to the caller to report as a failure.
    if (rule == BrokenRule::None || !step.givesRule()) return false;
    notCarried_.push_back(notCarried(step.rule + " not carried: the stored rows break it (" +
                                     brokenBy(rule) + ")",
                                     step.primaryKey ? keyTable_ : std::string()));
    // A broken key step also leaves the table read-only through refused.
    refused(step);
    return true;
}

std::vector<std::string> DesignCarrier::leaveKeyOut(const TableSchema& schema, BrokenRule rule) {
    std::vector<std::string> statements;
    if (!keyCarried_) return statements;
    // After the first call the key is no longer held, so a later call returns nothing and
    // primaryKeyCarried() reports false.
    keyCarried_ = false;
    notCarried_.push_back(notCarried(schema.name + "." + design_.primaryKeyName +
                                         ": primary key not carried: the stored rows break it (" +
                                         brokenBy(rule) + ")",
                                     schema.name));
    // design_ no longer lists the key, so calls that read it afterwards (markDatatypes, afterRows)
    // see none.
    const std::vector<std::string> key = std::exchange(design_.primaryKey, {});
    const std::string table = schema.quotedName;
    if (primaryKeyAfterRows(schema.dialect)) {
        // Only the NOT NULL of the key's columns is in the table yet.
        for (size_t i = 0; i < schema.fields.size(); ++i) {
            if (std::find(key.begin(), key.end(), schema.fields[i].name) == key.end()) continue;
            // Each key column is addressed by its document column name.
            statements.push_back("ALTER TABLE " + table + " ALTER COLUMN " +
                                 sql::quotedIdentifier(columnName(schema, i)) + " DROP NOT NULL");
        }
        return statements;
    }
    // The engine keeps the key from CREATE TABLE: the rows so far move to a table made without
    // it, which then takes the table's name.
    std::string spare = schema.documentName + " without key";
    auto taken = [&](const std::string& name) {
        for (const auto& [source, written] : written_)
            if (written.name == name) return true;
        return false;
    };
    // Tries "T without key", then "T without key 2", "T without key 3", and so on, against the
    // document names of the tables written so far.
    for (int n = 2; taken(spare); ++n)
        spare = schema.documentName + " without key " + std::to_string(n);
    TableSchema keyless = schema;
    keyless.quotedName = sql::quotedIdentifier(spare);
    const std::string columns = columnList(schema);
    statements.push_back(varrowmere::createTableStatement(keyless));
    // The order matters: the rows are copied before the keyed table is dropped, and the copy then
    // takes the original quoted name. Both column lists are built by the same call.
    statements.push_back("INSERT INTO " + keyless.quotedName + "( " + columns + " ) SELECT " +
                         columns + " FROM " + table);
    statements.push_back("DROP TABLE " + table);
    statements.push_back("ALTER TABLE " + keyless.quotedName + " RENAME TO " + table);
    return statements;
}

std::vector<DesignStep> DesignCarrier::relationshipStatements(SourceDatabase& database) {
    if (!options_.carryDesign) return {};
    std::vector<DesignStep> statements;
    DesignNotes notes;
    const std::vector<Relationship> relationships = database.relationships();
    // Lookup notes are made only for tables still written, so a skipped table's lookups say
    // nothing.
    for (const auto& [table, design] : lookups_)
        if (written_.count(table))
            for (const std::string& note : lookupNotes(table, design, relationships))
                notes.notCarried.push_back(note);
    for (const Relationship& r : relationships) {
        if (!r.enforced) continue;
        const bool skipped = skipped_.count(r.table) || skipped_.count(r.referencedTable);
        // A relationship between tables read (one of them skipped) is named; one whose other
        // table was not carried at all stays silent, as it does without a skipped table.
        auto read = [&](const std::string& t) { return written_.count(t) || skipped_.count(t); };
        if (skipped && read(r.table) && read(r.referencedTable)) {
            const std::string& left =
                skipped_.count(r.referencedTable) ? r.referencedTable : r.table;
            notes.notCarried.push_back(r.table + "." + r.name +
                                       ": relationship not carried: table " + left +
                                       " was skipped in the SQL Preview");
            continue;
        }
        // A relationship to a table never read in this file stays silent.
        if (!written_.count(r.table) || !written_.count(r.referencedTable)) continue;
        const std::optional<Relationship> carried = inDocument(r);
        if (!carried) {
            notes.notCarried.push_back(r.table + "." + r.name +
                                       ": relationship over a field that is not transferred");
            continue;
        }
        DesignStep step = foreignKeyStatement(*carried, names_, &notes);
        // A step with no statement is dropped; any reason for it is already in notes.
        if (!step.statement.empty()) statements.push_back(std::move(step));
    }
    // No table is passed, so each note's table is read from its leading "table.relationship"
    // prefix.
    keepNotes(notes);
    return statements;
}

void DesignCarrier::addDependentTable(const TableSchema& table,
                                      const std::vector<std::string>& columns,
                                      const std::string& parent) {
    // Recording it lets inDocument map the dependent's columns into document names.
    recordTable(table);
    // Unnamed: its constraint is named FK_ and the table's name in the document.
    dependents_.push_back({"", table.name, columns, parent, columns, true, true, true});
}

void DesignCarrier::skipTable(const std::string& name) {
    // Without entries in written_ and lookups_, no foreign keys or lookup notes are built for the
    // table; skipped_ lets relationshipStatements name its relationships instead.
    written_.erase(name);
    lookups_.erase(name);
    skipped_.insert(name);
    std::erase_if(readOnly_, [&](const Note& note) { return note.table == name; });
    std::erase_if(notCarried_, [&](const Note& note) {
        // Removes notes tied to the table by their table field or by a detail starting "name.".
        return note.table == name || note.detail.rfind(name + ".", 0) == 0;
    });
    if (keyTable_ == name) keyTable_.clear();
    std::erase_if(dependents_, [&](const Relationship& r) {
        return r.table == name || r.referencedTable == name;
    });
}

std::vector<DesignStep> DesignCarrier::dependentTableStatements() {
    std::vector<DesignStep> statements;
    DesignNotes notes;
    for (const Relationship& r : dependents_) {
        const std::optional<Relationship> carried = inDocument(r);
        // Dependents whose tables or columns did not reach the document are dropped without a
        // note.
        if (!carried) continue;
        DesignStep step = foreignKeyStatement(*carried, names_, &notes);
        if (!step.statement.empty()) statements.push_back(std::move(step));
    }
    keepNotes(notes);
    return statements;
}

} // namespace varrowmere
