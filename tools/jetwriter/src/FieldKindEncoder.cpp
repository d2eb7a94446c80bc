// The stored forms of the kinds of field added by Access 2010 and 2019: calculated fields and
// Date/Time Extended.
#include "ByteOrder.h"
#include "ValueEncoder.h"
#include "jetwriter/AccessWriter.h"

#include <algorithm>
#include <cstdio>

namespace varrowmere::jet {

namespace {

constexpr std::size_t kCalculatedHeader = 16; // then the 4-byte length, then the value
constexpr std::size_t kCalculatedPadding = 3;

std::size_t fixedSizeOf(ColumnType t) {
    switch (t) {
    case ColumnType::Long:
        return 4;
    case ColumnType::Double:
    case ColumnType::Currency:
    case ColumnType::DateTime:
        return 8;
    case ColumnType::Decimal:
        return 17;
    default:
        return 0;
    }
}

// A calculated Decimal keeps its result as an OLE Automation DECIMAL: 2 reserved bytes, the
// scale, the sign (0x80 negative), then the high 32 bits and the low 64 bits of the unscaled
// value, little-endian. `stored` is the 17-byte form of a Decimal field (sign, then four
// little-endian words, the most significant first).
std::vector<std::uint8_t> calculatedDecimal(const std::vector<std::uint8_t>& stored, int scale) {
    std::vector<std::uint8_t> out(16, 0);
    out[2] = std::uint8_t(scale);
    out[3] = stored[0] & 0x80;
    const std::uint8_t* words = stored.data() + 1;
    std::copy(words + 4, words + 8, out.begin() + 4);   // bits 64..95
    std::copy(words + 12, words + 16, out.begin() + 8); // bits 0..31
    std::copy(words + 8, words + 12, out.begin() + 12); // bits 32..63
    return out;
}

} // namespace

void ValueEncoder::encodeCalculated(const ColumnLayout& l, const Cell& c,
                                    std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> value;
    if (l.column.type == ColumnType::Boolean) {
        value.push_back(booleanValue(l, c) ? 0xFF : 0x00);
    } else if (l.column.type == ColumnType::Text || l.column.type == ColumnType::Memo) {
        encodeVariable(l, c, value);
    } else {
        value.assign(fixedSizeOf(l.column.type), 0);
        if (value.empty())
            throw JetWriterError("column \"" + l.column.name + "\": not a calculated result type");
        encodeFixed(l, c, value.data());
        if (l.column.type == ColumnType::Decimal) value = calculatedDecimal(value, l.column.scale);
    }
    out.assign(kCalculatedHeader + 4, 0);
    put32(out.data() + kCalculatedHeader, std::uint32_t(value.size()));
    out.insert(out.end(), value.begin(), value.end());
    out.insert(out.end(), kCalculatedPadding, 0);
}

void ValueEncoder::encodeExtendedDateTime(const ColumnLayout& l, const Cell& c,
                                          std::uint8_t* out) {
    const auto* v = std::get_if<ExtendedDateTimeValue>(&c.value());
    if (!v) throw JetWriterError("column \"" + l.column.name + "\": expects an extended date/time");
    // 19 digits of days, ':', 12 digits of seconds, 7 digits of ticks, ":7", NUL: 42 bytes.
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%019lld:%012lld%07d:7",
                                static_cast<long long>(v->days),
                                static_cast<long long>(v->seconds), int(v->ticks));
    if (n != 41) throw JetWriterError("column \"" + l.column.name + "\": extended date/time out of range");
    for (int i = 0; i < 41; ++i)
        out[i] = std::uint8_t(text[i]);
    out[41] = 0;
}

} // namespace varrowmere::jet
