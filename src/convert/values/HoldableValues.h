#pragma once
// Makes every value of a row one the document's engine can hold, so that no value costs its
// row: a double that is not a number or infinite, and a date the engine's calendar lacks or
// its range ends before, become Null; a Firebird timestamp keeps its fraction of a second to
// the 100 microseconds the engine holds, the rest cut. What was changed is told per value
// (Null) and counted per column (cut fractions), for the run's notes.

#include "convert/values/Statements.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varrowmere {

class HoldableValues {
  public:
    explicit HoldableValues(const TableSchema& schema);

    // A value of the last row given to holdable() that is written as Null.
    struct NullValue {
        size_t field; // index in the schema's fields
        std::string why;
    };

    // `row` itself when the engine holds every value of it, else a copy with each value that
    // it does not hold made holdable (valid until the next call).
    const Row& holdable(const Row& row);
    // The values of the last row written as Null instead.
    const std::vector<NullValue>& nulled() const { return nulled_; }
    // Values of each field whose fraction of a second was cut, by field index; all zero for
    // HSQLDB, whose timestamps hold Access's fractions whole.
    const std::vector<long long>& cutFractions() const { return cut_; }

    // One sentence for each value of the last row written as Null, naming table, row (`row`)
    // and field; nothing beyond the first `listed` values of the table.
    std::vector<std::string> rowNotes(long long row, long long listed = 100);
    // At the table's end: how many more values were written as Null than were named, and for
    // each field how many values had their fraction cut.
    std::vector<std::string> tableNotes(long long listed = 100) const;

    // Why the engine of `dialect` cannot hold the value in a column of this form; empty when it
    // can.
    static std::string whyNotHoldable(const ColumnMapping& column, const Value& value,
                                      SqlDialect dialect);

  private:
    // True when the value must be changed (made Null or cut).
    bool needsChange(size_t field, const Value& value) const;

    const TableSchema& schema_;
    std::vector<size_t> fields_; // the transferable fields
    Row copy_;
    std::vector<NullValue> nulled_;
    std::vector<long long> cut_;
    long long nulledCount_ = 0; // values of the table written as Null
};

} // namespace varrowmere
