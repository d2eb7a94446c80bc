// One value of a row handed to AccessWriter::addRow.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace varrowmere::jet {

// A point in time as Access stores it: days since 1899-12-30, the fraction being the time of day.
struct DateTimeValue {
    double days = 0;
};

// Currency as Access stores it: the amount multiplied by 10 000 (four fixed decimals).
struct CurrencyValue {
    std::int64_t scaled = 0;
};

// Date/Time Extended: days since 0001-01-01 (proleptic Gregorian), seconds of the day and
// 100-ns ticks of the second, as Access stores them.
struct ExtendedDateTimeValue {
    std::int64_t days = 0;
    std::int64_t seconds = 0;
    std::int32_t ticks = 0;
};

// Replication ID as text, "{0A1B2C3D-...}" (the braces are optional).
struct GuidText {
    std::string text;
};

// Decimal as text, "-123.45"; stored at the column's scale, so it may not carry more
// fraction digits than the column's scale.
struct DecimalText {
    std::string text;
};

class Cell {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, CurrencyValue,
                                 DateTimeValue, std::string, Bytes, GuidText, DecimalText,
                                 ExtendedDateTimeValue>;

    Cell() = default; // Null

    static Cell null() { return Cell(); }
    static Cell boolean(bool v) { return Cell(Storage(v)); }
    // Byte, Integer, Long Integer (range checked against the column when written).
    static Cell integer(std::int64_t v) { return Cell(Storage(v)); }
    // Single and Double.
    static Cell real(double v) { return Cell(Storage(v)); }
    static Cell currency(std::int64_t scaledBy10000) {
        return Cell(Storage(CurrencyValue{scaledBy10000}));
    }
    static Cell days(double daysSince18991230) {
        return Cell(Storage(DateTimeValue{daysSince18991230}));
    }
    // Proleptic Gregorian calendar; years 1900 to 9999.
    static Cell dateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);
    // Date/Time Extended; years 1 to 9999, ticks of 100 ns (0..9999999).
    static Cell extendedDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0, std::int32_t ticks = 0);
    // Text and Memo, UTF-8.
    static Cell text(std::string utf8) { return Cell(Storage(std::move(utf8))); }
    // OLE Object and Binary.
    static Cell bytes(Bytes v) { return Cell(Storage(std::move(v))); }
    static Cell guid(std::string text) { return Cell(Storage(GuidText{std::move(text)})); }
    static Cell decimal(std::string text) { return Cell(Storage(DecimalText{std::move(text)})); }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const Storage& value() const { return value_; }

  private:
    explicit Cell(Storage v) : value_(std::move(v)) {}
    Storage value_;
};

} // namespace varrowmere::jet
