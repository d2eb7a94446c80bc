#pragma once
// Splits one stored row into its fields. Every offset is checked against the row's own length,
// so a damaged row is reported instead of being read past its end.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varrowmere {

// Where a column lives in the rows of its table (from the table definition).
struct ColumnPlace {
    unsigned columnNumber = 0; // its bit in the null mask
    bool fixed = false;
    unsigned fixedOffset = 0; // in the fixed area
    unsigned variableIndex = 0;
    unsigned size = 0;    // bytes, fixed columns
    bool ignored = false; // a column whose values are never read: its bounds are not checked
};

struct FieldSpan {
    bool present = false; // the row holds the column's bytes
    bool maskBit = false; // null-mask bit: 1 = not Null (for Yes/No: the value)
    uint32_t offset = 0;  // from the row's start
    uint32_t length = 0;
};

class RowLayout {
  public:
    RowLayout(std::vector<ColumnPlace> columns, bool jet3);

    // False when the bytes cannot be a row of this table.
    bool crack(const uint8_t* row, size_t length);
    const FieldSpan& span(size_t column) const { return spans_[column]; }

  private:
    bool readVariableOffsets(const uint8_t* row, size_t length, unsigned maskBytes,
                             unsigned variableCount);

    std::vector<ColumnPlace> columns_;
    bool jet3_;
    bool hasVariable_ = false;
    std::vector<FieldSpan> spans_;
    std::vector<uint32_t> variableOffsets_;
};

} // namespace varrowmere
