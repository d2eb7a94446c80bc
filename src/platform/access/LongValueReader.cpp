#include "LongValueReader.h"

#include <unordered_set>

namespace varrowmere {

namespace {
constexpr size_t ReferenceSize = 12;
// Row offsets carry flags in their top bits (deleted, moved); the rest is the position.
constexpr uint16_t OffsetMask = 0x1FFF;
uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

bool LongValueReader::loadPage(uint32_t page) {
    if (pageLoaded_ && pageNumber_ == page) return true;
    pageLoaded_ = false;
    const size_t size = mdb_->fmt->pg_size;
    // The handle's second page buffer, so the current page of a row walk stays where it is.
    if (page == 0 || mdb_read_alt_pg(mdb_, page) != static_cast<ssize_t>(size)) return false;
    const auto* bytes = reinterpret_cast<const char*>(mdb_->alt_pg_buf);
    if (bytes[0] != MDB_PAGE_DATA) return false;
    page_.assign(bytes, size);
    pageNumber_ = page;
    pageLoaded_ = true;
    return true;
}

bool LongValueReader::readRow(uint32_t pageRow, std::string& chunk) {
    if (!loadPage(pageRow >> 8)) return false;
    // The page's row offsets follow its row count; rows are packed from the end of the page
    // downwards, so a row ends where the one before it starts (row 0 at the page's end).
    const auto* bytes = reinterpret_cast<const uint8_t*>(page_.data());
    const size_t size = page_.size();
    const size_t countAt = static_cast<size_t>(mdb_->fmt->row_count_offset);
    const unsigned row = pageRow & 0xFF;
    if (countAt + 2 > size || row >= u16(bytes + countAt)) return false;
    const size_t offsetAt = countAt + 2 + size_t(row) * 2;
    if (offsetAt + 2 > size) return false;
    const size_t start = u16(bytes + offsetAt) & OffsetMask;
    const size_t end = row == 0 ? size : u16(bytes + offsetAt - 2) & OffsetMask;
    if (start > end || end > size) return false;
    chunk.assign(page_, start, end - start);
    return true;
}

bool LongValueReader::read(const uint8_t* field, size_t length, std::string& out) {
    out.clear();
    if (length == 0) return true;
    if (length < ReferenceSize) return false;
    const uint32_t head = u32(field);
    const uint32_t total = head & 0x00FFFFFF;
    const uint32_t kind = head >> 24;
    if (kind == 0x80) {
        out.assign(reinterpret_cast<const char*>(field) + ReferenceSize, length - ReferenceSize);
        return true;
    }
    uint32_t next = u32(field + 4);
    if (kind == 0x40) {
        if (!readRow(next, chunk_)) return false;
        out.assign(chunk_, 0, std::min<size_t>(chunk_.size(), total));
        return true;
    }
    if (kind != 0) return false;
    // A chain: each row starts with the reference of the next one, 0 after the last.
    out.reserve(total);
    std::unordered_set<uint32_t> seen;
    while (next != 0 && out.size() < total) {
        if (!seen.insert(next).second) return false; // a loop in a damaged chain
        if (!readRow(next, chunk_) || chunk_.size() < 4) return false;
        next = u32(reinterpret_cast<const uint8_t*>(chunk_.data()));
        out.append(chunk_, 4, std::min<size_t>(chunk_.size() - 4, total - out.size()));
    }
    return true;
}

} // namespace varrowmere
