#pragma once
// Rows of one table on their way into a document without statement text: every value in its
// own type, as a prepared INSERT's parameter takes it (see parameterValue), one slot per
// parameter and row in one buffer that keeps its capacity from batch to batch. Each engine's
// inserter binds the values as they are; the statement text of a row is made only for a row the
// document rejects.

#include "convert/values/Statements.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varrowmere {

class RowBatch {
  public:
    explicit RowBatch(const TableSchema& schema);

    // INSERT INTO "T"( "A", "B" ) VALUES (?, ?)
    const std::string& parameterisedInsert() const { return parameterised_; }
    size_t parameters() const { return columns_.size(); }
    // The schema column of each parameter, and its mapping as the values in the batch have it
    // (binary values already unwrapped).
    const std::vector<size_t>& columns() const { return columns_; }
    const ColumnMapping& column(size_t parameter) const { return mappings_[parameter]; }

    // Appends the row's transferable values. A value that does not fit its column's form
    // throws (std::invalid_argument, or std::domain_error for a number that is none) and
    // leaves the batch as it was.
    void add(const Row& row);
    void clear();

    size_t rows() const { return rows_; }
    // Parameter `parameter` of row `row`: Null, a number (Integer, Single, Double, Currency,
    // Decimal), Yes/No (Boolean, or an Integer), a DateTime, Text cut to its column, or Binary.
    const Value& value(size_t row, size_t parameter) const {
        return values_[row * columns_.size() + parameter];
    }
    // Bytes of text and binary values in the batch, for a limit on its size.
    size_t valueBytes() const { return valueBytes_; }

    // The table the rows are for.
    const TableSchema& schema() const { return schema_; }

    // The statement text of row `index`, the same as InsertBuilder::build makes for that row.
    std::string statementText(size_t index) const;

  private:
    const TableSchema& schema_;
    std::vector<size_t> columns_;         // schema column of each parameter
    std::vector<ColumnMapping> mappings_; // each parameter's column, unwrapOle cleared
    std::string prefix_;
    std::string parameterised_;
    std::vector<Value> values_; // row by row; beyond rows_ * parameters() kept for reuse
    size_t rows_ = 0;
    size_t valueBytes_ = 0;
};

} // namespace varrowmere
