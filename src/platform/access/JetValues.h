#pragma once
// Fixed-size Jet values whose exact form takes some care: date/time, Decimal, Replication ID.

#include "convert/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace varrowmere {

// A Jet date/time (days since 1899-12-30; the fraction is the time of day, also for negative
// days, where it counts forward from midnight of the truncated day), broken down to the
// millisecond, rounded to the nearest one. Empty for values outside the years 100 to 9999
// that Access can store (and for NaN).
std::optional<DateTime> dateTimeFromJet(double days);

// A 42-byte Date/Time Extended value (ASCII: 19 digits of days since 0001-01-01, ':', 12 digits
// of seconds since midnight, 7 digits of 100-ns ticks, ":7", NUL), to the 100 ns. Empty when
// the bytes are not such a value or it lies outside the years 1 to 9999.
std::optional<DateTime> extendedDateTimeFromJet(const uint8_t* bytes);

// Exact decimal text of a 17-byte Jet Decimal with the column's scale: "-123.4500".
std::string decimalTextFromJet(const uint8_t* bytes, int scale);

// Exact decimal text of a calculated Decimal result, which is kept as an OLE Automation
// DECIMAL with its own scale: 2 reserved bytes, the scale, a sign byte (0x80 negative), the
// high 32 bits and the low 64 bits of the 96-bit unscaled value, little-endian. Empty when the
// bytes cannot be such a value.
std::optional<std::string> calculatedDecimalTextFromJet(const uint8_t* bytes, size_t length);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of a 16-byte Jet GUID (first three groups stored
// little-endian).
std::string guidTextFromJet(const uint8_t* bytes);

} // namespace varrowmere
