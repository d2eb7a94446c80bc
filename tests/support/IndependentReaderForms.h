#pragma once
// The forms in which the independent reader (mdb-reader) and Jackcess's texts give some values,
// brought to the forms this program reads them in. Shared by the tests that compare with them.

#include <chrono>
#include <cstdio>
#include <string>

namespace varrowmere::test {

// A decimal number's text in one form: sign, significant digits, power of ten ("-|123|-2" for
// "-1.2300" and "-123E-2"). Java's BigDecimal texts ("0E-8", "2.78E-7") and plain ones agree.
inline std::string canonicalDecimal(const std::string& text) {
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++at;
    std::string digits;
    long exponent = 0;
    bool afterPoint = false;
    for (; at < text.size() && text[at] != 'E' && text[at] != 'e'; ++at) {
        if (text[at] == '.') {
            afterPoint = true;
            continue;
        }
        digits.push_back(text[at]);
        if (afterPoint) --exponent;
    }
    if (at < text.size()) exponent += std::stol(text.substr(at + 1));
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) return "0";
    return (negative ? "-|" : "|") + digits + "|" + std::to_string(exponent);
}

// mdb-reader reads a Date/Time before 1899-12-30 as a plain count of days, fraction included
// (-1.25 is 1899-12-28 18:00); Access reads the integer part as the day and the fraction as the
// time of that day (-1.25 is 1899-12-29 06:00), and so does this reader. Gives mdb-reader's
// "YYYY-MM-DDTHH:MM:SS" text as Access reads the same stored number.
inline std::string asAccessReadsIt(const std::string& text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &sec) != 6)
        return text;
    sys_days day = year_month_day{year{y}, month{unsigned(mo)}, std::chrono::day{unsigned(d)}};
    const sys_days epoch = year_month_day{year{1899}, December, std::chrono::day{30}};
    int seconds = h * 3600 + mi * 60 + sec;
    if (day >= epoch || seconds == 0) return text;
    day += days{1};
    seconds = 86400 - seconds;
    const year_month_day ymd{day};
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return out;
}

} // namespace varrowmere::test
