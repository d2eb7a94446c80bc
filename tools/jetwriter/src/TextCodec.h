// Text as Jet stores it: UTF-16LE, or the one-byte "compressed" form for Latin-1 strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere::jet {

class TextCodec {
  public:
    // UTF-8 to UTF-16 code units; throws JetWriterError on malformed UTF-8.
    static std::u16string toUtf16(const std::string& utf8);
    // The stored bytes of a value; compressed when longer than 2 characters, all of them in
    // U+0001..U+00FF, and no longer than maxCompressed characters.
    static void encode(const std::u16string& text, std::size_t maxCompressed,
                       std::vector<std::uint8_t>& out);
    // UTF-16LE without compression (object names in table definitions).
    static void appendUtf16(const std::u16string& text, std::vector<std::uint8_t>& out);
};

} // namespace varrowmere::jet
