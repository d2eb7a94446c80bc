#pragma once
// The display format Base shows a column in, from the Format and DecimalPlaces properties of
// the Access field: an ODF data style (number:number-style, number:currency-style,
// number:percentage-style, number:date-style, number:time-style, number:boolean-style) that the
// document's table representation names for the column.

#include "convert/design/CurrencyLocale.h"
#include "convert/values/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace varrowmere {

// DecimalPlaces as Access stores it: 255 is "Auto".
inline constexpr int AutoDecimalPlaces = 255;

struct ColumnFormat {
    // The data style element named `name`, or nothing when the format is not one Base can
    // show; `why` then says why, for the report. The named Currency format shows `currency`.
    static std::optional<std::string> dataStyle(const Field& field, std::string_view format,
                                                int decimalPlaces, const std::string& name,
                                                std::string* why = nullptr,
                                                const CurrencyLocale& currency = CurrencyLocale::user());
};

// Text escaped for XML content and attribute values (&, <, >, ").
std::string xmlEscaped(std::string_view text);

} // namespace varrowmere
