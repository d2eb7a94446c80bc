#include "TableDefinition.h"

#include "ByteCursor.h"
#include "JetText.h"
#include "TableDefinitionBytes.h"

#include <algorithm>

namespace varrowmere {

namespace {

// Far more real indexes than a table can have (Access allows 32); more is damage.
constexpr uint32_t MostRealIndexes = 1000;
constexpr size_t Jet4ExtendedFlagsAt = 16;
constexpr size_t Jet4ComplexIdAt = 11;

ColumnDefinition readDescriptor(const ByteCursor& d, size_t at, const JetFormat& f) {
    ColumnDefinition c;
    c.type = d.u8(at);
    // Jet 3 keeps the column number in one byte, Jet 4 in two.
    c.number = f.jet3 ? d.u8(at + f.columnNumberAt) : d.u16(at + f.columnNumberAt);
    c.variableIndex = d.u16(at + f.variableIndexAt);
    if (c.type == JetType::Decimal) {
        c.precision = d.u8(at + f.precisionAt);
        c.scale = d.u8(at + f.scaleAt);
    }
    c.flags = d.u8(at + f.flagsAt);
    c.fixedOffset = d.u16(at + f.fixedOffsetAt);
    c.length = c.type == JetType::Boolean ? 0 : d.u16(at + f.lengthAt);
    if (!f.jet3) {
        c.extendedFlags = d.u8(at + Jet4ExtendedFlagsAt);
        c.complexId = d.u32(at + Jet4ComplexIdAt);
    }
    return c;
}

} // namespace

TableDefinition readTableDefinition(const JetFile& file, uint32_t page) {
    TableDefinition table;
    table.page = page;
    table.bytes = readTableDefinitionBytes(file, page);
    const JetFormat& f = file.format();
    try {
        ByteCursor d(table.bytes, "the table definition");
        table.rowCount = d.u32(f.rowsAt);
        table.usageMap = d.u32(f.usageMapAt);
        const unsigned columns = d.u16(f.columnsAt);
        const uint32_t realIndexes = d.u32(f.realIndexesAt);
        if (realIndexes > MostRealIndexes)
            throw TableDefinitionError("the table definition names " + std::to_string(realIndexes) +
                                       " indexes");
        const size_t start = f.columnsStart + size_t(realIndexes) * f.realIndexEntry;
        table.columns.reserve(columns);
        for (unsigned i = 0; i < columns; ++i)
            table.columns.push_back(readDescriptor(d, start + size_t(i) * f.columnEntry, f));
        // The names follow the descriptors, in the same order: a length (one byte in Jet 3,
        // two after), then the name in the file's code page (Jet 3) or UTF-16.
        d.seek(start + size_t(columns) * f.columnEntry);
        for (ColumnDefinition& c : table.columns) {
            const size_t length = f.jet3 ? d.nextU8() : d.nextU16();
            const auto name = d.nextBytes(length);
            if (f.jet3)
                decodeJet3Text(name.data(), name.size(), file.codePage(), c.name);
            else
                decodeJet4Text(name.data(), name.size(), c.name);
        }
    } catch (const TruncatedBytes& e) {
        throw TableDefinitionError(e.what());
    }
    std::stable_sort(
        table.columns.begin(), table.columns.end(),
        [](const ColumnDefinition& a, const ColumnDefinition& b) { return a.number < b.number; });
    return table;
}

} // namespace varrowmere
