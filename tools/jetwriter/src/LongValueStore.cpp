/*
 * Packs long values into rows on LVAL data pages and fills in the 12-byte field that a table row
 * stores for each value. store chooses between one row and a chain of rows. addRow places rows on
 * the current page and starts a new page when a row does not fit, and flush writes that page. The
 * last page reaches the file only through flush.
 */
#include "LongValueStore.h"

#include "ByteOrder.h"
#include "jetwriter/AccessWriter.h"

#include <cstring>

namespace varrowmere::jet {

namespace {
constexpr std::uint32_t kLvalTag = 0x4C41564C; // "LVAL"
constexpr std::size_t kMaxLength = 0x00FFFFFF;
} // namespace

LongValueStore::LongValueStore(PageFile& file) : file_(file), page_(kLvalTag) {}

std::uint32_t LongValueStore::addRow(const std::uint8_t* row, std::size_t size) {
    // A new page is started when none is open or the row does not fit; the old page is written
    // first.
    if (page_.empty() || !page_.fits(size)) {
        flush();
        pageNumber_ = file_.allocate();
    }
    const std::uint8_t index = page_.add(row, size);
    // Row pointer: the page number in the upper bits and the row index in the low byte;
    // PageFile::allocate keeps page numbers below 2^24.
    return pageNumber_ << 8 | index;
}

void LongValueStore::flush() {
    if (page_.empty()) return;
    file_.write(pageNumber_, page_.bytes());
    page_.clear();
}

void LongValueStore::store(const std::uint8_t* data, std::size_t size, std::uint8_t field[12]) {
    // The length must fit in 24 bits so that the kind bits above it stay clear.
    if (size > kMaxLength)
        throw JetWriterError("long value of " + std::to_string(size) + " bytes (at most " +
                             std::to_string(kMaxLength) + ")");
    std::memset(field, 0, 12);
    if (size <= kSingleRowMax) {
        put32(field, std::uint32_t(size) | 0x40000000u);
        put32(field + 4, addRow(data, size));
        return;
    }
    // Chained rows: each names the next; writing the last chunk first makes every link known.
    const std::size_t chunks = (size + kChunkSize - 1) / kChunkSize;
    std::uint32_t next = 0;
    for (std::size_t i = chunks; i-- > 0;) {
        const std::size_t from = i * kChunkSize;
        const std::size_t n = std::min(kChunkSize, size - from);
        // A 4-byte link plus the data, so a full chunk is 4076 bytes, kSingleRowMax.
        chunk_.resize(4 + n);
        put32(chunk_.data(), next);
        std::memcpy(chunk_.data() + 4, data + from, n);
        next = addRow(chunk_.data(), chunk_.size());
    }
    put32(field, std::uint32_t(size));
    put32(field + 4, next);
}

} // namespace varrowmere::jet
