#include "LongValueReader.h"

#include <unordered_set>

namespace varrowmere {

namespace {
constexpr size_t ReferenceSize = 12;
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

bool LongValueReader::readRow(uint32_t pageRow, std::string& chunk) {
    void* page = nullptr;
    int start = 0;
    size_t length = 0;
    // mdb_find_pg_row reads into the handle's second page buffer and checks the row's bounds.
    if (mdb_find_pg_row(mdb_, static_cast<int>(pageRow), &page, &start, &length) != 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(page);
    if (bytes[0] != MDB_PAGE_DATA) return false;
    chunk.assign(reinterpret_cast<const char*>(bytes) + start, length);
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
