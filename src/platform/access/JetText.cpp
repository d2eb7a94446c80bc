#include "JetText.h"

#include <glib.h>

namespace varrowmere {

namespace {

void appendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr uint32_t Replacement = 0xFFFD;

// Joins UTF-16 code units into code points as they arrive.
class Utf16Sink {
  public:
    explicit Utf16Sink(std::string& out) : out_(out) {}
    void put(uint16_t unit) {
        if (pendingHigh_) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                appendUtf8(0x10000 + ((uint32_t(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00),
                           out_);
                pendingHigh_ = 0;
                return;
            }
            appendUtf8(Replacement, out_);
            pendingHigh_ = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            pendingHigh_ = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            appendUtf8(Replacement, out_);
        else
            appendUtf8(unit, out_);
    }
    void finish() {
        if (pendingHigh_) appendUtf8(Replacement, out_);
        pendingHigh_ = 0;
    }

  private:
    std::string& out_;
    uint16_t pendingHigh_ = 0;
};

} // namespace

void decodeJet4Text(const uint8_t* bytes, size_t length, std::string& out) {
    out.clear();
    Utf16Sink sink(out);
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
                sink.put(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
                i += 2;
            }
        }
    } else {
        out.reserve(length / 2 + length / 4);
        for (size_t i = 0; i + 1 < length; i += 2)
            sink.put(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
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
        appendUtf8(bytes[i] < 0x80 ? bytes[i] : Replacement, out);
}

} // namespace varrowmere
