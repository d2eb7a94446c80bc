#pragma once
// Conversion between the UTF-8 text of the engine and the UTF-16 strings of Java. Java's own
// "modified UTF-8" differs for characters beyond the Basic Multilingual Plane and for NUL, so
// text always crosses the JNI boundary as UTF-16.

#include <string>
#include <string_view>

namespace varrowmere {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// The same, appended to `out`.
void appendUtf16(std::u16string& out, std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace varrowmere
