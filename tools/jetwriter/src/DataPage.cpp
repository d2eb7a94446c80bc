/*
 * Fills one page in memory: rows are copied downward from the page's end while their two-byte
 * offsets grow upward after the 14-byte header. bytes() stamps the header with the owner, free
 * space and row count.
 */
#include "DataPage.h"

#include "ByteOrder.h"

#include <cstring>

namespace varrowmere::jet {

DataPage::DataPage(std::uint32_t owner) : owner_(owner) {}

bool DataPage::fits(std::size_t rowSize) const {
    // Needs room for one more offset slot as well as the row itself.
    return rows_ < kMaxRows && kHeaderSize + 2 * (rows_ + 1) + rowSize <= top_;
}

std::uint8_t DataPage::add(const std::uint8_t* row, std::size_t size) {
    top_ -= size;
    std::memcpy(page_.data() + top_, row, size);
    put16(page_.data() + kHeaderSize + 2 * rows_, std::uint16_t(top_));
    return std::uint8_t(rows_++);
}

const std::uint8_t* DataPage::bytes() {
    std::uint8_t* p = page_.data();
    p[0] = 0x01;
    p[1] = 0x01;
    put16(p + 2, std::uint16_t(top_ - kHeaderSize - 2 * rows_));
    put32(p + 4, owner_);
    put32(p + 8, 0);
    put16(p + 12, std::uint16_t(rows_));
    return p;
}

void DataPage::clear() {
    page_.fill(0);
    rows_ = 0;
    top_ = kPageSize;
}

} // namespace varrowmere::jet
