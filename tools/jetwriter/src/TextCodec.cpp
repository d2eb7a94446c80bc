/*
 * Validates UTF-8 and converts it to UTF-16 code units. It also turns UTF-16 text into stored
 * bytes, either the one-byte compressed form behind an FF FE marker or plain UTF-16LE.
 */
#include "TextCodec.h"

#include "jetwriter/AccessWriter.h"

namespace varrowmere::jet {

std::u16string TextCodec::toUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const auto bad = [&] {
        throw JetWriterError("malformed UTF-8 at byte " + std::to_string(i) + " of \"" + utf8 +
                             "\"");
    };
    // Each step reads a lead byte and its continuation bytes, then appends one or two code units.
    // For example, C3 A9 gives 0xE9.
    while (i < utf8.size()) {
        const unsigned char c = utf8[i];
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            bad();
        }
        // All continuation bytes must lie inside the string, so a three-byte lead at the
        // second-last byte fails here.
        if (i + std::size_t(extra) >= utf8.size() && extra > 0) bad();
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = utf8[i + k];
            if ((cc & 0xC0) != 0x80) bad();
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80), values
        // past U+10FFFF, and lone surrogate values.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) bad();
        // Supplementary characters become a surrogate pair: U+1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += std::size_t(extra) + 1;
    }
    return out;
}

void TextCodec::encode(const std::u16string& text, std::size_t maxCompressed,
                       std::vector<std::uint8_t>& out) {
    // Empty, one- and two-character strings stay UTF-16. So do strings over the limit and any
    // string containing U+0000 or a unit above U+00FF. "abc" becomes FF FE 61 62 63.
    bool compress = text.size() > 2 && text.size() <= maxCompressed;
    for (std::size_t i = 0; compress && i < text.size(); ++i)
        compress = text[i] >= 0x01 && text[i] <= 0xFF;
    if (compress) {
        out.push_back(0xFF);
        out.push_back(0xFE);
        for (char16_t c : text)
            out.push_back(std::uint8_t(c));
    } else {
        appendUtf16(text, out);
    }
}

void TextCodec::appendUtf16(const std::u16string& text, std::vector<std::uint8_t>& out) {
    for (char16_t c : text) {
        out.push_back(std::uint8_t(c));
        out.push_back(std::uint8_t(c >> 8));
    }
}

} // namespace varrowmere::jet
