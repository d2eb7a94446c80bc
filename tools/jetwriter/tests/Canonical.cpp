/*
 * Gives every value one text form, so that a cell the writer was given, a field of mdb-export's
 * CSV and a value from mdb-reader's JSON compare as plain strings. canonicalWritten builds the
 * expectation from a Column and Cell, and for libmdb it drops the detail that reader cannot show.
 * canonicalLibmdb and canonicalMdbReader bring each reader's output to the same form. All three
 * share the number, date, hex and GUID helpers, and an empty Value stands for Null.
 */
#include "Canonical.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace varrowmere::jet::test {

namespace {

using T = ColumnType;

// std::to_chars without a precision writes the shortest text that reads back as the same double.
// The buffer is not NUL-terminated, so the string is built from buf up to ptr.
std::string shortest(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
// Shortest form for a float, so 0.1f prints "0.1" rather than the digits of its widened double.
std::string shortest(float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string currencyText(std::int64_t scaled) {
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic keeps the magnitude of the most negative int64 from
    // overflowing.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled);
    char frac[8];
    // Currency counts ten-thousandths. Scaled -12345 gives "-1.2345", and 5 gives "0.0005" because
    // the fraction is zero-padded to four digits.
    std::snprintf(frac, sizeof frac, "%04llu", static_cast<unsigned long long>(magnitude % 10000));
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + frac;
}

// Days since 1899-12-30 as "YYYY-MM-DD HH:MM:SS" plus ".mmm" when asked.
std::string dateText(double days, bool millis) {
    // Rounds to whole milliseconds before splitting into day and time of day. Days 1.5 gives day 1
    // and 43200000 ms, which prints "1899-12-31 12:00:00".
    const long long total = std::llround(days * 86400000.0);
    long long day = total / 86400000, ms = total % 86400000;
    // civil from days since 1970-01-01 (1899-12-30 is day -25569)
    long long z = day - 25569 + 719468;
    // Days-to-civil conversion over 400-year eras of 146097 days, with years starting on 1 March
    // so the leap day falls last. The next lines find year of era, day of year and month from doe.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so mp 10 and 11 are January and February, and those belong to
    // the following year.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d,
                  ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
    std::string s = buf;
    // Milliseconds are added only when asked, which canonicalWritten does for mdb-reader; libmdb's
    // form stops at whole seconds.
    if (millis) {
        std::snprintf(buf, sizeof buf, ".%03lld", ms % 1000);
        s += buf;
    }
    return s;
}

// Lower-case hex, two digits per byte with the high nibble first: bytes 0x0A, 0xFF give "0aff".
std::string hexText(const Cell::Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (auto b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Changes ASCII letters only; every other byte, including UTF-8 sequences, stays as it is.
std::string upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
std::string lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The 32 hex digits in upper case: libmdb groups the last 16 digits without a dash.
std::string guidText(const std::string& s) {
    // Braces and dashes are dropped whatever grouping the source used, so the writer's, libmdb's
    // and mdb-reader's forms reduce to the same 32 upper-case digits.
    std::string digits;
    for (char c : s)
        if (c != '{' && c != '}' && c != '-') digits += c;
    return upper(digits);
}

// Keeps the sign from the first character, strips leading zeros and pads or cuts the fraction to
// scale without rounding. "-007.5" at scale 2 gives "-7.50". A value that is all zeros loses its
// sign, so "-0.00" matches "0.00".
std::string decimalText(const std::string& text, int scale) {
    bool negative = !text.empty() && text[0] == '-';
    std::string whole, fraction;
    bool point = false;
    for (char c : text) {
        if (c == '-' || c == '+') continue;
        if (c == '.')
            point = true;
        else
            (point ? fraction : whole) += c;
    }
    while (whole.size() > 1 && whole[0] == '0')
        whole.erase(0, 1);
    if (whole.empty()) whole = "0";
    fraction.resize(std::size_t(scale), '0');
    if ((whole + fraction).find_first_not_of('0') == std::string::npos) negative = false;
    return (negative ? "-" : "") + whole + (scale ? "." + fraction : "");
}

} // namespace

Value canonicalWritten(const Column& column, const Cell& cell, Reader reader) {
    const bool libmdb = reader == Reader::Libmdb;
    // A Null Boolean is expected as "0". Null cells of every other type are expected as an empty
    // Value.
    if (cell.isNull()) return column.type == T::Boolean ? Value("0") : std::nullopt;
    const auto& v = cell.value();
    switch (column.type) {
    case T::Boolean:
        return std::get<bool>(v) ? "1" : "0";
    case T::Byte:
    case T::Integer:
    case T::Long:
        return std::to_string(std::get<std::int64_t>(v));
    case T::Currency:
        return currencyText(std::get<CurrencyValue>(v).scaled);
    case T::Single:
    case T::Double: {
        // A Single or Double column may hold an integer cell, which is widened to double first.
        const double d = std::holds_alternative<double>(v) ? std::get<double>(v)
                                                           : double(std::get<std::int64_t>(v));
        // Single goes through float to match the column's precision. libmdb's Double uses %.16g,
        // so 1.0/3 is expected as 0.3333333333333333.
        if (column.type == T::Single) return shortest(float(d));
        if (!libmdb) return shortest(d);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.16g", d);
        return std::string(buf);
    }
    case T::DateTime:
        return dateText(std::get<DateTimeValue>(v).days, !libmdb);
    case T::Text:
    case T::Memo: {
        std::string s = std::get<std::string>(v);
        if (!libmdb) return s;
        // libmdb converts each half of a surrogate pair to "?".
        for (std::size_t at; (at = s.find_first_of("\xF0\xF1\xF2\xF3\xF4")) != std::string::npos;)
            s.replace(at, 4, "??");
        return s.empty() ? std::nullopt : Value(s);
    }
    case T::Ole:
        return hexText(std::get<Cell::Bytes>(v));
    case T::Binary: {
        Cell::Bytes bytes = std::get<Cell::Bytes>(v);
        // mdb-export ends Binary values at their first zero byte.
        if (libmdb) bytes.erase(std::find(bytes.begin(), bytes.end(), 0), bytes.end());
        // Cutting at the first zero byte empties a value that starts with zero, and such a value
        // is expected as Null for libmdb.
        return libmdb && bytes.empty() ? std::nullopt : Value(hexText(bytes));
    }
    case T::Guid:
        return guidText(std::get<GuidText>(v).text);
    case T::Decimal:
        return decimalText(std::get<DecimalText>(v).text, column.scale);
    case T::Complex:
        // mdb-export prints the row's key; mdb-reader reads the values themselves (compared
        // by the tests of complex fields).
        return libmdb ? Value(std::to_string(std::get<std::int64_t>(v))) : std::nullopt;
    case T::DateTimeExtended: {
        // mdb-export does not read this kind (it prints nothing); mdb-reader prints
        // "YYYY.MM.DD HH:MM:SS.nnnnnnnnn".
        if (libmdb) return std::nullopt;
        const auto& e = std::get<ExtendedDateTimeValue>(v);
        // Whole days only: day 0 is 0001-01-01, 693593 days before 1899-12-30.
        const std::string date = dateText(double(e.days - 693593), false).substr(0, 10);
        char buf[64];
        // The date's dashes become dots. The seven digits of ticks followed by "00" fill the
        // nine-digit fraction.
        std::snprintf(buf, sizeof buf, "%s.%s.%s %02lld:%02lld:%02lld.%07d00",
                      date.substr(0, 4).c_str(), date.substr(5, 2).c_str(),
                      date.substr(8, 2).c_str(), static_cast<long long>(e.seconds / 3600),
                      static_cast<long long>(e.seconds / 60 % 60),
                      static_cast<long long>(e.seconds % 60), int(e.ticks));
        return std::string(buf);
    }
    }
    // Reached only for a type value that no case above handles.
    throw std::logic_error("unknown column type");
}

// An unquoted empty field is Null, while a quoted empty field is an empty string.
Value canonicalLibmdb(const Column& column, const std::string& text, bool quoted) {
    if (!quoted && text.empty()) return std::nullopt;
    switch (column.type) {
    case T::Single:
        // Reparsing through strtod and float gives libmdb's Single text the same shortest form as
        // the expectation.
        return shortest(float(std::strtod(text.c_str(), nullptr)));
    case T::Ole:
    case T::Binary:
        return lower(text);
    case T::Guid: {
        // mdb-export's hex mode prints the GUID's text form as hex.
        std::string decoded;
        // Each pair of hex digits becomes one character of the GUID's text form, which guidText
        // then strips of punctuation. A trailing odd digit is ignored.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2)
            decoded += char(std::stoi(text.substr(i, 2), nullptr, 16));
        return guidText(decoded);
    }
    default:
        return text;
    }
}

Value canonicalMdbReader(const Column& column, const QJsonValue& value) {
    // JSON null or a missing value is Null.
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    switch (column.type) {
    case T::Complex: // the values as JSON
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    case T::Boolean:
        return value.toBool() ? "1" : "0";
    case T::Byte:
    case T::Integer:
    case T::Long:
        // JSON numbers arrive as doubles, so integer types are cast back to int64.
        return std::to_string(std::int64_t(value.toDouble()));
    case T::Single:
        return shortest(float(value.toDouble()));
    case T::Double:
        return shortest(value.toDouble());
    case T::DateTime: {
        std::string s = value.toString().toStdString(); // 2024-02-29T13:45:30.000Z
        // Only the 24-character ISO form is changed: "2024-02-29T13:45:30.000Z" becomes
        // "2024-02-29 13:45:30.000", matching dateText with milliseconds. Any other string passes
        // unchanged.
        if (s.size() == 24 && s[10] == 'T' && s.back() == 'Z') {
            s[10] = ' ';
            s.pop_back();
        }
        return s;
    }
    case T::Guid:
        return guidText(value.toString().toStdString());
    default:
        return value.toString().toStdString();
    }
}

} // namespace varrowmere::jet::test
