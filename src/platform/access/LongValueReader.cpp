/*
 * Follows a long-value reference from a row to its bytes: read decodes the reference, and readRow
 * fetches one row through loadPage, which keeps the last data page so values on the same page
 * avoid rereading it.
 */
#include "LongValueReader.h"

#include "ByteCursor.h"

#include <unordered_set>

namespace varrowmere {

namespace {
constexpr size_t ReferenceSize = 12;
} // namespace

bool LongValueReader::loadPage(uint32_t page) {
    if (pageLoaded_ && pageNumber_ == page) return true;
    // Cleared before reading, so a failed read never leaves the old page marked as cached.
    pageLoaded_ = false;
    if (page == 0 || !file_.readPage(page, page_) || page_[0] != DataPageKind) return false;
    pageNumber_ = page;
    pageLoaded_ = true;
    return true;
}

bool LongValueReader::readRow(uint32_t pageRow, std::string& chunk) {
    if (!loadPage(pageRow >> 8)) return false;
    const auto place = file_.rowOnPage(page_, pageRow & 0xFF, true);
    if (!place) return false;
    chunk.assign(reinterpret_cast<const char*>(page_.data()) + place->start,
                 place->end - place->start);
    return true;
}

bool LongValueReader::read(const uint8_t* field, size_t length, std::string& out) {
    out.clear();
    if (length == 0) return true;
    if (length < ReferenceSize) return false;
    const uint32_t head = le32(field);
    // Example: a head of 0x40000123 is kind 0x40 with a length of 0x123, 291 bytes.
    const uint32_t total = head & 0x00FFFFFF;
    const uint32_t kind = head >> 24;
    if (kind == 0x80) {
        out.assign(reinterpret_cast<const char*>(field) + ReferenceSize, length - ReferenceSize);
        return true;
    }
    uint32_t next = le32(field + 4);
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
        next = le32(reinterpret_cast<const uint8_t*>(chunk_.data()));
        // Each append is cut to what total still needs, so the value never exceeds total; a chain
        // ending early returns what it gathered.
        out.append(chunk_, 4, std::min<size_t>(chunk_.size() - 4, total - out.size()));
    }
    return true;
}

} // namespace varrowmere
