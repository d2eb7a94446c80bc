/*
 * Finds rows on data pages through the table of 2-byte offsets that follows the row count, at the
 * position the file's format gives.
 */
#include "JetFile.h"

#include "ByteCursor.h"

namespace varrowmere {

size_t JetFile::rowCountOf(std::span<const uint8_t> page) const {
    const size_t at = format().rowCountAt;
    // A page too short to hold the count reads as having no rows.
    return at + 2 <= page.size() ? le16(page.data() + at) : 0;
}

std::optional<RowPlace> JetFile::rowOnPage(std::span<const uint8_t> page, unsigned row,
                                           bool emptyAllowed) const {
    const size_t countAt = format().rowCountAt;
    const size_t size = page.size();
    if (countAt + 2 > size) return std::nullopt;
    const size_t rows = le16(page.data() + countAt);
    const size_t offsetsEnd = countAt + 2 + 2 * rows;
    if (row >= rows || offsetsEnd > size) return std::nullopt;
    const unsigned raw = le16(page.data() + countAt + 2 + 2 * row);
    const size_t start = raw & RowOffsetMask;
    // Rows fill the page from its end downward, so row n ends where row n-1 starts, with flag bits
    // masked off; the deleted flag is not checked here.
    const size_t end = row == 0 ? size : le16(page.data() + countAt + 2 * row) & RowOffsetMask;
    if (start < offsetsEnd || start > end || (start == end && !emptyAllowed) || end > size)
        return std::nullopt;
    return RowPlace{start, end, (raw & RowMoved) != 0};
}

std::optional<std::span<const uint8_t>> JetFile::readRow(uint32_t pageRow,
                                                         std::vector<uint8_t>& page) const {
    // The top 24 bits name the page and the low 8 bits the row, so 0x1203 is row 3 of page 0x12.
    // Page 0 is refused outright.
    const uint32_t number = pageRow >> 8;
    if (number == 0 || !readPage(number, page) || page[0] != DataPageKind) return std::nullopt;
    const auto place = rowOnPage(page, pageRow & 0xFF, true);
    if (!place) return std::nullopt;
    return std::span<const uint8_t>(page).subspan(place->start, place->end - place->start);
}

} // namespace varrowmere
