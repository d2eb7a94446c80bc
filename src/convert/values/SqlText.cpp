/*
 * Builds the text pieces of SQL statements by appending to a caller's string. It quotes by
 * doubling the quote character and cuts UTF-8 text at character boundaries, counting either UTF-16
 * units or bytes. It writes numbers through std::to_chars, dates and timestamps as zero-padded
 * text inside JDBC-escape or standard wrappers, and raw bytes as hexadecimal. The helpers in the
 * anonymous namespace do the shared work, and the public functions wrap them. Nothing here checks
 * that the UTF-8 is valid: the lead byte sets a sequence's length, and the bytes after it are
 * taken as given.
 */
#include "convert/values/SqlText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace varrowmere::sql {

namespace {

void appendQuoted(std::string& out, std::string_view text, char quote) {
    out.push_back(quote);
    size_t from = 0;
    // Each quote found is copied together with the text before it and then written once more, so
    // a'b with quote ' becomes 'a''b'; from moves past the copied quote so the search never meets
    // it again.
    for (size_t at = text.find(quote); at != std::string_view::npos; at = text.find(quote, from)) {
        out.append(text, from, at + 1 - from);
        out.push_back(quote);
        from = at + 1;
    }
    out.append(text, from);
    out.push_back(quote);
}

// Byte length of the UTF-8 sequence led by `lead` (1 for stray continuation bytes).
size_t sequenceLength(unsigned char lead) {
    // Decided by the lead byte alone: bytes 0x80 to 0xBF, which only continue a sequence, count as
    // 1 so a scan still moves on; the following bytes are not looked at.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Byte length of the longest prefix of `utf8` that fits in `maxUnits` UTF-16 code units.
size_t prefixBytes(std::string_view utf8, size_t maxUnits) {
    size_t bytes = 0, units = 0;
    while (bytes < utf8.size()) {
        const size_t len = sequenceLength(static_cast<unsigned char>(utf8[bytes]));
        // A four-byte sequence is a character beyond U+FFFF, which UTF-16 stores as two units:
        // with maxUnits 3, a text of a, é and such a character keeps a (1 unit) and é (1 unit, 2
        // bytes), and the last would make 4 units, so 3 bytes are kept.
        const size_t need = len == 4 ? 2 : 1;
        if (units + need > maxUnits) break;
        units += need;
        bytes += len;
    }
    // A sequence cut off at the text's end can carry the count past the end, so the result is held
    // to the text's size.
    return bytes < utf8.size() ? bytes : utf8.size();
}

template <class T> void appendChars(std::string& out, T value) {
    char buffer[64];
    // Without a format or precision, std::to_chars writes the shortest form that reads back as the
    // same value; 64 characters hold any integer or floating value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <class T> void appendReal(std::string& out, T value) {
    // Rejected with std::domain_error, so no nan or inf text reaches a statement.
    if (!std::isfinite(value))
        throw std::domain_error("Floating-point value is not a number or infinite");
    appendChars(out, value);
}

void appendPadded(std::string& out, int value, int width) {
    // The sign goes before the padding, and width counts digits only: -5 with width 2 gives -05,
    // and year 33 with width 4 gives 0033.
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    for (auto digits = result.ptr - buffer; digits < width; ++digits)
        out.push_back('0');
    out.append(buffer, result.ptr);
}

void appendDate(std::string& out, const DateTime& v) {
    appendPadded(out, v.year, 4);
    out.push_back('-');
    appendPadded(out, v.month, 2);
    out.push_back('-');
    appendPadded(out, v.day, 2);
}

} // namespace

void appendIdentifier(std::string& out, std::string_view name) {
    appendQuoted(out, name, '"');
}

std::string quotedIdentifier(std::string_view name) {
    std::string out;
    appendIdentifier(out, name);
    return out;
}

std::string_view textPrefix(std::string_view utf8, size_t maxUnits) {
    // A text of at most maxUnits bytes cannot have more units than bytes, so only longer texts are
    // scanned; maxUnits 0 keeps the whole text.
    if (maxUnits > 0 && utf8.size() > maxUnits) utf8 = utf8.substr(0, prefixBytes(utf8, maxUnits));
    return utf8;
}

void appendTextLiteral(std::string& out, std::string_view utf8, size_t maxUnits) {
    appendQuoted(out, textPrefix(utf8, maxUnits), '\'');
}

void appendInteger(std::string& out, int64_t value) {
    appendChars(out, value);
}
void appendDouble(std::string& out, double value) {
    appendReal(out, value);
}
void appendSingle(std::string& out, float value) {
    appendReal(out, value);
}

void appendCurrency(std::string& out, int64_t tenThousandths) {
    // Work in unsigned so that the most negative value has a magnitude too.
    const bool negative = tenThousandths < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(tenThousandths)
                                        : static_cast<uint64_t>(tenThousandths);
    if (negative) out.push_back('-');
    // Whole units first; the four fraction digits follow only when they are not all zero.
    appendChars(out, magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction == 0) return;
    int digits = 4;
    // Trailing zeros are dropped and digits counts those left, so leading zeros come back as
    // padding: 10050 gives fraction 50, then 5 with 3 digits, written 005, for 1.005; -5 gives
    // -0.0005.
    while (fraction % 10 == 0)
        fraction /= 10, --digits;
    out.push_back('.');
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, fraction);
    for (auto n = result.ptr - buffer; n < digits; ++n)
        out.push_back('0');
    out.append(buffer, result.ptr);
}

void appendDecimal(std::string& out, std::string_view text) {
    const auto point = text.find('.');
    if (point != std::string_view::npos) {
        // Zeros are trimmed only after a point, so 100 keeps its zeros; in 42.0000 the last
        // non-zero character is the point itself, which goes too, giving 42.
        auto end = text.find_last_not_of('0');
        if (end == point) --end; // nothing left after the point
        text = text.substr(0, end + 1);
    }
    // A negative zero such as -0.00 trims to -0 and is written 0.
    if (text == "-0") text = "0";
    out.append(text);
}

void appendDateLiteral(std::string& out, const DateTime& value) {
    out.append("{d '");
    appendDateText(out, value);
    out.append("'}");
}

void appendTimestampLiteral(std::string& out, const DateTime& value) {
    out.append("{ts '");
    appendTimestampText(out, value);
    out.append("'}");
}

void appendDateText(std::string& out, const DateTime& value) {
    appendDate(out, value);
}

void appendTimestampText(std::string& out, const DateTime& value) {
    appendDate(out, value);
    out.push_back(' ');
    appendPadded(out, value.hour, 2);
    out.push_back(':');
    appendPadded(out, value.minute, 2);
    out.push_back(':');
    appendPadded(out, value.second, 2);
    if (value.millisecond || value.tick) {
        // Up to seven digits (100 ns), trailing zeros dropped.
        int fraction = value.millisecond * 10000 + value.tick, digits = 7;
        // With millisecond 5 and tick 0 the fraction is 50000 in 100 ns; four zeros go, leaving 5
        // with 3 digits, padded to .005; millisecond 500 gives .5.
        while (fraction % 10 == 0)
            fraction /= 10, --digits;
        out.push_back('.');
        appendPadded(out, fraction, digits);
    }
}

void appendStandardDateLiteral(std::string& out, const DateTime& value) {
    out.append("DATE '");
    appendDate(out, value);
    out.push_back('\'');
}

void appendStandardTimestampLiteral(std::string& out, const DateTime& value) {
    out.append("TIMESTAMP '");
    appendTimestampText(out, value);
    out.push_back('\'');
}

std::string_view utf16Prefix(std::string_view utf8, size_t maxUnits) {
    // Unlike textPrefix, this scans short texts too; the result is the same.
    return maxUnits == 0 ? utf8 : utf8.substr(0, prefixBytes(utf8, maxUnits));
}

std::string_view utf8Prefix(std::string_view utf8, size_t maxBytes) {
    size_t bytes = 0;
    while (bytes < utf8.size()) {
        const size_t len = sequenceLength(static_cast<unsigned char>(utf8[bytes]));
        // Stops before a character that would cross the limit, so with maxBytes 31 and a
        // three-byte character starting at byte 30 the result has 30 bytes; maxBytes 0 gives an
        // empty text, not the whole one.
        if (bytes + len > maxBytes) break;
        bytes += len;
    }
    return utf8.substr(0, std::min(bytes, utf8.size()));
}

void appendHex(std::string& out, std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Pictures run to megabytes: size the text once, then fill it.
    const size_t start = out.size();
    out.resize(start + 2 * bytes.size());
    char* to = out.data() + start;
    // High nibble first: the byte 0x0A becomes 0A.
    for (unsigned char c : bytes) {
        *to++ = digits[c >> 4];
        *to++ = digits[c & 15];
    }
}

size_t utf16Length(std::string_view utf8) {
    size_t units = 0;
    // One unit per sequence plus one more for each four-byte sequence: a followed by a character
    // beyond U+FFFF counts 3.
    for (size_t i = 0; i < utf8.size(); ++units) {
        const size_t len = sequenceLength(static_cast<unsigned char>(utf8[i]));
        if (len == 4) ++units;
        i += len;
    }
    return units;
}

} // namespace varrowmere::sql
