#pragma once
// The program's one UTF-8 / UTF-16 codec. The engine's text is UTF-8; Access stores UTF-16LE;
// Java takes UTF-16 (its own "modified UTF-8" differs for characters beyond the Basic
// Multilingual Plane and for NUL, so text always crosses the JNI boundary as UTF-16).

#include <string>
#include <string_view>

namespace varrowmere {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point at text[i] and advances i past it. Invalid input (a bad lead or
// continuation byte, a cut sequence, an overlong form, a surrogate, a value beyond U+10FFFF)
// yields U+FFFD and sets `*valid` to false when `valid` is given.
char32_t decodeUtf8(std::string_view text, size_t& i, bool* valid = nullptr);
// Appends the UTF-8 form of `cp`.
void appendUtf8(std::string& out, char32_t cp);

// Invalid UTF-8 sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// The same, appended to `out`.
void appendUtf16(std::u16string& out, std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// Joins UTF-16 code units into UTF-8 as they arrive, for text read unit by unit; unpaired
// surrogates become U+FFFD.
class Utf16Decoder {
  public:
    explicit Utf16Decoder(std::string& out) : out_(out) {}
    void put(char16_t unit);
    // Ends the text: a high surrogate still waiting becomes U+FFFD.
    void finish();

  private:
    std::string& out_;
    char16_t pendingHigh_ = 0;
};

} // namespace varrowmere
