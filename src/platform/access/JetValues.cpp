/*
 * Converts fixed-size Jet values into the conversion's forms: date/times into calendar fields,
 * Decimals into exact decimal text, GUIDs into braced hex. Both date readers turn their day count
 * into a 1970-based day number for civilFromDays. Both Decimal readers put their 32-bit words most
 * significant first for decimalText.
 */
#include "JetValues.h"

#include "ByteCursor.h"

#include <algorithm>
#include <cmath>

namespace varrowmere {

namespace {

constexpr int64_t MillisecondsPerDay = 86400000;
// Day numbers of 0100-01-01 and 9999-12-31 counted from 1899-12-30.
constexpr double FirstDay = -657434.0;
constexpr double LastDay = 2958465.0;
// 1899-12-30 counted from 1970-01-01.
constexpr int64_t EpochShift = -25569;

// Proleptic Gregorian calendar date of a day number counted from 1970-01-01.
void civilFromDays(int64_t z, int& year, int& month, int& day) {
    // Example: day 0 gives era 4, day of era 135080, year of era 369, day of year 306 and mp 10,
    // which is 1970-01-01.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

std::optional<DateTime> dateTimeFromJet(double days) {
    // The range is a day wider at each end; the year check after the conversion makes the exact
    // cut, including a value rounded past 9999-12-31.
    if (!std::isfinite(days) || days < FirstDay - 1 || days >= LastDay + 1) return std::nullopt;
    const double whole = std::trunc(days);
    int64_t dayNumber = static_cast<int64_t>(whole);
    // The fraction counts from the truncated day in both signs: -1.25 gives day -1 and 21600000
    // ms, 1899-12-29 06:00.
    int64_t ms = std::llround(std::fabs(days - whole) * double(MillisecondsPerDay));
    if (ms >= MillisecondsPerDay) {
        // Rounded up to the next midnight: that is the following calendar day in both
        // directions, since negative day numbers still count time forward.
        ms -= MillisecondsPerDay;
        dayNumber += 1;
    }
    DateTime result;
    civilFromDays(dayNumber + EpochShift, result.year, result.month, result.day);
    if (result.year < 100 || result.year > 9999) return std::nullopt;
    result.hour = static_cast<int>(ms / 3600000);
    result.minute = static_cast<int>(ms / 60000 % 60);
    result.second = static_cast<int>(ms / 1000 % 60);
    result.millisecond = static_cast<int>(ms % 1000);
    return result;
}

std::optional<DateTime> extendedDateTimeFromJet(const uint8_t* bytes) {
    auto digits = [bytes](int from, int count, int64_t& value) {
        value = 0;
        for (int i = from; i < from + count; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9') return false;
            value = value * 10 + (bytes[i] - '0');
        }
        return true;
    };
    int64_t days = 0, seconds = 0, ticks = 0;
    if (!digits(0, 19, days) || bytes[19] != ':' || !digits(20, 12, seconds) ||
        !digits(32, 7, ticks) || bytes[39] != ':')
        return std::nullopt;
    // 9999-12-31 is day 3652058 counted from 0001-01-01.
    constexpr int64_t LastDay = 3652058;
    constexpr int64_t FirstDayFrom1970 = -719162; // 0001-01-01
    // The digit checks admit no sign, so the counts are never negative and only upper bounds need
    // testing.
    if (days > LastDay || seconds >= 86400) return std::nullopt;
    DateTime result;
    civilFromDays(days + FirstDayFrom1970, result.year, result.month, result.day);
    result.hour = static_cast<int>(seconds / 3600);
    result.minute = static_cast<int>(seconds / 60 % 60);
    result.second = static_cast<int>(seconds % 60);
    // The seven tick digits split into milliseconds and leftover 100-ns ticks: 1234567 gives 123
    // ms and tick 4567.
    result.millisecond = static_cast<int>(ticks / 10000);
    result.tick = static_cast<int>(ticks % 10000);
    return result;
}

namespace {

// `words` little-endian 32-bit words, the most significant first, as decimal text with `scale`
// digits after the point.
std::string decimalText(bool negative, const uint8_t* words, int count, int scale) {
    unsigned __int128 value = 0;
    for (int word = 0; word < count; ++word) {
        value = value << 32 | le32(words + 4 * word);
    }
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    scale = std::clamp(scale, 0, 38);
    // Padding to one digit more than the scale leaves a digit before the point: value 5 with scale
    // 2 becomes 005, then 0.05.
    while (static_cast<int>(digits.size()) <= scale)
        digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) digits.insert(digits.size() - static_cast<size_t>(scale), 1, '.');
    // A negative zero prints as 0.00, without the sign.
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + digits : digits;
}

} // namespace

std::string decimalTextFromJet(const uint8_t* bytes, int scale) {
    // Byte 0 holds the sign in its top bit; the 16 bytes after it are four words, most significant
    // first.
    return decimalText((bytes[0] & 0x80) != 0, bytes + 1, 4, scale);
}

std::optional<std::string> calculatedDecimalTextFromJet(const uint8_t* bytes, size_t length) {
    // reserved(2) scale(1) sign(1) high(4) low(8): the high word, then the low two words.
    constexpr size_t Size = 16;
    // A DECIMAL's scale is at most 28, so a larger byte means these bytes are not one.
    if (length < Size || bytes[2] > 28) return std::nullopt;
    // The low 64 bits are little-endian, so their upper word, bytes 12 to 15, comes before bytes 8
    // to 11.
    const uint8_t words[12] = {bytes[4],  bytes[5],  bytes[6], bytes[7], bytes[12], bytes[13],
                               bytes[14], bytes[15], bytes[8], bytes[9], bytes[10], bytes[11]};
    return decimalText((bytes[3] & 0x80) != 0, words, 3, bytes[2]);
}

std::string guidTextFromJet(const uint8_t* bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    // Byte order of the text form: Data1, Data2, Data3 reversed, the rest as stored.
    static constexpr int Order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string text = "{";
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        const uint8_t b = bytes[Order[i]];
        text.push_back(Hex[b >> 4]);
        text.push_back(Hex[b & 0xF]);
    }
    text.push_back('}');
    return text;
}

} // namespace varrowmere
