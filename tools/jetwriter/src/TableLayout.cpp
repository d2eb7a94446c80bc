/*
 * Computes a table's column layout and serializes its Jet 4 table definition, split across pages.
 * The constructor validates names, sizes and types, then gives each column a number, flags, and
 * either a fixed-area offset or a variable index; RowEncoder and definition both read these.
 * definition rebuilds the whole byte image on every call from the columns, the index definitions
 * and a TableState. definitionPages and definitionPage cut that image into a full first page and
 * continuation pages, each with an 8-byte head. setIndexes must come before pages are counted,
 * since it changes the stored definition length.
 */
#include "TableLayout.h"

#include "ByteOrder.h"
#include "PageFile.h"
#include "TextCodec.h"
#include "jetwriter/AccessWriter.h"

#include <set>

namespace varrowmere::jet {

namespace {

constexpr std::size_t kHeaderSize = 63; // Jet 4 definition header, before index entries
constexpr std::size_t kDescriptorSize = 25;
// Continuation pages give up their first 8 bytes to the head that definitionPage writes. On the
// first page, the definition's own first 8 bytes serve as that head.
constexpr std::size_t kContinuationHeader = 8;

struct TypeInfo {
    std::uint8_t code;
    int fixedLength; // -1: variable length
};

// Maps each type to its stored code and fixed size, with -1 marking variable types. Boolean has
// fixed length 0, so it takes no bytes in the fixed area.
TypeInfo typeInfo(ColumnType t) {
    switch (t) {
    case ColumnType::Boolean:
        return {0x01, 0};
    case ColumnType::Byte:
        return {0x02, 1};
    case ColumnType::Integer:
        return {0x03, 2};
    case ColumnType::Long:
        return {0x04, 4};
    case ColumnType::Currency:
        return {0x05, 8};
    case ColumnType::Single:
        return {0x06, 4};
    case ColumnType::Double:
        return {0x07, 8};
    case ColumnType::DateTime:
        return {0x08, 8};
    case ColumnType::Binary:
        return {0x09, -1};
    case ColumnType::Text:
        return {0x0A, -1};
    case ColumnType::Ole:
        return {0x0B, -1};
    case ColumnType::Memo:
        return {0x0C, -1};
    case ColumnType::Guid:
        return {0x0F, 16};
    case ColumnType::Decimal:
        return {0x10, 17};
    case ColumnType::DateTimeExtended:
        return {0x14, 42};
    case ColumnType::Complex:
        return {0x12, 4};
    }
    throw JetWriterError("unknown column type");
}

// Calculated fields are always variable length, whatever their result type; results of a
// fixed-size type are declared 39 bytes (the wrapper around the longest such value).
constexpr std::uint16_t kCalculatedFixedLength = 39;

// For the listed result types, the code is kept but the column becomes variable length. Any other
// type is rejected through fail.
template <typename Fail> TypeInfo calculatedTypeInfo(const Column& c, TypeInfo info, Fail fail) {
    switch (c.type) {
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Long:
    case ColumnType::Double:
    case ColumnType::Currency:
    case ColumnType::Decimal:
    case ColumnType::Boolean:
    case ColumnType::DateTime:
        return {info.code, -1};
    default:
        fail("a calculated field cannot have this result type");
    }
    return info;
}

// Uppercases only ASCII a to z. Duplicate detection therefore treats "ID" and "id" as one name but
// compares accented letters exactly.
std::u16string folded(const std::u16string& s) {
    std::u16string out = s;
    for (auto& c : out)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return out;
}

} // namespace

TableLayout::TableLayout(std::string tableName, const std::vector<Column>& columns)
    : tableName_(std::move(tableName)) {
    const auto fail = [&](const std::string& what) {
        throw JetWriterError("table \"" + tableName_ + "\": " + what);
    };
    if (tableName_.empty()) fail("empty table name");
    if (columns.empty() || columns.size() > 255)
        fail(std::to_string(columns.size()) + " columns (1 to 255 allowed)");
    std::set<std::u16string> names;
    for (const Column& c : columns) {
        const auto failColumn = [&](const std::string& what) {
            fail("column \"" + c.name + "\": " + what);
        };
        ColumnLayout l;
        l.column = c;
        l.name16 = TextCodec::toUtf16(c.name);
        // The 64-character limit counts UTF-16 units, so a character outside the Basic
        // Multilingual Plane counts as two.
        if (l.name16.empty() || l.name16.size() > 64)
            failColumn("name must have 1 to 64 characters");
        if (!names.insert(folded(l.name16)).second) failColumn("duplicate column name");
        TypeInfo info = typeInfo(c.type);
        if (c.calculated) info = calculatedTypeInfo(c, info, failColumn);
        // A nonzero rawTypeCode replaces only the code written to the descriptor. The choice
        // between fixed and variable still follows info.
        l.typeCode = c.rawTypeCode ? std::uint8_t(c.rawTypeCode) : info.code;
        // Columns are numbered from 0 in declaration order. The number serves both as the
        // descriptor's column number and as the column's bit in the null mask.
        l.number = std::uint16_t(columns_.size());
        l.flags = 0x02; // updatable
        if (c.type == ColumnType::Complex) l.flags |= 0x04; // as Access writes them
        if (c.autoNumber) {
            if (c.type != ColumnType::Long) failColumn("only Long Integer can be an AutoNumber");
            l.flags |= 0x04;
        }
        // Fixed columns are packed in declaration order. Long, Currency, Boolean and Integer get
        // offsets 0, 4, 12 and 12, because Boolean takes 0 bytes, which gives a fixedSize_ of 14.
        if (info.fixedLength >= 0) {
            l.fixed = true;
            l.flags |= 0x01;
            l.fixedOffset = std::uint16_t(fixedSize_);
            l.length = std::uint16_t(info.fixedLength);
            fixedSize_ += std::size_t(info.fixedLength);
        } else {
            l.varIndex = std::uint16_t(varCount_++);
            // A size of 0 means 255. A Text column's length counts bytes, two per character, so
            // Text of size 60 declares 120. Memo and OLE skip the size check and keep length 0.
            const int size = c.size == 0 ? 255 : c.size;
            if (c.type == ColumnType::Text || c.type == ColumnType::Binary) {
                if (size < 1 || size > 255) failColumn("size must be 1 to 255");
                l.maxChars = std::size_t(size);
                l.length = std::uint16_t(c.type == ColumnType::Text ? 2 * size : size);
            }
        }
        if (c.type == ColumnType::Decimal &&
            (c.precision < 1 || c.precision > 28 || c.scale < 0 || c.scale > c.precision))
            failColumn("precision must be 1 to 28 and scale 0 to precision");
        // Calculated columns get extended flags 0xC0. Results that are not text declare 39 bytes,
        // while Text keeps its size-based length.
        if (c.calculated) {
            l.extFlags = 0xC0;
            if (c.type != ColumnType::Text && c.type != ColumnType::Memo)
                l.length = kCalculatedFixedLength;
        }
        // A nonzero rawLength overrides every length set above, because it is applied last.
        if (c.rawLength) l.length = std::uint16_t(c.rawLength);
        columns_.push_back(std::move(l));
    }
    // Measured with a default state and measured again by setIndexes; definitionPages reads this
    // length.
    definitionLength_ = definition(TableState{}).size();
}

// The 63-byte head is written at fixed offsets, with the column count at both 41 and 45. Index
// counts follow, then 25-byte column descriptors, then names prefixed by their UTF-16 byte length,
// then index definitions and a 0xFFFF terminator.
std::vector<std::uint8_t> TableLayout::definition(const TableState& state) const {
    std::vector<std::uint8_t> d(kHeaderSize, 0);
    std::uint8_t* h = d.data();
    h[0] = 0x02;
    h[1] = 0x01;
    put32(h + 12, 1625);
    put32(h + 16, state.rowCount);
    put32(h + 20, state.nextAutoNumber);
    h[24] = 0x01;
    h[40] = state.system ? 0x53 : 0x4E;
    put16(h + 41, std::uint16_t(columns_.size()));
    put16(h + 43, std::uint16_t(varCount_));
    put16(h + 45, std::uint16_t(columns_.size()));
    put32(h + 47, std::uint32_t(indexes_.logicalCount()));
    put32(h + 51, std::uint32_t(indexes_.realCount()));
    put32(h + 55, state.ownedMapRef);
    put32(h + 59, state.freeMapRef);
    indexes_.appendCounts(d, state.rowCount);
    for (const ColumnLayout& c : columns_) {
        std::uint8_t desc[kDescriptorSize] = {};
        desc[0] = c.typeCode;
        put16(desc + 5, c.number);
        put16(desc + 7, c.varIndex);
        put16(desc + 9, c.number);
        // Bytes 11 to 14 depend on the type: the complexId, the precision and scale, or the sort
        // value for Text and Memo. Other types leave them zero.
        if (c.column.type == ColumnType::Complex) {
            put32(desc + 11, std::uint32_t(c.column.complexId));
        } else if (c.column.type == ColumnType::Decimal) {
            desc[11] = std::uint8_t(c.column.precision);
            desc[12] = std::uint8_t(c.column.scale);
        } else if (c.column.type == ColumnType::Text || c.column.type == ColumnType::Memo) {
            put32(desc + 11, 0x0409); // General sort order
        }
        desc[15] = c.flags;
        desc[16] = c.extFlags;
        put16(desc + 21, c.fixedOffset);
        put16(desc + 23, c.length);
        d.insert(d.end(), desc, desc + kDescriptorSize);
    }
    for (const ColumnLayout& c : columns_) {
        append16(d, std::uint16_t(2 * c.name16.size()));
        TextCodec::appendUtf16(c.name16, d);
    }
    indexes_.appendDefinitions(d, state.indexPages);
    d.push_back(0xFF);
    d.push_back(0xFF);
    // The total length less 8 is written at offset 8 once everything is appended, so a 300-byte
    // definition records 292.
    put32(d.data() + 8, std::uint32_t(d.size() - kContinuationHeader));
    return d;
}

void TableLayout::setIndexes(IndexDefinitions indexes) {
    indexes_ = std::move(indexes);
    definitionLength_ = definition(TableState{}).size();
}

// With P = kPageSize, the first page holds P bytes and each later one P − 8. A definition of 2P
// bytes therefore needs 1 + ceil(P / (P − 8)) = 3 pages.
std::size_t TableLayout::definitionPages() const {
    if (definitionLength_ <= std::size_t(kPageSize)) return 1;
    const std::size_t rest = definitionLength_ - kPageSize;
    const std::size_t perPage = kPageSize - kContinuationHeader;
    return 1 + (rest + perPage - 1) / perPage;
}

// Rebuilds the full definition and cuts out page index's slice, so index must be below
// definitionPages(). Page 0 takes bytes 0 to P−1; page k starts at P + (k−1)(P−8) and is placed
// after the head. Bytes 2 and 3 get the unused space, and bytes 4 to 7 the next page's number from
// pages, or 0 on the last page.
std::vector<std::uint8_t>
TableLayout::definitionPage(std::size_t index, const TableState& state,
                            const std::vector<std::uint32_t>& pages) const {
    const std::vector<std::uint8_t> d = definition(state);
    std::vector<std::uint8_t> page(kPageSize, 0);
    std::size_t from, room, at;
    if (index == 0) {
        from = 0;
        room = kPageSize;
        at = 0;
    } else {
        from = kPageSize + (index - 1) * (kPageSize - kContinuationHeader);
        room = kPageSize - kContinuationHeader;
        at = kContinuationHeader;
    }
    const std::size_t n = std::min(room, d.size() - from);
    std::copy(d.begin() + std::ptrdiff_t(from), d.begin() + std::ptrdiff_t(from + n),
              page.begin() + std::ptrdiff_t(at));
    page[0] = 0x02;
    page[1] = 0x01;
    put16(page.data() + 2, std::uint16_t(kPageSize - at - n));
    put32(page.data() + 4, index + 1 < pages.size() ? pages[index + 1] : 0);
    return page;
}

} // namespace varrowmere::jet
