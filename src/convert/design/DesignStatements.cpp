/*
 * Builds the SQL text that carries an Access table's design into the document.
 * designedCreateTableStatement writes CREATE TABLE with the key and identity column where the
 * dialect allows them there. tableDesignStatements then lists the later steps for a filled table
 * in the order they run, and foreignKeyStatement builds one relationship's constraint. Every name
 * claimed here goes through the caller's DocumentNames, so names taken earlier in the run push
 * later ones to numbered forms. keyColumns decides for the primary key and each index whether all
 * its fields reach columns the engine can index.
 */
#include "convert/design/DesignStatements.h"

#include "convert/design/FieldRules.h"
#include "convert/design/KeyStatements.h"
#include "convert/values/SqlText.h"

#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {

// Used to compare names with letter case ignored. The cast to unsigned char keeps toupper defined
// for bytes above 127.
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A text of only spaces, tabs and line breaks gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// An optional sign, digits, at most one point, at least one digit.
bool isNumberText(const std::string& text) {
    // "-3.5" and "1." pass. ".", "+", "1e3" and "1.2.3" fail, because the loop allows one point
    // and no other character.
    size_t i = 0, digits = 0;
    bool point = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

// A text wrapped in `quote` whose inner quotes are all doubled; the inner text undoubled.
std::optional<std::string> unquoted(const std::string& text, char quote) {
    // "'it''s'" gives it's. "'a'b'" fails on the lone inner quote. In "'a''", the check i + 2 >=
    // size keeps a pair from using up the closing quote, so it fails as well.
    if (text.size() < 2 || text.front() != quote || text.back() != quote) return std::nullopt;
    std::string inner;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == quote) {
            if (i + 2 >= text.size() || text[i + 1] != quote) return std::nullopt;
            ++i;
        }
        inner.push_back(text[i]);
    }
    return inner;
}

// Exact, case-sensitive match of the source field name; -1 when no field has it.
int fieldIndex(const TableSchema& schema, const std::string& name) {
    for (size_t i = 0; i < schema.fields.size(); ++i)
        if (schema.fields[i].name == name) return static_cast<int>(i);
    return -1;
}

// The field's column name in the document.
const std::string& columnName(const TableSchema& schema, size_t i) {
    // columnNames may be shorter than fields or hold empty entries; then the source field's own
    // name is the column name.
    return i < schema.columnNames.size() && !schema.columnNames[i].empty() ? schema.columnNames[i]
                                                                           : schema.fields[i].name;
}

enum class KeyColumns { Carried, NotTransferred, Blob };

// The document names of the fields a key or index is made of, or why there is none.
KeyColumns keyColumns(const TableSchema& schema, const std::vector<std::string>& fields,
                      std::vector<std::string>& columns) {
    // Cleared first so a reused vector holds only this key's columns. On an early return it is
    // left with only the columns found so far.
    columns.clear();
    for (const std::string& field : fields) {
        const int i = fieldIndex(schema, field);
        if (i < 0 || !schema.columns[static_cast<size_t>(i)].transferable())
            return KeyColumns::NotTransferred;
        // Firebird indexes no BLOB: a memo, a text moved out of a row that was too long, bytes.
        const ColumnMapping& column = schema.columns[static_cast<size_t>(i)];
        // A column kept as BLOB, or Firebird's binary form, makes the whole key or index not
        // carried.
        if (column.blob ||
            (schema.dialect == SqlDialect::Firebird && column.form == ValueForm::Binary))
            return KeyColumns::Blob;
        columns.push_back(columnName(schema, static_cast<size_t>(i)));
    }
    // A key or index with no fields counts as not carried.
    return fields.empty() ? KeyColumns::NotTransferred : KeyColumns::Carried;
}

// A free constraint or index name from `base`; a name shortened for the engine is noted as
// `what` (of table `table`, when given).
std::string claimName(DocumentNames& names, const std::string& base, const std::string& table,
                      const std::string& what, DesignNotes* notes) {
    // tooLong looks at base, not at the result. A name numbered only because it was taken gets no
    // note.
    std::string name = names.claim(base);
    if (notes && names.tooLong(base))
        notes->renamed.push_back((table.empty() ? "" : "Table " + table + ": ") + what +
                                 " is named " + name + " in the document (at most " +
                                 std::to_string(names.maxBytes()) + " bytes).");
    return name;
}

// The default as it stands after SET DEFAULT for a column of this form; empty when the literal
// does not fit the column.
std::string defaultText(const DefaultLiteral& literal, const ColumnMapping& column) {
    std::string out;
    switch (column.form) {
    // The INT test matches any column type containing INT, such as INTEGER or BIGINT. A default of
    // "3.5" there gives an empty result.
    case ValueForm::Number:
        // A fraction would be cut silently by a whole-number column.
        if (literal.kind == DefaultLiteral::Kind::Number &&
            column.columnType.find("INT") != std::string::npos &&
            literal.text.find('.') != std::string::npos)
            return {};
        if (literal.kind == DefaultLiteral::Kind::Number) return literal.text;
        if (literal.kind == DefaultLiteral::Kind::Boolean)
            return literal.text == "TRUE" ? "-1" : "0";
        return {};
    case ValueForm::Timestamp:
    case ValueForm::Date:
        // Time() gives Access the time on 1899-12-30; the engine's CURRENT_TIME in a date
        // column would take today's date, so it is not carried.
        if (literal.kind != DefaultLiteral::Kind::Clock || literal.text == "CURRENT_TIME")
            return {};
        // Now() in a date column becomes CURRENT_DATE. Date() in a timestamp column stays
        // CURRENT_DATE.
        return column.form == ValueForm::Date ? "CURRENT_DATE" : literal.text;
    case ValueForm::Boolean:
        if (literal.kind == DefaultLiteral::Kind::Boolean) return literal.text;
        if (literal.kind == DefaultLiteral::Kind::Number)
            return std::stod(literal.text) != 0 ? "TRUE" : "FALSE";
        return {};
    case ValueForm::Text:
    case ValueForm::Memo:
        // A Boolean default becomes the text True or False. A number or text default is written as
        // a text literal, given the column's length.
        if (literal.kind == DefaultLiteral::Kind::Clock) return {};
        if (literal.kind == DefaultLiteral::Kind::Boolean)
            sql::appendTextLiteral(out, literal.text == "TRUE" ? "True" : "False");
        else
            sql::appendTextLiteral(out, literal.text, static_cast<size_t>(column.length));
        return out;
    default:
        return {};
    }
}

} // namespace

std::string DocumentNames::claim(const std::string& base) {
    // An empty base is claimed as "Index", so an empty result never reaches taken_.
    const std::string start = base.empty() ? "Index" : base;
    std::string name = fittedName(start, maxBytes_);
    // Tries numbered forms from 2 upward until fittedName gives a non-empty name whose upper-case
    // form is free. If "PK_Orders" is taken, "pk_orders" collides too.
    for (int n = 2; name.empty() || taken_.count(upper(name)); ++n)
        name = fittedName(start, maxBytes_, n);
    // Stored upper-case so later claims compare with letter case ignored.
    taken_.insert(upper(name));
    return name;
}

DefaultLiteral parseDefaultValue(const std::string& stored) {
    std::string text = trimmed(stored);
    // Access's designer writes "=0" as often as "0": the same value.
    if (!text.empty() && text.front() == '=') text = trimmed(text.substr(1));
    if (isNumberText(text)) {
        // text.front() is safe here because isNumberText requires at least one digit.
        std::string number = text.front() == '+' ? text.substr(1) : text;
        return {DefaultLiteral::Kind::Number, number};
    }
    for (char quote : {'"', '\''})
        if (auto inner = unquoted(text, quote)) return {DefaultLiteral::Kind::Text, *inner};
    const std::string word = upper(text);
    if (word == "TRUE" || word == "YES" || word == "ON")
        return {DefaultLiteral::Kind::Boolean, "TRUE"};
    if (word == "FALSE" || word == "NO" || word == "OFF")
        return {DefaultLiteral::Kind::Boolean, "FALSE"};
    // Spaces are removed after upper-casing, so "now ( )" matches NOW().
    std::string call;
    for (const char c : word)
        if (c != ' ') call.push_back(c);
    if (call == "NOW()") return {DefaultLiteral::Kind::Clock, "CURRENT_TIMESTAMP"};
    if (call == "DATE()") return {DefaultLiteral::Kind::Clock, "CURRENT_DATE"};
    if (call == "TIME()") return {DefaultLiteral::Kind::Clock, "CURRENT_TIME"};
    // An expression keeps the stored text trimmed, with any leading "=" still on it, for the
    // report.
    return {DefaultLiteral::Kind::Expression, trimmed(stored)};
}

// Names compare with letter case ignored: with fields "id" and "Id1" the result is ID2. The loop
// ends because the field list is finite.
std::string addedKeyColumnName(const std::vector<Field>& fields) {
    auto taken = [&](const std::string& name) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const Field& f) { return upper(f.name) == upper(name); });
    };
    if (!taken("ID")) return "ID";
    for (int n = 1;; ++n)
        if (!taken("ID" + std::to_string(n))) return "ID" + std::to_string(n);
}

std::string addedKeyColumnDefinition(const std::string& name, SqlDialect dialect) {
    return sql::quotedIdentifier(name) + " INTEGER " + identityClause(dialect) +
           " NOT NULL PRIMARY KEY";
}

bool carriesPrimaryKey(const TableSchema& schema, const TableDesign& design) {
    std::vector<std::string> columns;
    return design.hasPrimaryKey() &&
           keyColumns(schema, design.primaryKey, columns) == KeyColumns::Carried;
}

std::string designedCreateTableStatement(const TableSchema& schema, const TableDesign& design,
                                         DocumentNames& names, bool addKeyColumn,
                                         DesignNotes* notes) {
    std::vector<std::string> key;
    // key is filled only when the whole key is carried. Otherwise the table gets no key constraint
    // here.
    const bool keyed = carriesPrimaryKey(schema, design);
    if (keyed) keyColumns(schema, design.primaryKey, key);
    const bool keyAfterRows = keyed && primaryKeyAfterRows(schema.dialect);
    std::string text = "CREATE TABLE " + schema.quotedName + "( ";
    // The added identity column goes first, and only when the table has no carried key of its own.
    if (!keyed && addKeyColumn)
        text += addedKeyColumnDefinition(addedKeyColumnName(schema.fields), schema.dialect) + ", ";
    const std::optional<size_t> identity = identityField(schema, design);
    bool first = true;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        if (!first) text += ", ";
        first = false;
        sql::appendIdentifier(text, columnName(schema, i));
        text += schema.columns[i].columnType;
        // Comparing the optional with i is false when there is no identity field.
        if (identity == i) text += identityClause(schema.dialect) + " ";
        // A key added to a filled table needs its columns declared NOT NULL.
        if (keyAfterRows && std::find(design.primaryKey.begin(), design.primaryKey.end(),
                                      schema.fields[i].name) != design.primaryKey.end())
            text += "NOT NULL ";
    }
    // On HSQLDB the key constraint is named now, so tableDesignStatements claims nothing for it
    // and later names see it taken.
    if (keyed && !keyAfterRows)
        text +=
            ", " + primaryKeyConstraint(claimName(names, "PK_" + schema.documentName,
                                                  schema.documentName, "the primary key", notes),
                                        key);
    return text + " )";
}

std::optional<size_t> identityField(const TableSchema& schema, const TableDesign& design) {
    // Only a single-field key qualifies. Its field must be an incrementing autonumber mapped to
    // the number form.
    if (design.primaryKey.size() != 1) return std::nullopt;
    const FieldDesign* field = design.field(design.primaryKey.front());
    if (!field || field->autoNumber != AutoNumberKind::Increment) return std::nullopt;
    const int i = fieldIndex(schema, field->name);
    if (i < 0 || schema.columns[static_cast<size_t>(i)].form != ValueForm::Number)
        return std::nullopt;
    return static_cast<size_t>(i);
}

namespace {
// NOT NULL and defaults of the table's fields outside `keyFields`, and what of their
// autonumbers is kept only as values.
void fieldStatements(const TableSchema& schema, const TableDesign& design,
                     const std::vector<std::string>& keyFields, DesignNotes* notes,
                     std::vector<DesignStep>& out) {
    const std::string alter = "ALTER TABLE " + schema.quotedName;
    auto note = [&](const std::string& field, const std::string& what) {
        if (notes) notes->notCarried.push_back(schema.name + "." + field + ": " + what);
    };
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const ColumnMapping& column = schema.columns[i];
        if (!column.transferable()) continue;
        const FieldDesign* field = design.field(schema.fields[i].name);
        if (!field) continue;
        const std::string quotedColumn = sql::quotedIdentifier(columnName(schema, i));
        // Key fields skip SET NOT NULL because the key itself holds it. When the key is not
        // carried, the caller passes no key fields, so required key fields get NOT NULL.
        const bool inKey =
            std::find(keyFields.begin(), keyFields.end(), field->name) != keyFields.end();
        if (field->required && !inKey) {
            out.push_back({alter + " ALTER COLUMN " + quotedColumn + " SET NOT NULL",
                           schema.name + "." + field->name + ": required field"});
        }
        // A GUID autonumber's default (GenGUID()) is how the source numbers it: noted below.
        if (field->defaultValue && field->autoNumber != AutoNumberKind::Guid) {
            const DefaultLiteral literal = parseDefaultValue(*field->defaultValue);
            // Expressions are never carried; defaultText can also give an empty result, for
            // example "Now()" in a text column, and both cases only add a note.
            const std::string text = literal.kind == DefaultLiteral::Kind::Expression
                                         ? std::string()
                                         : defaultText(literal, column);
            if (text.empty())
                note(field->name, "default value " + *field->defaultValue + " not carried");
            else
                out.push_back({alter + " ALTER COLUMN " + quotedColumn + " SET DEFAULT " + text});
        }
        if (field->autoNumber == AutoNumberKind::Guid)
            note(field->name, "GUID autonumber kept as values; new rows get no GUID");
        else if (field->autoNumber == AutoNumberKind::Increment &&
                 !(identityField(schema, design) &&
                   schema.fields[*identityField(schema, design)].name == field->name))
            note(field->name, "autonumber that is not the whole primary key kept as values");
    }
}
} // namespace

std::vector<DesignStep> tableDesignStatements(const TableSchema& schema, const TableDesign& design,
                                              int64_t nextIdentity, DocumentNames& names,
                                              DesignNotes* notes) {
    std::vector<DesignStep> out;
    const std::string& table = schema.documentName;
    auto note = [&](const std::string& field, const std::string& what) {
        if (notes) notes->notCarried.push_back(schema.name + "." + field + ": " + what);
    };
    auto rule = [&](const std::string& name, const char* what) {
        return schema.name + "." + name + ": " + what;
    };
    auto notIndexed = [&](const std::string& name, const char* what, KeyColumns why) {
        note(name, std::string(what) + (why == KeyColumns::Blob
                                            ? " over a field kept as BLOB, which cannot be indexed"
                                            : " over a field that is not transferred"));
    };

    // The key itself went into CREATE TABLE, or comes first here; its identity numbers on from
    // the largest value.
    std::vector<std::string> keyFields = design.primaryKey;
    std::vector<std::string> columns;
    // A key that is not carried empties keyFields. Its fields then get NOT NULL from
    // fieldStatements, and an index over the same fields is no longer skipped.
    if (design.hasPrimaryKey()) {
        if (const KeyColumns why = keyColumns(schema, design.primaryKey, columns);
            why != KeyColumns::Carried) {
            keyFields.clear();
            notIndexed(design.primaryKeyName, "primary key", why);
        } else if (primaryKeyAfterRows(schema.dialect)) {
            // On Firebird or PostgreSQL the key is the first step, marked primaryKey so a refusal
            // leaves the table without a key.
            out.push_back(
                {addPrimaryKeyStatement(
                     table, claimName(names, "PK_" + table, table, "the primary key", notes),
                     columns),
                 rule(design.primaryKeyName, "primary key"), {}, true});
        }
    }
    // Passes one less than nextIdentity, which is the largest stored value: 41 stored gives
    // nextIdentity 42 and 41 here, an empty table gives 0.
    if (auto identity = identityField(schema, design))
        out.push_back({restartIdentityStatement(table, columnName(schema, *identity),
                                                nextIdentity - 1, schema.dialect)});

    fieldStatements(schema, design, keyFields, notes, out);

    for (const IndexDesign& index : design.indexes) {
        // Skipped only when the index lists the same fields in the same order as the carried key.
        if (index.columns == keyFields) continue; // the primary key covers it
        if (const KeyColumns why = keyColumns(schema, index.columns, columns);
            why != KeyColumns::Carried) {
            notIndexed(index.name, "index", why);
            continue;
        }
        // The name base is table_index, e.g. Orders_ByName.
        const std::string name =
            claimName(names, table + "_" + index.name, table, "index " + index.name, notes);
        // A unique index becomes a constraint with a rule, since stored rows can break it. A plain
        // index gets no rule.
        if (index.unique)
            out.push_back({addUniqueStatement(table, name, columns),
                           rule(index.name, "unique index")});
        else
            out.push_back({createIndexStatement(table, name, columns)});
    }
    // Field rules come after the indexes, and descriptions last. Description statements carry no
    // rule.
    for (DesignStep& check : fieldRuleStatements(schema, design, names, notes))
        out.push_back(std::move(check));
    for (std::string& comment : descriptionStatements(schema, design, notes))
        out.push_back({std::move(comment)});
    return out;
}

DesignStep foreignKeyStatement(const Relationship& r, DocumentNames& names, DesignNotes* notes) {
    // An unenforced relationship, an empty column list or unequal column counts give an empty
    // DesignStep with no statement.
    if (!r.enforced || r.columns.empty() || r.columns.size() != r.referencedColumns.size())
        return {};
    const std::string base = r.name.empty() ? "FK_" + r.table : r.name;
    const std::string what =
        r.name.empty() ? "the foreign key to " + r.referencedTable : "Relationship " + r.name;
    // The table is passed only for an unnamed relationship, so that note reads "Table Orders: the
    // foreign key to Customers ...".
    ForeignKey key{claimName(names, base, r.name.empty() ? r.table : "", what, notes),
                   r.table,
                   r.columns,
                   r.referencedTable,
                   r.referencedColumns,
                   r.cascadeUpdate ? ReferentialAction::Cascade : ReferentialAction::NoAction,
                   r.cascadeDelete ? ReferentialAction::Cascade
                   : r.cascadeNull ? ReferentialAction::SetNull
                                   : ReferentialAction::NoAction};
    // The rule is named by the relationship's own name, or by the claimed constraint name when it
    // has none.
    return {addForeignKeyStatement(key), r.table + "." + (r.name.empty() ? key.name : r.name) +
                                             ": relationship to " + r.referencedTable};
}

} // namespace varrowmere
