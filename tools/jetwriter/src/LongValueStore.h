// Long values (Memo and OLE data too long for the row) on LVAL pages of their own.
#pragma once

#include "DataPage.h"
#include "PageFile.h"

#include <cstdint>
#include <vector>

namespace varrowmere::jet {

class LongValueStore {
  public:
    // Access's limits: one long-value row holds up to 4076 bytes, chained rows 4072 each.
    static constexpr std::size_t kSingleRowMax = 4076;
    static constexpr std::size_t kChunkSize = 4072;

    explicit LongValueStore(PageFile& file);

    // Stores the data and fills in the 12-byte field that refers to it (kind 0x40 or 0x00).
    void store(const std::uint8_t* data, std::size_t size, std::uint8_t field[12]);
    // Writes the page being filled.
    void flush();

  private:
    std::uint32_t addRow(const std::uint8_t* row, std::size_t size);

    PageFile& file_;
    DataPage page_;
    std::uint32_t pageNumber_ = 0;
    std::vector<std::uint8_t> chunk_;
};

} // namespace varrowmere::jet
