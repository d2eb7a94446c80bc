#pragma once
// CREATE TABLE and INSERT INTO statements of one source table, and the progress texts that
// name what is being converted.

#include "PreviewSession.h"
#include "TypeMapping.h"
#include "Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

class ErrorTrap;

// A source table as the statements see it: its quoted name and each field's mapping.
struct TableSchema {
    std::string name;       // as the source reports it
    std::string quotedName; // "name", inner quotes doubled
    std::vector<Field> fields;
    std::vector<ColumnMapping> columns; // one per field, same order
    std::string columnDefinitions;      // "\"ID\" BIGINT , \"Name\" VARCHAR(75) "

    bool hasColumns() const { return !columnDefinitions.empty(); }
};

// Maps every field, appends one datatype row per field (transferable or not: a field that is
// not says so) and builds the column definitions. Steps run under `trap` with their line labels
// when one is given. `options` as mapField takes them.
TableSchema describeTable(const std::string& name, const std::vector<Field>& fields,
                          DatatypeList& datatypes, ErrorTrap* trap = nullptr,
                          const MappingOptions& options = {});

// Null is written as Null in every column, an empty text as ''.
// CREATE TABLE "T"( "A" BIGINT , "B" DATE  )
std::string createTableStatement(const TableSchema& schema);

// INSERT INTO "T"( "A", "B" ) VALUES (
std::string insertPrefix(const TableSchema& schema);

// Builds the INSERT INTO statements of a table's rows into one reused buffer.
class InsertBuilder {
  public:
    explicit InsertBuilder(const TableSchema& schema)
        : schema_(schema), prefix_(insertPrefix(schema)) {}

    // Builds the statement for `row` (one value per field) into text(). A value that does not
    // fit its column's form throws; under a trap it is reported with its line label instead
    // and build returns false: the statement is then incomplete and must not be run.
    bool build(const Row& row, ErrorTrap* trap = nullptr);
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
void appendValueText(std::string& out, const ColumnMapping& column, const Value& value);

// The text a value shows in a text column (numbers, dates, True/False, hexadecimal bytes);
// nothing for Null.
void appendPlainValueText(std::string& out, const Value& value);

// The value as a prepared statement's parameter takes it: the literal of appendValueText without
// its quotes or braces (a text already cut to the column's length). Returns
// false for Null, leaving `out` as it was. Throws std::invalid_argument as appendValueText does.
bool appendValuePlain(std::string& out, const ColumnMapping& column, const Value& value);
// The literal of a value given in that plain form (nullopt for Null): appendValueText's text.
void appendLiteral(std::string& out, ValueForm form, std::optional<std::string_view> plain);

// The name as the progress texts show it: the quoted name with every double quote removed.
std::string displayName(const std::string& quotedName);

std::string fileProgressText(const std::string& sourcePath);
std::string tableProgressText(const std::string& quotedName, const std::string& sourcePath);
std::string rowProgressText(int32_t row, int32_t recordCount, const std::string& quotedName,
                            const std::string& sourcePath);

} // namespace varrowmere
