// Converts one cell to the bytes Jet stores for its column's type.
#pragma once

#include "TableLayout.h"
#include "jetwriter/Cell.h"

#include <cstdint>
#include <vector>

namespace varrowmere::jet {

class ValueEncoder {
  public:
    // Fixed-length types: writes layout.length bytes at out. Boolean writes nothing.
    static void encodeFixed(const ColumnLayout& layout, const Cell& cell, std::uint8_t* out);
    // Variable-length types: the stored bytes (text possibly compressed; memo and OLE data
    // before it is placed inline or in long-value rows).
    static void encodeVariable(const ColumnLayout& layout, const Cell& cell,
                               std::vector<std::uint8_t>& out);
    // Calculated fields: the result encoded as its type's value, inside Access's wrapper
    // (16-byte header, 4-byte length, the value, 3 bytes of padding).
    static void encodeCalculated(const ColumnLayout& layout, const Cell& cell,
                                 std::vector<std::uint8_t>& out);
    // Date/Time Extended: 42 bytes of ASCII.
    static void encodeExtendedDateTime(const ColumnLayout& layout, const Cell& cell,
                                       std::uint8_t* out);
    // Boolean columns: the value is the null-mask bit.
    static bool booleanValue(const ColumnLayout& layout, const Cell& cell);
    // Long Integer value, range checked.
    static std::int32_t longValue(const ColumnLayout& layout, const Cell& cell);
};

} // namespace varrowmere::jet
