/*
 * Turns a table design's field and table rules into statements for the document, or into notes
 * where they cannot be carried. fieldRuleStatements adds a not-empty CHECK for each text field
 * that forbids zero length and notes every validation rule and text. descriptionStatements writes
 * COMMENT ON statements, for Firebird only. lookupSourceTable reads the table behind a lookup
 * field's row source, and lookupNotes reports each lookup field and whether a relationship joins
 * it to that table.
 */
#include "FieldRules.h"

#include "SqlText.h"

#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {

// Only text, fixed text and memo fields can hold an empty string, so only they get the not-empty
// constraint.
bool holdsText(const Field& field) {
    return field.type == FieldType::Text || field.type == FieldType::FixedText ||
           field.type == FieldType::Memo;
}

// Bytes go through unsigned char so that tolower never receives a negative value.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A name as Jet SQL writes it: [Order Details] or Orders, a trailing ';' dropped.
std::string nameAt(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    // A bracketed name runs to the first ']' and may hold spaces; an unclosed bracket gives an
    // empty name.
    if (at < text.size() && text[at] == '[') {
        const size_t end = text.find(']', at + 1);
        return end == std::string::npos ? std::string() : text.substr(at + 1, end - at - 1);
    }
    size_t end = at;
    // A bare name stops at whitespace, ';', ',' or ')', so "Orders;" and "Orders)" both give
    // Orders.
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
           text[end] != ';' && text[end] != ',' && text[end] != ')')
        ++end;
    return text.substr(at, end - at);
}

// Whether a relationship joins `field` of `table` to `source`, in either direction.
bool joined(const Relationship& r, const std::string& table, const std::string& field,
            const std::string& source) {
    auto has = [&](const std::vector<std::string>& columns) {
        return std::find(columns.begin(), columns.end(), field) != columns.end();
    };
    // The source table is matched case-insensitively, while the relationship's table and column
    // names must match exactly.
    const std::string sourceKey = lowered(source);
    // Either the relationship starts at this field and points to the source, or it starts at the
    // source and points to this field through its referenced columns.
    return (r.table == table && lowered(r.referencedTable) == sourceKey && has(r.columns)) ||
           (r.referencedTable == table && lowered(r.table) == sourceKey &&
            has(r.referencedColumns));
}

} // namespace

std::vector<std::string> fieldRuleStatements(const TableSchema& schema, const TableDesign& design,
                                             DocumentNames& names, DesignNotes* notes) {
    std::vector<std::string> out;
    auto note = [&](const std::string& what) {
        // Each note is prefixed with the source table name; without a notes list the texts are
        // dropped.
        if (notes) notes->notCarried.push_back(schema.name + "." + what);
    };
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const Field& field = schema.fields[i];
        const FieldDesign* rules = design.field(field.name);
        if (!rules) continue;
        if (!rules->validationRule.empty())
            note(field.name + ": validation rule " + rules->validationRule + " not carried");
        if (!rules->validationText.empty())
            note(field.name + ": validation text \"" + rules->validationText + "\" not carried");
        // A field that allows zero length, is not text, or has no column in the document gets no
        // constraint; its validation notes above are still written.
        if (rules->allowZeroLength || !holdsText(field) || !schema.columns[i].transferable())
            continue;
        // The document's column name when one is set, else the field name; column Name of document
        // table T gives the base T_Name_NotEmpty.
        const std::string& column = schema.columnNames.size() > i && !schema.columnNames[i].empty()
                                        ? schema.columnNames[i]
                                        : field.name;
        const std::string base = schema.documentName + "_" + column + "_NotEmpty";
        // The constraint takes the name that names.claim hands out for the base; when tooLong
        // reports the base as over the limit, the note tells the user what the constraint is
        // called.
        std::string name = names.claim(base);
        if (notes && names.tooLong(base))
            notes->renamed.push_back("Table " + schema.documentName + ": the rule that " + column +
                                     " is not empty is named " + name +
                                     " in the document (at most " +
                                     std::to_string(FirebirdNameBytes) + " bytes).");
        // E.g. ALTER TABLE "T" ADD CONSTRAINT "T_Name_NotEmpty" CHECK ("Name" <> ''), each name
        // passed through sql::quotedIdentifier.
        out.push_back("ALTER TABLE " + schema.quotedName + " ADD CONSTRAINT " +
                      sql::quotedIdentifier(name) + " CHECK (" + sql::quotedIdentifier(column) +
                      " <> '')");
    }
    // Table-level rules are only noted, never turned into statements.
    if (notes && !design.validationRule.empty())
        notes->notCarried.push_back(schema.name + ": table validation rule " +
                                    design.validationRule + " not carried");
    if (notes && !design.validationText.empty())
        notes->notCarried.push_back(schema.name + ": table validation text \"" +
                                    design.validationText + "\" not carried");
    return out;
}

std::vector<std::string> descriptionStatements(const TableSchema& schema, const TableDesign& design,
                                               DesignNotes* notes) {
    std::vector<std::string> out;
    // Any dialect but Firebird gets no statements; only the table description is noted, and field
    // descriptions are dropped without a note.
    if (schema.dialect != SqlDialect::Firebird) {
        if (notes && !design.description.empty())
            notes->notCarried.push_back(schema.name + ": table description \"" +
                                        design.description +
                                        "\" not carried (HSQLDB keeps no table descriptions)");
        return out;
    }
    auto comment = [&](const std::string& what, const std::string& text) {
        std::string statement = "COMMENT ON " + what + " IS ";
        // The description goes in through sql::appendTextLiteral rather than being pasted into the
        // statement as it is.
        sql::appendTextLiteral(statement, text);
        out.push_back(std::move(statement));
    };
    if (!design.description.empty()) comment("TABLE " + schema.quotedName, design.description);
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const FieldDesign* field = design.field(schema.fields[i].name);
        // Skips fields with no design, no shown description, or no column in the document.
        if (!field || field->shownDescription().empty() || !schema.columns[i].transferable())
            continue;
        const std::string& column = schema.columnNames.size() > i && !schema.columnNames[i].empty()
                                        ? schema.columnNames[i]
                                        : schema.fields[i].name;
        comment("COLUMN " + schema.quotedName + "." + sql::quotedIdentifier(column),
                field->shownDescription());
    }
    return out;
}

std::string lookupSourceTable(const FieldDesign& field) {
    if (field.rowSource.empty()) return {};
    // Only a row source typed Table/Query, or with no type, can name a table; any other type gives
    // an empty name.
    if (!field.rowSourceType.empty() && field.rowSourceType != "Table/Query") return {};
    const std::string text = lowered(field.rowSource);
    // Text that starts with neither select nor transform is read as a bare name, e.g. "[Order
    // Details]" gives Order Details.
    if (text.rfind("select", 0) != 0 && text.rfind("transform", 0) != 0)
        return nameAt(field.rowSource, 0);
    // Looks for a "from" that stands as a word: the start or whitespace before it, whitespace or
    // '[' after it, so "datefrom" and "fromDate" are passed over. Offsets from the lowered copy
    // are used in the original, which has the same length, so "SELECT ID FROM [Staff List]" gives
    // Staff List.
    for (size_t at = text.find("from"); at != std::string::npos; at = text.find("from", at + 4)) {
        const bool before = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
        const bool after =
            at + 4 < text.size() &&
            (std::isspace(static_cast<unsigned char>(text[at + 4])) || text[at + 4] == '[');
        if (before && after) return nameAt(field.rowSource, at + 4);
    }
    // Text with no such FROM gives an empty name.
    return {};
}

std::vector<std::string> lookupNotes(const std::string& table, const TableDesign& design,
                                     const std::vector<Relationship>& relationships) {
    std::vector<std::string> out;
    for (const FieldDesign& field : design.fields) {
        if (field.rowSource.empty()) continue;
        // An empty type is shown as Table/Query, as lookupSourceTable treats it.
        const std::string kind = field.rowSourceType.empty() ? "Table/Query" : field.rowSourceType;
        out.push_back(table + "." + field.name + ": lookup field (" + kind + ": " +
                      field.rowSource +
                      "); the column keeps the stored values, Base shows no list");
        const std::string source = lookupSourceTable(field);
        // A lookup whose table cannot be read gets only the first note.
        if (source.empty()) continue;
        const bool related =
            std::any_of(relationships.begin(), relationships.end(), [&](const Relationship& r) {
                return joined(r, table, field.name, source);
            });
        // The second note is added only when no relationship, in either direction, joins the field
        // to its source table.
        if (!related)
            out.push_back(table + "." + field.name + ": its row source is table " + source +
                          ", and no relationship joins the field to it");
    }
    return out;
}

} // namespace varrowmere
