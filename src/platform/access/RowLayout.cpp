/*
 * Splits a row into one FieldSpan per column. The constructor notes whether any column has
 * variable length. crack reads the column count from the row's start and reads the null mask and
 * the variable offsets from its end. spans_ and variableOffsets_ are reused, so each crack
 * overwrites the previous spans.
 */
#include "RowLayout.h"

#include "ByteCursor.h"

namespace varrowmere {

RowLayout::RowLayout(std::vector<ColumnPlace> columns, bool jet3)
    : columns_(std::move(columns)), jet3_(jet3), spans_(columns_.size()) {
    for (const auto& c : columns_)
        hasVariable_ = hasVariable_ || !c.fixed;
}

// Row layout, from the end: null mask, variable-column count, the offsets of the variable
// columns (last first, one more than the count: the end of the data). Jet 3 stores one byte per
// offset and, for rows longer than 256 bytes, a table of "jump" entries naming the columns
// where another 256 is added.
bool RowLayout::readVariableOffsets(const uint8_t* row, size_t length, unsigned maskBytes,
                                    unsigned variableCount) {
    variableOffsets_.assign(variableCount + 1, 0);
    const size_t last = length - 1;
    if (!jet3_) {
        // Offset i lies 3 + 2i bytes below the mask, two bytes each.
        const size_t need = size_t(maskBytes) + 2 + 2 * (size_t(variableCount) + 1) + 2;
        if (need > length) return false;
        for (unsigned i = 0; i <= variableCount; ++i)
            variableOffsets_[i] = le16(row + last - maskBytes - 3 - 2 * i);
    } else {
        unsigned jumps = static_cast<unsigned>((length - 1) / 256);
        if (size_t(maskBytes) + jumps + 1 > last) return false;
        const size_t firstOffset = last - maskBytes - jumps - 1;
        if (firstOffset < variableCount) return false;
        // One jump is dropped when the offsets do not reach past the jumps' 256-byte steps.
        // Example: a row of 513 bytes with one mask byte and two variable columns starts with 2
        // jumps and firstOffset 508; 506/256 = 1, so one jump remains.
        if ((firstOffset - variableCount) / 256 < jumps) --jumps;
        unsigned used = 0;
        for (unsigned i = 0; i <= variableCount; ++i) {
            // Every jump byte equal to i adds another 256 to offset i and to all later offsets.
            while (used < jumps && row[last - maskBytes - used - 1] == i)
                ++used;
            variableOffsets_[i] = row[firstOffset - i] + 256u * used;
        }
    }
    for (unsigned i = 0; i <= variableCount; ++i)
        if (variableOffsets_[i] > length) return false;
    return true;
}

bool RowLayout::crack(const uint8_t* row, size_t length) {
    const unsigned countBytes = jet3_ ? 1 : 2;
    if (length < countBytes + 1) return false;
    const unsigned rowColumns = jet3_ ? row[0] : le16(row);
    const unsigned maskBytes = (rowColumns + 7) / 8;
    // The mask and the count must leave at least one byte of row data.
    if (size_t(maskBytes) + countBytes >= length) return false;
    const uint8_t* mask = row + length - maskBytes;

    unsigned variableCount = 0;
    if (hasVariable_) {
        // The variable-column count sits just before the mask.
        const size_t countAt = length - maskBytes - (jet3_ ? 1 : 2);
        variableCount = jet3_ ? row[countAt] : le16(row + countAt);
        if (variableCount > rowColumns) return false;
        if (!readVariableOffsets(row, length, maskBytes, variableCount)) return false;
    }
    const unsigned fixedCount = rowColumns - variableCount;

    unsigned fixedSeen = 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const ColumnPlace& c = columns_[i];
        FieldSpan& s = spans_[i];
        const unsigned byte = c.columnNumber / 8;
        // A column whose bit lies past this row's mask reads as Null.
        s.maskBit = byte < maskBytes && (mask[byte] >> (c.columnNumber % 8) & 1);
        s.present = false;
        s.offset = s.length = 0;
        if (c.fixed) {
            // Rows written before a fixed column was added hold fewer fixed columns.
            if (fixedSeen < fixedCount) {
                ++fixedSeen;
                const size_t start = size_t(countBytes) + c.fixedOffset;
                // A fixed column running past the row's end fails the row, unless the column is
                // ignored; an ignored column is then left absent and Null.
                if (start + c.size > length) {
                    if (!c.ignored) return false;
                    s.maskBit = false;
                    continue;
                }
                s.present = true;
                s.offset = static_cast<uint32_t>(start);
                s.length = c.size;
            }
        } else if (c.variableIndex < variableCount) {
            const uint32_t start = variableOffsets_[c.variableIndex];
            const uint32_t end = variableOffsets_[c.variableIndex + 1];
            if (end < start) return false;
            s.present = true;
            s.offset = start;
            s.length = end - start;
        }
        // An absent column always reports Null, whatever its mask bit says.
        if (!s.present) s.maskBit = false;
    }
    return true;
}

} // namespace varrowmere
