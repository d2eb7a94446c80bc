// Builds the stored form of one row: column count, fixed area, variable data, offsets, null mask.
#pragma once

#include "LongValueStore.h"
#include "TableLayout.h"
#include "jetwriter/Cell.h"

#include <cstdint>
#include <vector>

namespace varrowmere::jet {

class RowEncoder {
  public:
    // Access's largest row.
    static constexpr std::size_t kMaxRowSize = 4060;
    // Memo and OLE data up to this size stays in the row.
    static constexpr std::size_t kInlineMax = 64;

    RowEncoder(const TableLayout& layout, LongValueStore& longValues);

    // The row's bytes; valid until the next call. nextAutoNumber is advanced for AutoNumbers.
    const std::vector<std::uint8_t>& encode(const std::vector<Cell>& cells,
                                            std::uint32_t& nextAutoNumber);

  private:
    std::size_t assemble();

    const TableLayout& layout_;
    LongValueStore& longValues_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> fixed_;
    std::vector<std::uint8_t> mask_;
    std::vector<std::vector<std::uint8_t>> variable_; // per variable column, the stored field
    std::vector<std::uint8_t> scratch_;
};

} // namespace varrowmere::jet
