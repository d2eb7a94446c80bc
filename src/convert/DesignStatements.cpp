/*
 * Builds the SQL that carries an Access table's design into the document. This covers the CREATE
 * TABLE with its primary key or an added identity key, then the identity restart, NOT NULL,
 * defaults, unique constraints, indexes and foreign keys. Constraint and index names go through
 * DocumentNames, which hands out names not yet taken, compared without case. Stored defaults are
 * parsed into a literal kind and rewritten to fit the column's form. Whatever cannot be carried
 * goes into DesignNotes rather than failing.
 */
#include "DesignStatements.h"

#include "SqlText.h"

#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {

// Byte-wise ASCII uppercasing, used so that name comparisons ignore case.
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    // An all-blank text gives an empty string.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// An optional sign, digits, at most one point, at least one digit.
bool isNumberText(const std::string& text) {
    size_t i = 0, digits = 0;
    bool point = false;
    // Accepts "-3", "+.5" and "12.", but not ".", "1.2.3" or an exponent.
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
    // For the text "a""b" wrapped in double quotes this gives a"b.
    if (text.size() < 2 || text.front() != quote || text.back() != quote) return std::nullopt;
    std::string inner;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == quote) {
            // A quote with no doubling partner fails the whole text. For example, "a"b" fails,
            // because its middle quote is followed by b.
            if (i + 2 >= text.size() || text[i + 1] != quote) return std::nullopt;
            ++i;
        }
        inner.push_back(text[i]);
    }
    return inner;
}

int fieldIndex(const TableSchema& schema, const std::string& name) {
    for (size_t i = 0; i < schema.fields.size(); ++i)
        if (schema.fields[i].name == name) return static_cast<int>(i);
    return -1;
}

// The columns quoted and comma-separated; empty when one of them is not in the document.
std::string columnList(const TableSchema& schema, const std::vector<std::string>& columns) {
    std::string out;
    for (const std::string& column : columns) {
        const int i = fieldIndex(schema, column);
        // One absent or untransferable column empties the whole list, and callers read that as
        // "cannot carry".
        if (i < 0 || !schema.columns[static_cast<size_t>(i)].transferable()) return {};
        if (!out.empty()) out.append(", ");
        sql::appendIdentifier(out, column);
    }
    return out;
}

std::string quotedList(const std::vector<std::string>& columns) {
    std::string out;
    for (const std::string& column : columns) {
        if (!out.empty()) out.append(", ");
        sql::appendIdentifier(out, column);
    }
    return out;
}

// The default as it stands after SET DEFAULT for a column of this form; empty when the literal
// does not fit the column.
std::string defaultText(const DefaultLiteral& literal, const ColumnMapping& column) {
    std::string out;
    switch (column.form) {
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
    case ValueForm::Boolean:
        if (literal.kind == DefaultLiteral::Kind::Boolean) return literal.text;
        if (literal.kind == DefaultLiteral::Kind::Number)
            return std::stod(literal.text) != 0 ? "TRUE" : "FALSE";
        return {};
    case ValueForm::Text:
    case ValueForm::Memo:
        if (literal.kind == DefaultLiteral::Kind::Boolean)
            sql::appendTextLiteral(out, literal.text == "TRUE" ? "True" : "False");
        else
            sql::appendTextLiteral(out, literal.text, static_cast<size_t>(column.length));
        return out;
    // Any other value form gets no default, which the caller notes as not carried.
    default:
        return {};
    }
}

} // namespace

std::string DocumentNames::claim(const std::string& base) {
    // Names are compared upper-case. If "PK_T" is taken, a later claim of "pk_t" or "PK_T" gives
    // "PK_T_2", and the next gives "PK_T_3".
    std::string name = base.empty() ? "Index" : base;
    for (int n = 2; taken_.count(upper(name)); ++n)
        name = base + "_" + std::to_string(n);
    taken_.insert(upper(name));
    return name;
}

DefaultLiteral parseDefaultValue(const std::string& stored) {
    // The tests run in a fixed order: number, double-quoted, single-quoted, then a yes/no word. So
    // 5 is a number while "5" is text, and anything else, such as Date(), is an expression.
    const std::string text = trimmed(stored);
    if (isNumberText(text)) {
        // A leading plus is dropped, so "+5" is carried as 5.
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
    return {DefaultLiteral::Kind::Expression, text};
}

std::string addedKeyColumnName(const std::vector<Field>& fields) {
    auto taken = [&](const std::string& name) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const Field& f) { return upper(f.name) == upper(name); });
    };
    // Tries "ID", then "ID1", "ID2" and so on, ignoring case. A table with fields "id" and "ID1"
    // gets "ID2".
    if (!taken("ID")) return "ID";
    for (int n = 1;; ++n)
        if (!taken("ID" + std::to_string(n))) return "ID" + std::to_string(n);
}

std::string addedKeyColumnDefinition(const std::string& name) {
    return sql::quotedIdentifier(name) +
           " INTEGER GENERATED BY DEFAULT AS IDENTITY (START WITH 1) NOT NULL PRIMARY KEY";
}

bool carriesPrimaryKey(const TableSchema& schema, const TableDesign& design) {
    // The key counts as carried only when each of its columns is in the document.
    return design.hasPrimaryKey() && !columnList(schema, design.primaryKey).empty();
}

std::string designedCreateTableStatement(const TableSchema& schema, const TableDesign& design,
                                         DocumentNames& names, bool addKeyColumn) {
    // keyColumns is empty when there is no key or a key column is not transferred; only then can
    // an identity key column be added in front.
    const std::string keyColumns =
        design.hasPrimaryKey() ? columnList(schema, design.primaryKey) : std::string();
    std::string text = "CREATE TABLE " + schema.quotedName + "( ";
    if (keyColumns.empty() && addKeyColumn)
        text += addedKeyColumnDefinition(addedKeyColumnName(schema.fields)) + ", ";
    const std::optional<size_t> identity = identityField(schema, design);
    bool first = true;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        if (!first) text += ", ";
        first = false;
        sql::appendIdentifier(text, schema.fields[i].name);
        text += schema.columns[i].columnType;
        // Only a single-field Increment autonumber key of number form becomes the identity,
        // numbering from 1 until the RESTART issued after the rows.
        if (identity == i) text += "GENERATED BY DEFAULT AS IDENTITY (START WITH 1) ";
    }
    if (!keyColumns.empty())
        text += ", CONSTRAINT " + sql::quotedIdentifier(names.claim("PK_" + schema.name)) +
                " PRIMARY KEY (" + keyColumns + ")";
    return text + " )";
}

std::optional<size_t> identityField(const TableSchema& schema, const TableDesign& design) {
    // A key over several fields, or no key at all, has no identity column.
    if (design.primaryKey.size() != 1) return std::nullopt;
    const FieldDesign* field = design.field(design.primaryKey.front());
    if (!field || field->autoNumber != AutoNumberKind::Increment) return std::nullopt;
    const int i = fieldIndex(schema, field->name);
    if (i < 0 || schema.columns[static_cast<size_t>(i)].form != ValueForm::Number)
        return std::nullopt;
    return static_cast<size_t>(i);
}

std::vector<std::string> tableDesignStatements(const TableSchema& schema, const TableDesign& design,
                                               int64_t nextIdentity, DocumentNames& names,
                                               DesignNotes* notes) {
    std::vector<std::string> out;
    const std::string alter = "ALTER TABLE " + schema.quotedName;
    auto note = [&](const std::string& field, const std::string& what) {
        if (notes) notes->notCarried.push_back(schema.name + "." + field + ": " + what);
    };

    // The key itself went into CREATE TABLE; its identity numbers on from the largest value.
    std::vector<std::string> keyColumns = design.primaryKey;
    // When the key cannot be carried, it is cleared here. Its required fields then get SET NOT
    // NULL, and an index over the same fields is no longer skipped.
    if (design.hasPrimaryKey() && columnList(schema, design.primaryKey).empty()) {
        keyColumns.clear();
        note(design.primaryKeyName, "primary key over a field that is not transferred");
    }
    // nextIdentity comes from the caller; DesignCarrier passes the largest value seen plus one, so
    // a largest of 41 restarts at 42.
    if (auto identity = identityField(schema, design))
        out.push_back(alter + " ALTER COLUMN " +
                      sql::quotedIdentifier(schema.fields[*identity].name) + " RESTART WITH " +
                      std::to_string(nextIdentity));

    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const ColumnMapping& column = schema.columns[i];
        if (!column.transferable()) continue;
        const FieldDesign* field = design.field(schema.fields[i].name);
        if (!field) continue;
        const std::string quotedField = sql::quotedIdentifier(field->name);
        const bool inKey =
            std::find(keyColumns.begin(), keyColumns.end(), field->name) != keyColumns.end();
        // Key columns are skipped because PRIMARY KEY already makes them NOT NULL.
        if (field->required && !inKey)
            out.push_back(alter + " ALTER COLUMN " + quotedField + " SET NOT NULL");
        // A GUID autonumber's default (GenGUID()) is how the source numbers it: noted below.
        if (field->defaultValue && field->autoNumber != AutoNumberKind::Guid) {
            const DefaultLiteral literal = parseDefaultValue(*field->defaultValue);
            const std::string text = literal.kind == DefaultLiteral::Kind::Expression
                                         ? std::string()
                                         : defaultText(literal, column);
            if (text.empty())
                note(field->name, "default value " + *field->defaultValue + " not carried");
            else
                out.push_back(alter + " ALTER COLUMN " + quotedField + " SET DEFAULT " + text);
        }
        // Only an Increment field that is not the identity column is noted. The identity itself
        // numbers on through the RESTART above.
        if (field->autoNumber == AutoNumberKind::Guid)
            note(field->name, "GUID autonumber kept as values; new rows get no GUID");
        else if (field->autoNumber == AutoNumberKind::Increment &&
                 !(identityField(schema, design) &&
                   schema.fields[*identityField(schema, design)].name == field->name))
            note(field->name, "autonumber that is not the whole primary key kept as values");
    }

    for (const IndexDesign& index : design.indexes) {
        // Matches only a column list equal in content and order to the carried key.
        if (index.columns == keyColumns) continue; // the primary key covers it
        const std::string columns = columnList(schema, index.columns);
        if (columns.empty()) {
            note(index.name, "index over a field that is not transferred");
            continue;
        }
        // Named as table, underscore and index name, for example "Orders_OrderDate", made unique
        // across the document.
        const std::string name = sql::quotedIdentifier(names.claim(schema.name + "_" + index.name));
        if (index.unique)
            out.push_back(alter + " ADD CONSTRAINT " + name + " UNIQUE (" + columns + ")");
        else
            out.push_back("CREATE INDEX " + name + " ON " + schema.quotedName + " (" + columns +
                          ")");
    }
    return out;
}

std::string foreignKeyStatement(const Relationship& r, DocumentNames& names) {
    // An unenforced relationship, or one with no columns or mismatched column counts, gives an
    // empty text, which callers skip.
    if (!r.enforced || r.columns.empty() || r.columns.size() != r.referencedColumns.size())
        return {};
    std::string text =
        "ALTER TABLE " + sql::quotedIdentifier(r.table) + " ADD CONSTRAINT " +
        sql::quotedIdentifier(names.claim(r.name.empty() ? "FK_" + r.table : r.name)) +
        " FOREIGN KEY (" + quotedList(r.columns) + ") REFERENCES " +
        sql::quotedIdentifier(r.referencedTable) + " (" + quotedList(r.referencedColumns) + ")";
    if (r.cascadeDelete) text += " ON DELETE CASCADE";
    if (r.cascadeUpdate) text += " ON UPDATE CASCADE";
    return text;
}

} // namespace varrowmere
