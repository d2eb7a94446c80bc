#pragma once
// How values travel between this program and the embedded Firebird engine: dates and times in
// the engine's own counts, exact decimals as text, and blobs written and read in segments.

#include "convert/values/Value.h"
#include "platform/firebird/FbClient.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varrowmere::firebird {

// The engine's day count (from 1858-11-17) of a date of the proleptic Gregorian calendar.
ISC_DATE encodeDate(const DateTime& v);
// The engine's time of day, in 100 microseconds; finer fractions are cut.
ISC_TIME encodeTime(const DateTime& v);
void decodeDate(ISC_DATE date, DateTime& v);
void decodeTime(ISC_TIME time, DateTime& v);

// The exact decimal text of `value` scaled by 10^scale (scale < 0).
std::string scaledText(int64_t value, int scale);

// The whole content of blob `id`. `sql` names the statement in errors. Throws SqlError.
std::string readBlob(Attachment& attachment, Transaction& transaction, ISC_QUAD id,
                     std::string_view sql);
// A new blob holding `bytes`, created in `transaction` (which the row taking it must use).
// Throws SqlError, or DocumentError when the engine cannot write its files.
ISC_QUAD writeBlob(Attachment& attachment, Transaction& transaction, std::string_view bytes,
                   std::string_view sql);

} // namespace varrowmere::firebird
