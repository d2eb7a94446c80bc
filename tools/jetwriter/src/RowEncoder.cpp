/*
 * Turns one row of cells into stored row bytes, reusing its buffers across calls. encode writes
 * the fixed area and null mask directly and builds each variable column's field in variable_. Memo
 * and OLE data go either inline behind a flagged 12-byte head or to the LongValueStore. assemble
 * then lays all parts out in row_. When the row is too long, short inline long values are moved
 * out one at a time, reassembling after each, until it fits kMaxRowSize. The returned reference is
 * row_, which the next encode overwrites.
 */
#include "RowEncoder.h"

#include "ByteOrder.h"
#include "ValueEncoder.h"
#include "jetwriter/AccessWriter.h"

#include <cstring>

namespace varrowmere::jet {

namespace {
bool isLongValue(ColumnType t) {
    return t == ColumnType::Memo || t == ColumnType::Ole;
}
} // namespace

RowEncoder::RowEncoder(const TableLayout& layout, LongValueStore& longValues)
    : layout_(layout), longValues_(longValues), fixed_(layout.fixedSize()),
      mask_(layout.nullMaskSize()), variable_(layout.varCount()) {}

const std::vector<std::uint8_t>& RowEncoder::encode(const std::vector<Cell>& cells,
                                                    std::uint32_t& nextAutoNumber) {
    const auto& columns = layout_.columns();
    if (cells.size() != columns.size())
        throw JetWriterError(std::to_string(cells.size()) + " cells for " +
                             std::to_string(columns.size()) + " columns");
    // The fixed area and mask are zeroed on every call because the buffers are reused. Each
    // variable field is cleared per column further down.
    std::fill(fixed_.begin(), fixed_.end(), 0);
    std::fill(mask_.begin(), mask_.end(), 0);
    std::vector<std::size_t> pendingInline; // variable columns holding inline long values
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnLayout& l = columns[i];
        const Cell& cell = cells[i];
        bool present = !cell.isNull();
        // A non-calculated Boolean lives only in the null mask. True sets its bit; false or null
        // leaves it clear, and no fixed bytes are written.
        if (l.column.type == ColumnType::Boolean && !l.column.calculated) {
            present = present && ValueEncoder::booleanValue(l, cell);
        } else if (l.column.autoNumber) {
            const std::int32_t v =
                cell.isNull() ? std::int32_t(nextAutoNumber++) : ValueEncoder::longValue(l, cell);
            if (!cell.isNull() && v >= std::int32_t(nextAutoNumber)) nextAutoNumber = v + 1;
            put32(fixed_.data() + l.fixedOffset, std::uint32_t(v));
            present = true;
        } else if (present && l.fixed) {
            ValueEncoder::encodeFixed(l, cell, fixed_.data() + l.fixedOffset);
        }
        if (!l.fixed) {
            auto& field = variable_[l.varIndex];
            field.clear();
            if (present) {
                // Memo and OLE data are first encoded into scratch_ so their size is known before
                // choosing inline or stored. Other variable types are encoded straight into their
                // field.
                auto& target = isLongValue(l.column.type) ? scratch_ : field;
                if (l.column.calculated)
                    ValueEncoder::encodeCalculated(l, cell, target);
                else
                    ValueEncoder::encodeVariable(l, cell, target);
                if (isLongValue(l.column.type)) {
                    // The field starts as 12 zero bytes. Inline data sets the top bit over its
                    // length in the first word, so 40 bytes are written as 0x80000028, and the
                    // data follows the head. Longer data has its head filled in by the store.
                    field.assign(12, 0);
                    if (scratch_.size() <= kInlineMax) {
                        put32(field.data(), std::uint32_t(scratch_.size()) | 0x80000000u);
                        field.insert(field.end(), scratch_.begin(), scratch_.end());
                        pendingInline.push_back(l.varIndex);
                    } else {
                        longValues_.store(scratch_.data(), scratch_.size(), field.data());
                    }
                }
            }
        }
        // The bit is chosen by column number, so column 10 sets bit 2 of mask byte 1.
        if (present) mask_[l.number / 8] |= std::uint8_t(1u << (l.number % 8));
    }
    std::size_t size = assemble();
    // A row too long with its short memos inline moves them to long-value rows.
    for (std::size_t k = 0; size > kMaxRowSize && k < pendingInline.size(); ++k) {
        auto& field = variable_[pendingInline[k]];
        scratch_.assign(field.begin() + 12, field.end());
        field.assign(12, 0);
        longValues_.store(scratch_.data(), scratch_.size(), field.data());
        size = assemble();
    }
    if (size > kMaxRowSize)
        throw JetWriterError("row of " + std::to_string(size) + " bytes exceeds " +
                             std::to_string(kMaxRowSize));
    return row_;
}

// Layout: the 16-bit column count, the fixed area, the variable fields in index order, the
// end-of-data offset, the field offsets in reverse, the variable count, then the null mask. Two
// fields of 3 and 5 bytes after an 8-byte fixed area start at 10 and 13 and end at 18, so the
// trailer reads 18, 13, 10, 2. A table without variable columns gets no trailer.
std::size_t RowEncoder::assemble() {
    const auto& columns = layout_.columns();
    row_.clear();
    append16(row_, std::uint16_t(columns.size()));
    row_.insert(row_.end(), fixed_.begin(), fixed_.end());
    if (layout_.varCount() > 0) {
        std::vector<std::uint16_t> offsets(variable_.size());
        for (std::size_t v = 0; v < variable_.size(); ++v) {
            offsets[v] = std::uint16_t(row_.size());
            row_.insert(row_.end(), variable_[v].begin(), variable_[v].end());
        }
        append16(row_, std::uint16_t(row_.size())); // end of data
        for (std::size_t v = variable_.size(); v-- > 0;)
            append16(row_, offsets[v]);
        append16(row_, std::uint16_t(variable_.size()));
    }
    row_.insert(row_.end(), mask_.begin(), mask_.end());
    return row_.size();
}

} // namespace varrowmere::jet
