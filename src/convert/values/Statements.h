#pragma once
// CREATE TABLE and INSERT INTO statements of one source table, and the progress texts that
// name what is being converted.

#include "convert/values/PreviewSession.h"
#include "convert/values/TypeMapping.h"
#include "convert/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <string_view>
#include <vector>

namespace varrowmere {


// `name` cut to at most `maxBytes` bytes (0: no limit), never inside a character, and a cut
// never ends in a blank (the engine ignores trailing blanks in names). With a
// `number` (2, 3...) the cut leaves room for "_number", which then ends the name.
// With Firebird's limit, every character beyond U+FFFF becomes U+FFFD first: that engine's
// metadata holds three bytes of UTF-8 per character at most (PostgreSQL's names hold any).
std::string fittedName(std::string_view name, size_t maxBytes, int number = 0);
// Whether `name` is a name as it is under the limit `maxBytes` (0: no limit).
bool fitsNameLimit(std::string_view name, size_t maxBytes);

// True when the text has a character beyond U+FFFF (four bytes of UTF-8).
bool hasSupplementaryCharacter(std::string_view utf8);

// The names given in one scope of a document (the tables of a document, the columns of a
// table), so that a name shortened for the engine never lands on another one.
class NameScope {
  public:
    // Names that are kept as they are: reserve them before any longer name is shortened.
    void reserve(const std::string& name) { names_.insert(name); }
    // `name` itself when it fits in `maxBytes` bytes (maxBytes 0: no limit). A longer name is
    // cut to fit, never inside a character, and with a limit a character beyond U+FFFF becomes
    // U+FFFD (see fittedName); when the name so made is already taken it ends in "_2",
    // "_3"... instead. The name returned is taken from then on.
    std::string claim(const std::string& name, size_t maxBytes);

  private:
    std::unordered_set<std::string> names_;
};

// A source table as the statements see it: its quoted name and each field's mapping.
struct TableSchema {
    std::string name;       // as the source reports it
    std::string quotedName; // "name", inner quotes doubled (the name in the document)
    std::vector<Field> fields;
    std::vector<ColumnMapping> columns; // one per field, same order
    std::string columnDefinitions;      // "\"ID\" BIGINT , \"Name\" VARCHAR(75) "
    SqlDialect dialect = SqlDialect::Hsqldb;
    std::string documentName;             // the table's name in the document
    std::vector<std::string> columnNames; // each field's column name in the document
    // What the document's engine made different from the source: names shortened, text moved
    // out of a row that would be too long. One sentence each, for the run's report.
    std::vector<std::string> notes;

    bool hasColumns() const { return !columnDefinitions.empty(); }
};

// Maps every field, appends one datatype row per field (transferable or not: a field that is
// not says so) and builds the column definitions. `options` as mapField takes them.
// For Firebird, names longer than the engine takes are shortened (table names within
// `tableNames`, the document's scope, when given) and Text columns beyond the row limit become
// BLOB SUB_TYPE TEXT, each change named in `notes` (and a changed name or type in the datatype
// row's Base label).
TableSchema describeTable(const std::string& name, const std::vector<Field>& fields,
                          DatatypeList& datatypes, const MappingOptions& options = {},
                          NameScope* tableNames = nullptr);

// Null is written as Null in every column, an empty text as ''.
// CREATE TABLE "T"( "A" BIGINT , "B" DATE  )
std::string createTableStatement(const TableSchema& schema);

// INSERT INTO "T"( "A", "B" ) VALUES (
std::string insertPrefix(const TableSchema& schema);

// A value of a row that its column cannot take: the field's index and why.
struct LostValue {
    size_t field = 0;
    std::string cause;
};

// Builds the INSERT INTO statements of a table's rows into one reused buffer.
class InsertBuilder {
  public:
    explicit InsertBuilder(const TableSchema& schema)
        : schema_(schema), prefix_(insertPrefix(schema)) {}

    // Builds the statement for `row` (one value per field) into text(). A value that does not
    // fit its column's form throws ValueError; with `lost` given it is written as Null instead
    // and added there, and build returns false (the rest of the row is whole).
    bool build(const Row& row, std::vector<LostValue>* lost = nullptr);
    const std::string& text() const { return text_; }
    // Bytes of hexadecimal text that binary values take in the last statement.
    size_t binaryTextSize() const { return binaryTextSize_; }

  private:
    const TableSchema& schema_;
    std::string prefix_;
    std::string text_;
    size_t binaryTextSize_ = 0;
};

// The value as it stands in a VALUES list. Throws std::invalid_argument when the value's kind
// does not fit the column (a number expected, text found).
void appendValueText(std::string& out, const ColumnMapping& column, const Value& value,
                     SqlDialect dialect = SqlDialect::Hsqldb);

// Bytes as a literal: '0A1B' (HSQLDB), x'0A1B' (Firebird), '\x0A1B' (PostgreSQL).
void appendBinaryLiteral(std::string& out, std::string_view bytes, SqlDialect dialect);

// A number value as its shortest exact decimal text. Throws std::invalid_argument for other kinds.
void appendNumberText(std::string& out, const Value& value);
// A number literal (appendNumberText's text) as the engines read it: a whole number (no point,
// no exponent, within 64 bits) as that integer, any other as the double nearest to it.
// Throws std::invalid_argument for a text that is no number.
struct NumberLiteral {
    bool whole = false;
    int64_t integer = 0; // when whole
    double real = 0;     // when not
};
NumberLiteral readNumberLiteral(std::string_view literal);
// Any value as the text a text column receives (True/False, dates without braces, hex bytes).
void appendPlainText(std::string& out, const Value& value);

// The text a value shows in a text column (numbers, dates, True/False, hexadecimal bytes);
// nothing for Null.
void appendPlainValueText(std::string& out, const Value& value);

// The value as a prepared statement's parameter takes it, in its own type, into `out` (whose
// text keeps its capacity): what the statement text's literal says. A text column's value is
// Text cut to the column's length (a value of another kind first made the text such a column
// receives); a binary column's value its bytes (an OLE Object's picture or file unwrapped); a
// Decimal its literal's digits; numbers, Yes/No and dates as they are. Null stays Null. Throws
// as appendValueText does, for the same values.
void parameterValue(Value& out, const ColumnMapping& column, const Value& value,
                    SqlDialect dialect = SqlDialect::Hsqldb);

} // namespace varrowmere
