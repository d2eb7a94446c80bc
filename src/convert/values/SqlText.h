#pragma once
// Every piece of SQL text is made here: quoted identifiers, literals and number forms.
// Quoting doubles the quote character, so no name or value can end its literal early.

#include "convert/values/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace varrowmere::sql {

// "name" with every " inside doubled.
void appendIdentifier(std::string& out, std::string_view name);
std::string quotedIdentifier(std::string_view name);

// 'text' with every ' inside doubled. With maxUnits > 0 the text is first cut to that many
// UTF-16 code units (the unit in which the database counts VARCHAR lengths), never inside a
// character.
void appendTextLiteral(std::string& out, std::string_view utf8, size_t maxUnits = 0);

// Shortest decimal forms that read back as exactly the same value.
void appendInteger(std::string& out, int64_t value);
void appendDouble(std::string& out, double value);
void appendSingle(std::string& out, float value);

// Ten-thousandths as a plain decimal without trailing zeros: 125000 → "12.5".
void appendCurrency(std::string& out, int64_t tenThousandths);
// An exact decimal text without trailing fraction zeros: "42.0000" → "42", "-0.50" → "-0.5".
void appendDecimal(std::string& out, std::string_view decimalText);

// {d 'yyyy-mm-dd'} and {ts 'yyyy-mm-dd hh:mm:ss[.fffffff]'} (fraction only when not zero, to
// the 100 ns, trailing zeros dropped).
void appendDateLiteral(std::string& out, const DateTime& value);
void appendTimestampLiteral(std::string& out, const DateTime& value);
// The standard forms DATE 'yyyy-mm-dd' and TIMESTAMP 'yyyy-mm-dd hh:mm:ss[.fff]' (Firebird).
void appendStandardDateLiteral(std::string& out, const DateTime& value);
void appendStandardTimestampLiteral(std::string& out, const DateTime& value);
// What stands between the quotes of those literals: yyyy-mm-dd, yyyy-mm-dd hh:mm:ss[.fff].
void appendDateText(std::string& out, const DateTime& value);
void appendTimestampText(std::string& out, const DateTime& value);

// The part of a text that appendTextLiteral keeps: at most maxUnits UTF-16 code units, never
// cut inside a character; the whole text for maxUnits 0.
std::string_view textPrefix(std::string_view utf8, size_t maxUnits);

// Upper-case hexadecimal of raw bytes.
void appendHex(std::string& out, std::string_view bytes);

// The number of UTF-16 code units of a UTF-8 text.
size_t utf16Length(std::string_view utf8);

// The longest start of a UTF-8 text that fits in `maxUnits` UTF-16 code units, never cut inside a
// character (the whole text when maxUnits is 0): the text a VARCHAR(maxUnits) column keeps.
std::string_view utf16Prefix(std::string_view utf8, size_t maxUnits);

// The longest start of a UTF-8 text that fits in `maxBytes` bytes, never cut inside a character.
std::string_view utf8Prefix(std::string_view utf8, size_t maxBytes);

} // namespace varrowmere::sql
