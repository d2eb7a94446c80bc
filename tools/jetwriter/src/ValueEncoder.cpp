/*
 * Checks that a Cell holds the variant its column type expects and converts it into the stored
 * bytes. Fixed-length values are written straight into the caller's row buffer, while
 * variable-length ones replace the contents of a byte vector. Every check goes through fail(), so
 * each error message names the column. Helpers in the anonymous namespace range-check integers and
 * parse GUID and decimal text before writing.
 */
#include "ValueEncoder.h"

#include "ByteOrder.h"
#include "TextCodec.h"
#include "jetwriter/AccessWriter.h"

#include <cmath>

namespace varrowmere::jet {

namespace {

[[noreturn]] void fail(const ColumnLayout& l, const std::string& what) {
    throw JetWriterError("column \"" + l.column.name + "\": " + what);
}

// Returns a reference into the cell's variant, so it is valid only while the cell lives. Any other
// alternative fails with "expects <kind>".
template <typename T> const T& expect(const ColumnLayout& l, const Cell& c, const char* kind) {
    const T* v = std::get_if<T>(&c.value());
    if (!v) fail(l, std::string("expects ") + kind);
    return *v;
}

std::int64_t integerIn(const ColumnLayout& l, const Cell& c, std::int64_t lo, std::int64_t hi) {
    const std::int64_t v = expect<std::int64_t>(l, c, "an integer");
    if (v < lo || v > hi)
        fail(l,
             std::to_string(v) + " out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// Single and Double columns also accept integers, converted to double; any other alternative must
// be a double.
double realValue(const ColumnLayout& l, const Cell& c) {
    if (auto i = std::get_if<std::int64_t>(&c.value())) return double(*i);
    return expect<double>(l, c, "a number");
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void encodeGuid(const ColumnLayout& l, const std::string& text, std::uint8_t* out) {
    std::string hex;
    std::string s = text;
    // Braces are optional. After stripping, dashes must sit at 8, 13, 18 and 23, so each group has
    // an even digit count and hex pairs never straddle a dash.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        fail(l, "malformed GUID \"" + text + "\"");
    std::uint8_t b[16];
    std::size_t k = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '-') continue;
        // Reads two hex digits per step; the extra ++i skips the second one.
        const int hi = hexDigit(s[i]), lo = i + 1 < s.size() ? hexDigit(s[i + 1]) : -1;
        if (hi < 0 || lo < 0) fail(l, "malformed GUID \"" + text + "\"");
        b[k++] = std::uint8_t(hi << 4 | lo);
        ++i;
    }
    // Data1, Data2 and Data3 are stored little-endian, the last eight bytes as written.
    const std::uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    // Bytes 0-3 are reversed and bytes 4-5 and 6-7 swapped, so 00112233-4455-6677-… is stored as
    // 33 22 11 00 55 44 77 66, followed by the rest unchanged.
    for (int i = 0; i < 16; ++i)
        out[i] = b[order[i]];
}

void encodeDecimal(const ColumnLayout& l, const std::string& text, std::uint8_t* out) {
    const auto bad = [&](const std::string& why) { fail(l, "decimal \"" + text + "\": " + why); };
    std::size_t i = 0;
    bool negative = false;
    // An optional sign comes first. "-0" ends with a zero value and is written without the sign
    // flag.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    unsigned __int128 value = 0;
    int digits = 0, fraction = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') bad("not a number");
        any = true;
        // Fraction digits beyond the scale are an error; they are not rounded.
        if (point && ++fraction > l.column.scale) bad("more fraction digits than the scale");
        // Leading zeros do not count toward the precision, so "007" counts as 1 digit.
        if (value != 0 || c != '0') ++digits;
        value = value * 10 + unsigned(c - '0');
    }
    if (!any) bad("not a number");
    // Pads to the scale so that value is the unscaled integer. With scale 2, "12.5" reads as 125
    // with 3 digits, then becomes 1250 with 4 digits, which needs a precision of at least 4.
    for (; fraction < l.column.scale; ++fraction) {
        if (value != 0) ++digits;
        value *= 10;
    }
    if (digits > l.column.precision) bad("more digits than the precision");
    // Byte 0 is the sign flag. The 128-bit magnitude follows as four 32-bit words, most
    // significant first.
    out[0] = negative && value != 0 ? 0x80 : 0x00;
    for (int word = 0; word < 4; ++word) // most significant word first
        put32(out + 1 + 4 * word, std::uint32_t(value >> (32 * (3 - word))));
}

} // namespace

bool ValueEncoder::booleanValue(const ColumnLayout& l, const Cell& c) {
    return expect<bool>(l, c, "a boolean");
}

std::int32_t ValueEncoder::longValue(const ColumnLayout& l, const Cell& c) {
    return std::int32_t(integerIn(l, c, INT32_MIN, INT32_MAX));
}

void ValueEncoder::encodeFixed(const ColumnLayout& l, const Cell& c, std::uint8_t* out) {
    switch (l.column.type) {
    case ColumnType::Boolean:
        // Only validates: a Boolean's value is its null-mask bit, so no fixed bytes are written.
        booleanValue(l, c);
        return;
    case ColumnType::Byte:
        out[0] = std::uint8_t(integerIn(l, c, 0, 255));
        return;
    case ColumnType::Integer:
        put16(out, std::uint16_t(integerIn(l, c, -32768, 32767)));
        return;
    case ColumnType::Long:
        put32(out, std::uint32_t(longValue(l, c)));
        return;
    case ColumnType::Currency:
        put64(out, std::uint64_t(expect<CurrencyValue>(l, c, "a currency amount").scaled));
        return;
    case ColumnType::Single:
        putFloat(out, float(realValue(l, c)));
        return;
    case ColumnType::Double:
        putDouble(out, realValue(l, c));
        return;
    case ColumnType::DateTime: {
        const double days = expect<DateTimeValue>(l, c, "a date/time").days;
        // Days must be finite and lie between 0 and 1000000.
        if (!std::isfinite(days) || days < 0 || days > 1000000)
            fail(l, "date/time outside 1899-12-30 .. 4637");
        putDouble(out, days);
        return;
    }
    case ColumnType::Guid:
        encodeGuid(l, expect<GuidText>(l, c, "a GUID").text, out);
        return;
    case ColumnType::Decimal:
        encodeDecimal(l, expect<DecimalText>(l, c, "a decimal").text, out);
        return;
    case ColumnType::DateTimeExtended:
        encodeExtendedDateTime(l, c, out);
        return;
    case ColumnType::Complex:
        // Complex columns take a non-negative 32-bit integer.
        put32(out, std::uint32_t(integerIn(l, c, 0, INT32_MAX)));
        return;
    default:
        fail(l, "not a fixed-length column");
    }
}

void ValueEncoder::encodeVariable(const ColumnLayout& l, const Cell& c,
                                  std::vector<std::uint8_t>& out) {
    // Cleared first, so a reused buffer never carries a previous value's bytes.
    out.clear();
    switch (l.column.type) {
    case ColumnType::Text:
    case ColumnType::Memo: {
        const std::u16string text = TextCodec::toUtf16(expect<std::string>(l, c, "text"));
        // The Text limit counts UTF-16 code units, so a character outside the BMP counts twice.
        if (l.column.type == ColumnType::Text && text.size() > l.maxChars)
            fail(l, std::to_string(text.size()) + " characters exceed Text(" +
                        std::to_string(l.maxChars) + ")");
        // Compressed text starts with FF FE, which reads as U+FEFF in UTF-16LE, so plain text
        // beginning with that character would be taken as compressed.
        if (!text.empty() && text[0] == 0xFEFF)
            fail(l, "text starting with U+FEFF is misread as compressed text");
        // Text may be compressed up to 255 characters and Memo up to 1024; longer values stay
        // UTF-16LE.
        TextCodec::encode(text, l.column.type == ColumnType::Text ? 255 : 1024, out);
        return;
    }
    case ColumnType::Binary:
    case ColumnType::Ole: {
        const auto& bytes = expect<Cell::Bytes>(l, c, "bytes");
        // Binary uses maxChars as a byte limit; Ole data has no limit here.
        if (l.column.type == ColumnType::Binary && bytes.size() > l.maxChars)
            fail(l, std::to_string(bytes.size()) + " bytes exceed Binary(" +
                        std::to_string(l.maxChars) + ")");
        out.assign(bytes.begin(), bytes.end());
        return;
    }
    default:
        fail(l, "not a variable-length column");
    }
}

} // namespace varrowmere::jet
