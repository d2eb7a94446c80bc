// A data page being filled: rows packed from the page's end, their offsets after the header.
#pragma once

#include "PageFile.h"

#include <array>
#include <cstdint>

namespace varrowmere::jet {

class DataPage {
  public:
    static constexpr std::size_t kHeaderSize = 14;
    static constexpr std::size_t kMaxRows = 255;
    // The largest row that fits on an empty page.
    static constexpr std::size_t kMaxRowSize = kPageSize - kHeaderSize - 2;

    // owner: the table's definition page, or the tag "LVAL" for long-value pages.
    explicit DataPage(std::uint32_t owner);

    bool empty() const { return rows_ == 0; }
    bool fits(std::size_t rowSize) const;
    // Returns the row's index on the page; the caller checked fits().
    std::uint8_t add(const std::uint8_t* row, std::size_t size);
    // The finished page; clear() starts the next one.
    const std::uint8_t* bytes();
    void clear();

  private:
    std::array<std::uint8_t, kPageSize> page_{};
    std::uint32_t owner_;
    std::size_t rows_ = 0;
    std::size_t top_ = kPageSize; // start of the lowest row
};

} // namespace varrowmere::jet
