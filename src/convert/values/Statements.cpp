/*
 * Turns Access values and table definitions into what the document's database takes: statement
 * text with literals in the dialect's forms, parameter values for prepared inserts, and table
 * schemas whose names fit the dialect's limits. describeTable maps each field and claims unique
 * table and column names through NameScope. It also fills the datatype list row by row and, for
 * Firebird, moves wide Text columns into BLOBs. createTableStatement and insertPrefix then read
 * the schema it built. appendValueText and parameterValue check a value against its column's form
 * in much the same way, one writing a literal and the other filling a bound Value.
 * InsertBuilder::build writes a whole row's INSERT and, when given a lost list, puts Null where a
 * value raises ValueError.
 */
#include "convert/values/Statements.h"

#include "convert/values/OleObject.h"
#include "convert/values/SqlText.h"
#include "convert/values/Utf.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace varrowmere {

namespace {

// The kind names used in mismatch messages; unknown covers a value outside the enumeration.
const char* kindName(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Null:
        return "Null";
    case Value::Kind::Integer:
        return "integer";
    case Value::Kind::Single:
        return "single";
    case Value::Kind::Double:
        return "double";
    case Value::Kind::DateTime:
        return "date";
    case Value::Kind::Boolean:
        return "boolean";
    case Value::Kind::Currency:
        return "currency";
    case Value::Kind::Decimal:
        return "decimal";
    case Value::Kind::Guid:
        return "GUID";
    case Value::Kind::Text:
        return "text";
    case Value::Kind::Binary:
        return "binary";
    }
    return "unknown";
}

// Throws ValueError, the one error InsertBuilder::build can turn into a lost value; the message
// names the column's form and the value's kind.
[[noreturn]] void mismatch(const Value& value, const char* expected) {
    throw ValueError(std::string("the ") + expected + " column cannot hold a value of kind " +
                     kindName(value.kind));
}

// The database reads date literals in a calendar that is Julian up to 1582-10-04 and Gregorian
// from 1582-10-15: the ten days between do not exist there, and it would move them ten days
// on. Access counts in the Gregorian calendar throughout, so such a value cannot be held.
// (Earlier dates keep their text, which is what both programs show.)
void requireHoldableDate(const DateTime& d) {
    // Only October 5 to 14 of 1582 is refused; the check uses the date's parts, so the time of day
    // does not matter.
    if (d.year == 1582 && d.month == 10 && d.day >= 5 && d.day <= 14) {
        std::string text;
        sql::appendDateLiteral(text, d);
        // The literal is {d 'yyyy-mm-dd'}: the four characters {d ' come first and the date has
        // ten, so substr(4, 10) is the bare date.
        throw ValueError("The date " + text.substr(4, 10) +
                                    " cannot be held by the database: its calendar has no such "
                                    "day (1582-10-05 to 1582-10-14)");
    }
}

// A number column's parameter: the value as it is, a Decimal as its literal's digits.
void numberParameter(Value& out, const Value& v) {
    switch (v.kind) {
    case Value::Kind::Single:
    case Value::Kind::Double:
        // Checked here as appendReal checks a literal, so a NaN or infinite value fails the same
        // way whether it is bound or written.
        if (!std::isfinite(v.real))
            throw std::domain_error("Floating-point value is not a number or infinite");
        [[fallthrough]];
    case Value::Kind::Integer:
    case Value::Kind::Currency:
        // Both number fields are copied whatever the kind, so the slot holds whichever one its
        // kind reads.
        out.kind = v.kind, out.integer = v.integer, out.real = v.real;
        return;
    case Value::Kind::Decimal:
        out.kind = Value::Kind::Decimal;
        // The slot may be reused from an earlier row, and appendDecimal appends, so the text is
        // emptied first; the digits are the trimmed ones a literal would have.
        out.text.clear();
        sql::appendDecimal(out.text, v.text);
        return;
    default:
        mismatch(v, "number");
    }
}

} // namespace

void appendNumberText(std::string& out, const Value& v) {
    switch (v.kind) {
    case Value::Kind::Integer:
        sql::appendInteger(out, v.integer);
        return;
    case Value::Kind::Single:
        // Single values are held as double; narrowing to float first writes the float's shortest
        // form, so 0.1f gives 0.1 rather than the digits of its widened double.
        sql::appendSingle(out, static_cast<float>(v.real));
        return;
    case Value::Kind::Double:
        sql::appendDouble(out, v.real);
        return;
    case Value::Kind::Currency:
        sql::appendCurrency(out, v.integer);
        return;
    case Value::Kind::Decimal:
        sql::appendDecimal(out, v.text);
        return;
    default:
        mismatch(v, "number");
    }
}

NumberLiteral readNumberLiteral(std::string_view text) {
    NumberLiteral literal;
    const char* end = text.data() + text.size();
    // Text without a point or exponent is tried as an integer first; one that overflows or has
    // other characters falls through to the floating parse, so 99999999999999999999 becomes a real
    // and 12x throws std::invalid_argument. std::from_chars takes no leading +.
    if (text.find_first_of(".eE") == std::string_view::npos) {
        const auto result = std::from_chars(text.data(), end, literal.integer);
        if (result.ec == std::errc() && result.ptr == end) {
            literal.whole = true;
            return literal;
        }
    }
    const auto result = std::from_chars(text.data(), end, literal.real);
    if (result.ec != std::errc() || result.ptr != end)
        throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
    return literal;
}

void appendPlainText(std::string& out, const Value& v) {
    switch (v.kind) {
    case Value::Kind::Text:
    case Value::Kind::Guid:
        out.append(v.text);
        return;
    case Value::Kind::Boolean:
        out.append(v.integer ? "True" : "False");
        return;
    case Value::Kind::DateTime:
        // The escaped literal is made and its wrapper cut off: {ts ' is 5 characters and '} is 2,
        // so size - 7 remain; for {d ' and '} it is 4 and size - 6.
        if (v.date.hasTimeOfDay()) {
            std::string ts;
            sql::appendTimestampLiteral(ts, v.date);
            out.append(ts, 5, ts.size() - 7); // inside {ts '...'}
        } else {
            std::string d;
            sql::appendDateLiteral(d, v.date);
            out.append(d, 4, d.size() - 6); // inside {d '...'}
        }
        return;
    case Value::Kind::Binary:
        sql::appendHex(out, v.text);
        return;
    default:
        // Numbers, and also Null: appendNumberText throws ValueError for Null, so callers keep
        // Null away, as appendPlainValueText does.
        appendNumberText(out, v);
        return;
    }
}

void appendBinaryLiteral(std::string& out, std::string_view bytes, SqlDialect dialect) {
    // HSQLDB gets '0A1B', Firebird x'0A1B', PostgreSQL '\x0A1B'.
    if (dialect == SqlDialect::Firebird) out.push_back('x');
    out.push_back('\'');
    if (dialect == SqlDialect::Postgres) out.append("\\x"); // bytea's hexadecimal input form
    sql::appendHex(out, bytes);
    out.push_back('\'');
}

void appendPlainValueText(std::string& out, const Value& value) {
    if (!value.isNull()) appendPlainText(out, value);
}

void appendValueText(std::string& out, const ColumnMapping& column, const Value& v,
                     SqlDialect dialect) {
    const bool standard = standardForms(dialect);
    // Null stays Null in every column, text columns too: an empty text is written as '', so
    // the two stay apart in the document.
    if (v.isNull()) {
        out.append("Null");
        return;
    }
    switch (column.form) {
    case ValueForm::None:
        // A column of no form gets nothing written, not even Null.
        return;
    case ValueForm::Number:
        appendNumberText(out, v);
        return;
    case ValueForm::Boolean:
        if (v.kind != Value::Kind::Boolean && v.kind != Value::Kind::Integer)
            mismatch(v, "boolean");
        // In the standard forms any non-zero value is TRUE; HSQLDB gets -1 or 0 for a Boolean, and
        // an Integer value's own number.
        if (standard)
            out.append(v.integer ? "TRUE" : "FALSE");
        else if (v.kind == Value::Kind::Boolean)
            out.append(v.integer ? "-1" : "0");
        else
            sql::appendInteger(out, v.integer);
        return;
    case ValueForm::Date:
        if (v.kind != Value::Kind::DateTime) mismatch(v, "date");
        if (standard) {
            sql::appendStandardDateLiteral(out, v.date);
        } else {
            // Only the HSQLDB path writes {d} literals, which that engine reads across the
            // calendar gap, so only this path checks the date.
            requireHoldableDate(v.date);
            sql::appendDateLiteral(out, v.date);
        }
        return;
    case ValueForm::Timestamp:
        if (v.kind != Value::Kind::DateTime) mismatch(v, "date");
        if (standard) {
            sql::appendStandardTimestampLiteral(out, v.date);
        } else {
            requireHoldableDate(v.date);
            sql::appendTimestampLiteral(out, v.date);
        }
        return;
    case ValueForm::Binary: {
        if (v.kind != Value::Kind::Binary) mismatch(v, "binary");
        // With unwrapOle set, the literal holds the file inside the OLE wrapping instead of the
        // stored bytes.
        const std::string_view bytes = column.unwrapOle ? unwrapOleObject(v.text) : v.text;
        appendBinaryLiteral(out, bytes, dialect);
        return;
    }
    case ValueForm::Text:
    case ValueForm::Memo:
        if (v.kind == Value::Kind::Text) {
            // The column's length is the UTF-16 cut; a length of 0 keeps the whole text.
            sql::appendTextLiteral(out, v.text, static_cast<size_t>(column.length));
        } else {
            std::string plain;
            // Other kinds, such as numbers, dates and GUIDs, go in as their plain text and are cut
            // and quoted like any text.
            appendPlainText(plain, v);
            sql::appendTextLiteral(out, plain, static_cast<size_t>(column.length));
        }
        return;
    }
}

bool hasSupplementaryCharacter(std::string_view utf8) {
    // Each byte from 0xF0 on leads a four-byte sequence, which is a character beyond U+FFFF.
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0xF0) return true;
    return false;
}

bool fitsNameLimit(std::string_view name, size_t maxBytes) {
    if (maxBytes == 0) return true;
    // A limit of 0 admits any name; Firebird's limit also refuses any character beyond U+FFFF.
    return name.size() <= maxBytes && !(basicPlaneNames(maxBytes) && hasSupplementaryCharacter(name));
}

std::string fittedName(std::string_view name, size_t maxBytes, int number) {
    // Number 0 adds nothing; number 2 adds _2, whose bytes come out of the limit.
    const std::string suffix = number > 0 ? "_" + std::to_string(number) : std::string();
    if (maxBytes == 0) return std::string(name) + suffix;
    std::string replaced;
    // Each character beyond U+FFFF becomes U+FFFD, three bytes in UTF-8 instead of four, before
    // the name is cut.
    if (basicPlaneNames(maxBytes) && hasSupplementaryCharacter(name)) {
        for (size_t i = 0; i < name.size();) {
            const char32_t c = decodeUtf8(name, i);
            appendUtf8(replaced, c > 0xFFFF ? ReplacementCharacter : c);
        }
        name = replaced;
    }
    // A 40-byte Firebird name with number 2 keeps its first 29 bytes, never cut inside a
    // character, and then gets _2, for 31 bytes.
    std::string result(sql::utf8Prefix(name, maxBytes - suffix.size()));
    // A cut can end in spaces; they are removed so the name does not end in one.
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result + suffix;
}

std::string NameScope::claim(const std::string& name, size_t maxBytes) {
    if (fitsNameLimit(name, maxBytes)) {
        // A name that fits is taken as it is, without looking at what the scope already holds.
        names_.insert(name);
        return name;
    }
    std::string candidate = fittedName(name, maxBytes);
    // Fitted candidates are tried with _2, _3 and so on until one is neither empty nor taken; a
    // name of only spaces trims to empty and becomes _2.
    for (int n = 2; candidate.empty() || names_.count(candidate); ++n)
        candidate = fittedName(name, maxBytes, n);
    names_.insert(candidate);
    return candidate;
}

namespace {

// Moves the widest Text columns into BLOBs until the declared row fits Firebird's limit.
void fitFirebirdRow(TableSchema& schema, const std::vector<int>& datatypeRows,
                    DatatypeList& datatypes) {
    size_t bytes = 0;
    // The declared row size: the record bytes of every column of the schema, as
    // firebirdRecordBytes counts them.
    for (const ColumnMapping& column : schema.columns)
        bytes += firebirdRecordBytes(column);
    while (bytes > FirebirdRowBytes) {
        ColumnMapping* widest = nullptr;
        size_t index = 0;
        for (size_t i = 0; i < schema.columns.size(); ++i) {
            ColumnMapping& column = schema.columns[i];
            // Only Text columns not yet moved are candidates; among equal lengths the first wins,
            // because the comparison is strict.
            if (column.form != ValueForm::Text || column.blob) continue;
            if (!widest || column.length > widest->length) widest = &column, index = i;
        }
        if (!widest) return; // nothing left to move: the engine's own refusal is reported
        // The column's old size is replaced by its BLOB size, so the loop sees the new total.
        bytes -= firebirdRecordBytes(*widest);
        widest->blob = true;
        widest->columnType = " BLOB SUB_TYPE TEXT ";
        bytes += firebirdRecordBytes(*widest);
        const std::string before = widest->baseLabel;
        widest->baseLabel = "BLOB SUB_TYPE TEXT";
        // datatypeRows holds 1-based rows of the datatype list; 0 would mean the field has no row
        // to update.
        if (datatypeRows[index] > 0)
            datatypes.setSubItem(datatypeRows[index], 3, widest->baseLabel);
        // The note names the table's document name, the Access field name and the type the field
        // had before.
        schema.notes.push_back("Table " + schema.documentName + ": field " +
                               schema.fields[index].name + " is BLOB SUB_TYPE TEXT instead of " +
                               before + ", because the table's row would be longer than 64 kB.");
    }
}

// Why a name is different in the document, as the end of a note.
std::string renameReason(const std::string& name, SqlDialect dialect) {
    // A PostgreSQL rename is always about length; a Firebird rename is about characters beyond
    // U+FFFF, about length, or about both.
    if (dialect == SqlDialect::Postgres)
        return " (at most " + std::to_string(PostgresNameBytes) + " bytes).";
    if (hasSupplementaryCharacter(name))
        return " (Firebird's names hold no character beyond U+FFFF; each became U+FFFD" +
               std::string(name.size() > FirebirdNameBytes ? ", and at most 31 bytes)." : ").");
    return " (at most 31 bytes).";
}

} // namespace

void parameterValue(Value& out, const ColumnMapping& column, const Value& v, SqlDialect dialect) {
    // A Null value, or any value in a column of no form, becomes a Null slot.
    if (v.isNull() || column.form == ValueForm::None) {
        out.setNull();
        return;
    }
    switch (column.form) {
    case ValueForm::None:
        // Never reached: a column of no form was handled above.
        return;
    case ValueForm::Number:
        numberParameter(out, v);
        return;
    case ValueForm::Boolean:
        if (v.kind != Value::Kind::Boolean && v.kind != Value::Kind::Integer)
            mismatch(v, "boolean");
        // The kind is kept, so a binder can tell a Boolean from an Integer, as appendValueText
        // does.
        out.kind = v.kind, out.integer = v.integer;
        return;
    case ValueForm::Date:
    case ValueForm::Timestamp:
        if (v.kind != Value::Kind::DateTime) mismatch(v, "date");
        // HSQLDB would move the days its calendar lacks, as it moves a literal's; Firebird's
        // and PostgreSQL's calendars have them.
        if (!standardForms(dialect)) requireHoldableDate(v.date);
        out.setDateTime(v.date);
        return;
    case ValueForm::Binary:
        if (v.kind != Value::Kind::Binary) mismatch(v, "binary");
        // With unwrapOle set, the slot holds the file inside the OLE wrapping; RowBatch clears the
        // flag on its own mappings, so a batch's values are not unwrapped again when their
        // statement text is made.
        out.setBinary(column.unwrapOle ? unwrapOleObject(v.text) : std::string_view(v.text));
        return;
    case ValueForm::Text:
    case ValueForm::Memo:
        // The slot may be reused, so its text is emptied before the value is appended and cut to
        // the column's UTF-16 length.
        out.kind = Value::Kind::Text;
        out.text.clear();
        if (v.kind == Value::Kind::Text)
            out.text.append(sql::textPrefix(v.text, static_cast<size_t>(column.length)));
        else {
            appendPlainText(out.text, v);
            // The prefix is a start of out.text itself, so resizing to its size keeps just that
            // start.
            out.text.resize(sql::textPrefix(out.text, static_cast<size_t>(column.length)).size());
        }
        return;
    }
}

TableSchema describeTable(const std::string& name, const std::vector<Field>& fields,
                          DatatypeList& datatypes, const MappingOptions& options,
                          NameScope* tableNames) {
    const SqlDialect dialect = options.dialect;
    const bool firebird = dialect == SqlDialect::Firebird;
    const size_t nameLimit = nameBytes(dialect);
    TableSchema schema;
    schema.name = name;
    schema.dialect = dialect;
    NameScope ownTableScope;
    // With a scope shared by a file's tables, names stay unique among them; without one, a fresh
    // scope applies only the byte limit.
    schema.documentName = (tableNames ? *tableNames : ownTableScope).claim(name, nameLimit);
    schema.quotedName = sql::quotedIdentifier(schema.documentName);
    if (schema.documentName != name)
        schema.notes.push_back("Table " + name + " is named " + schema.documentName +
                               " in the document" + renameReason(name, dialect));
    schema.fields = fields;
    schema.columns.resize(fields.size());
    schema.columnNames.resize(fields.size());
    NameScope columnScope;
    // Names that already fit are reserved before any long name is fitted, so a shortened name can
    // never take a later field's own name.
    for (const Field& field : fields)
        if (fitsNameLimit(field.name, nameLimit)) columnScope.reserve(field.name);
    std::vector<int> datatypeRows(fields.size(), 0);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        // Every field gets a datatype row, transferable or not; after append, count() is that
        // row's number.
        datatypes.append(name);
        datatypes.setSubItem(datatypes.count(), 1, field.name);
        datatypeRows[i] = datatypes.count();
        ColumnMapping& column = schema.columns[i];
        column = mapField(field, options);
        // A field that is not transferred gets its labels and nothing else: no column name, no
        // note and no column definition.
        if (!column.transferable()) {
            datatypes.setSubItem(datatypes.count(), 2, accessTypeLabel(field));
            datatypes.setSubItem(datatypes.count(), 3, std::string(NotTransferredLabel));
            continue;
        }
        schema.columnNames[i] = columnScope.claim(field.name, nameLimit);
        if (schema.columnNames[i] != field.name) {
            // The Base label then shows the name the field has in the document.
            column.baseLabel += " as " + schema.columnNames[i];
            schema.notes.push_back("Table " + schema.documentName + ": field " + field.name +
                                   " is named " + schema.columnNames[i] + " in the document" +
                                   renameReason(field.name, dialect));
        }
        if (!column.note.empty())
            schema.notes.push_back("Table " + schema.documentName + ": " + column.note);
        datatypes.setSubItem(datatypes.count(), 2, column.accessLabel);
        datatypes.setSubItem(datatypes.count(), 3, column.baseLabel);
    }
    // Runs after all fields are mapped and before the definitions are written, so any moved column
    // is declared as a BLOB.
    if (firebird) fitFirebirdRow(schema, datatypeRows, datatypes);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        // Each definition is the quoted name directly followed by the column type text and then a
        // comma; the last ", " is cut below, and with no transferable field the list stays empty.
        sql::appendIdentifier(schema.columnDefinitions, schema.columnNames[i]);
        schema.columnDefinitions.append(schema.columns[i].columnType);
        schema.columnDefinitions.append(", ");
    }
    if (!schema.columnDefinitions.empty())
        schema.columnDefinitions.resize(schema.columnDefinitions.size() - 2);
    return schema;
}

std::string createTableStatement(const TableSchema& schema) {
    return "CREATE TABLE " + schema.quotedName + "( " + schema.columnDefinitions + " )";
}

std::string insertPrefix(const TableSchema& schema) {
    std::string columns;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        // When the schema's columnNames has no entry for the field, the Access field name is used
        // instead.
        sql::appendIdentifier(columns, schema.columnNames.size() > i ? schema.columnNames[i]
                                                                     : schema.fields[i].name);
        columns.append(", ");
    }
    if (!columns.empty()) columns.resize(columns.size() - 2);
    // Ends open at VALUES (; callers add the values and the closing " )".
    return "INSERT INTO " + schema.quotedName + "( " + columns + " ) VALUES (";
}

bool InsertBuilder::build(const Row& row, std::vector<LostValue>* lost) {
    // Each row starts again from the prefix; binaryTextSize_ counts only this row's binary literal
    // text.
    text_.assign(prefix_);
    binaryTextSize_ = 0;
    const size_t start = text_.size();
    bool whole = true;
    for (size_t i = 0; i < schema_.columns.size(); ++i) {
        const ColumnMapping& column = schema_.columns[i];
        if (!column.transferable()) continue;
        const size_t before = text_.size();
        try {
            appendValueText(text_, column, row[i], schema_.dialect);
        } catch (const ValueError& e) {
            // Without a lost list the error propagates and text_ stays half built; only ValueError
            // is caught, so a std::domain_error for a non-finite real passes through in either
            // case.
            if (!lost) throw;
            // The failed value's partial text is cut off and Null written in its place; the schema
            // column index and the message are recorded, and the row no longer counts as whole.
            text_.resize(before);
            text_.append("Null");
            lost->push_back({i, e.what()});
            whole = false;
        }
        // Counts whatever was written for a binary column, whether the literal or Null.
        if (column.form == ValueForm::Binary) binaryTextSize_ += text_.size() - before;
        text_.append(", ");
    }
    // There is a trailing ", " to cut only when some value was written; with none, the statement
    // ends VALUES ( ).
    if (text_.size() > start) text_.resize(text_.size() - 2);
    text_.append(" )");
    return whole;
}

} // namespace varrowmere
