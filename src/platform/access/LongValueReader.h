#pragma once
// Reads Memo and OLE values of any length. The row holds a 12-byte reference: the length with
// a kind in its top byte, then where the data lives: inline after the reference, in one row of
// a long-value page, or in a chain of such rows.

#include "JetFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere {

class LongValueReader {
  public:
    explicit LongValueReader(const JetFile& file) : file_(file) {}

    // Replaces `out` with the value's bytes. False when the reference or a page it leads to is
    // damaged.
    bool read(const uint8_t* field, size_t length, std::string& out);

  private:
    // Copies row `pageRow` (page << 8 | row) of a data page into `chunk`.
    bool readRow(uint32_t pageRow, std::string& chunk);
    // Makes `page` the cached page; false when it cannot be read or is no data page.
    bool loadPage(uint32_t page);

    const JetFile& file_;
    std::string chunk_;
    // The long-value page read last. The memos of neighbouring rows mostly share a page, and the
    // file does not change while it is read, so that page is kept instead of read again for
    // every value.
    std::vector<uint8_t> page_;
    uint32_t pageNumber_ = 0;
    bool pageLoaded_ = false;
};

} // namespace varrowmere
