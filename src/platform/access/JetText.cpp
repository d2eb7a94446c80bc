#include "JetText.h"

#include "convert/Utf.h"

#include <glib.h>

namespace varrowmere {

void decodeJet4Text(const uint8_t* bytes, size_t length, std::string& out) {
    out.clear();
    Utf16Decoder sink(out);
    // Compressed text starts with FF FE; each 00 byte then switches between one byte per
    // character (code points up to U+00FF) and two.
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        out.reserve(length);
        bool oneByte = true;
        size_t i = 2;
        while (i < length) {
            if (bytes[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                sink.put(bytes[i++]);
            } else {
                if (i + 1 >= length) break;
                sink.put(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
                i += 2;
            }
        }
    } else {
        out.reserve(length / 2 + length / 4);
        for (size_t i = 0; i + 1 < length; i += 2)
            sink.put(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    sink.finish();
}

void decodeJet3Text(const uint8_t* bytes, size_t length, int codePage, std::string& out) {
    out.clear();
    const std::string charset = "CP" + std::to_string(codePage > 0 ? codePage : 1252);
    gsize written = 0;
    gchar* converted = g_convert_with_fallback(
        reinterpret_cast<const gchar*>(bytes), static_cast<gssize>(length), "UTF-8",
        charset.c_str(), "\xEF\xBF\xBD", nullptr, &written, nullptr);
    if (converted) {
        out.assign(converted, written);
        g_free(converted);
        return;
    }
    // Unknown code page: keep ASCII, mark everything else.
    for (size_t i = 0; i < length; ++i)
        appendUtf8(out, bytes[i] < 0x80 ? char32_t(bytes[i]) : ReplacementCharacter);
}

} // namespace varrowmere
