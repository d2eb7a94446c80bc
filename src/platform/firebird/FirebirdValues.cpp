/*
 * Converts the engine's dates, times and scaled integers to and from this program's values, and
 * moves blob contents in segments. Dates go through day counts from 1970 in the proleptic
 * Gregorian calendar, shifted to the engine's epoch. Times count ten-thousandths of a second since
 * midnight.
 */
#include "platform/firebird/FirebirdValues.h"

#include <algorithm>
#include <stdexcept>

namespace varrowmere::firebird {

namespace {

// Bytes per blob segment. The segment calls take an unsigned short length, so this must stay below
// 65536.
constexpr size_t SegmentBytes = 32768;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day ends its year and January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4·146097 + 135080 − 719468
    // = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Firebird counts days from 1858-11-17.
const int64_t FirebirdEpoch = daysFromCivil(1858, 11, 17);

} // namespace

ISC_DATE encodeDate(const DateTime& v) {
    return static_cast<ISC_DATE>(
        daysFromCivil(v.year, static_cast<unsigned>(v.month), static_cast<unsigned>(v.day)) -
        FirebirdEpoch);
}

// For 12:34:56.789 with tick 0: 45296 seconds · 10000 + 7890 = 452967890.
ISC_TIME encodeTime(const DateTime& v) {
    return static_cast<ISC_TIME>(((v.hour * 60 + v.minute) * 60 + v.second) * 10000 +
                                 v.millisecond * 10 + v.tick / 1000);
}

void decodeDate(ISC_DATE date, DateTime& v) {
    civilFromDays(date + FirebirdEpoch, v.year, v.month, v.day);
}

// The inverse of encodeTime: the fourth decimal comes back as tick · 1000, so finer ticks are lost
// on a round trip.
void decodeTime(ISC_TIME time, DateTime& v) {
    v.millisecond = static_cast<int>(time % 10000 / 10);
    v.tick = static_cast<int>(time % 10) * 1000;
    time /= 10000;
    v.second = static_cast<int>(time % 60);
    v.minute = static_cast<int>(time / 60 % 60);
    v.hour = static_cast<int>(time / 3600);
}

// For -5 at scale -2: "5" is padded to "005", then becomes "0.05" and finally "-0.05". Negating
// through uint64_t also holds for INT64_MIN.
std::string scaledText(int64_t value, int scale) {
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const size_t places = static_cast<size_t>(-scale);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
    return negative ? "-" + digits : digits;
}

std::string readBlob(Attachment& attachment, Transaction& transaction, ISC_QUAD id,
                     std::string_view sql) {
    Blob blob;
    Status status;
    isc_open_blob2(status.get(), attachment.get(), transaction.get(), blob.get(), &id, 0, nullptr);
    checkStatement(status, sql);
    std::string text;
    char buffer[SegmentBytes];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result =
            isc_get_segment(status.get(), blob.get(), &length, sizeof buffer, buffer);
        // isc_segment means the buffer took only part of a segment: its bytes are kept and the
        // loop reads on.
        if (result == isc_segstr_eof) break;
        if (result != 0 && result != isc_segment) checkStatement(status, sql);
        text.append(buffer, length);
    }
    blob.close(sql);
    return text;
}

ISC_QUAD writeBlob(Attachment& attachment, Transaction& transaction, std::string_view bytes,
                   std::string_view sql) {
    ISC_QUAD id{};
    Blob blob;
    Status status;
    clearFloatingPointFlags();
    isc_create_blob2(status.get(), attachment.get(), transaction.get(), blob.get(), &id, 0,
                     nullptr);
    checkStatement(status, sql);
    // Empty bytes write no segment and give an empty blob.
    for (size_t at = 0; at < bytes.size(); at += SegmentBytes) {
        const size_t length = std::min(SegmentBytes, bytes.size() - at);
        isc_put_segment(status.get(), blob.get(), static_cast<unsigned short>(length),
                        bytes.data() + at);
        checkStatement(status, sql);
    }
    blob.close(sql);
    return id;
}

} // namespace varrowmere::firebird
