#pragma once
// Rows of one table on their way into a document without statement text: every value in the
// plain form a prepared INSERT's parameter takes, one buffer for the whole batch. The statement
// text of any row can still be made from it, for the rows the document rejects.

#include "Statements.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

class RowBatch {
  public:
    // How a parameter's plain text is read: a number literal (integer, decimal or with an
    // exponent, as the statement text has it), a date, a timestamp, text, or bytes (as they
    // are, not UTF-8: each engine's inserter chooses how they travel).
    enum class ParameterKind : int32_t { Number = 0, Date = 1, Timestamp = 2, Text = 3, Binary = 4 };

    explicit RowBatch(const TableSchema& schema);

    // INSERT INTO "T"( "A", "B" ) VALUES (?, ?)
    const std::string& parameterisedInsert() const { return parameterised_; }
    // One per parameter, in order.
    const std::vector<ParameterKind>& parameterKinds() const { return kinds_; }

    // Appends the row's transferable values. A value that does not fit its column's form
    // throws std::invalid_argument and leaves the batch as it was.
    void add(const Row& row);
    void clear();

    size_t rows() const { return rows_; }
    size_t parameters() const { return kinds_.size(); }
    // Every value's plain UTF-8 text (a binary value's bytes), one after another, row by row.
    const std::string& text() const { return text_; }
    // Byte length of each value in text(), row by row; -1 for Null.
    const std::vector<int32_t>& lengths() const { return lengths_; }

    // The table the rows are for, and the schema column of each parameter.
    const TableSchema& schema() const { return schema_; }
    const std::vector<size_t>& columns() const { return columns_; }
    // Offset in text() of row `index`'s first value.
    size_t rowStart(size_t index) const { return rowStarts_.at(index); }

    // The statement text of row `index`, the same as InsertBuilder::build makes for that row.
    std::string statementText(size_t index) const;

  private:
    const TableSchema& schema_;
    std::vector<size_t> columns_; // schema column of each parameter
    std::vector<ParameterKind> kinds_;
    std::string prefix_;
    std::string parameterised_;
    std::string text_;
    std::vector<int32_t> lengths_;
    std::vector<size_t> rowStarts_; // offset in text_ of each row's first value
    size_t rows_ = 0;
};

} // namespace varrowmere
