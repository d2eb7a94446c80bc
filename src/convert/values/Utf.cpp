/*
 * Converts text between UTF-8, UTF-16 and code points. decodeUtf8 reads one character and advances
 * an index, appendUtf8 writes one, and the UTF-16 functions are built on the two. Malformed input
 * becomes ReplacementCharacter instead of failing. Utf16Decoder converts UTF-16 one unit at a time
 * and keeps a high surrogate between put calls until its low half arrives, so finish must follow
 * the last unit.
 */
#include "convert/values/Utf.h"

namespace varrowmere {

// Needs i < text.size(). The call moves i past the lead and each accepted continuation byte. On a
// bad continuation i stops at that byte, so the next call reads it as a new lead. `valid` is only
// ever set to false, never reset.
char32_t decodeUtf8(std::string_view text, size_t& i, bool* valid) {
    auto invalid = [valid] {
        if (valid) *valid = false;
        return ReplacementCharacter;
    };
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // A 110xxxxx lead starts two bytes, 1110xxxx three and 11110xxx four. A stray continuation
    // byte or a lead from F8 up is invalid at once.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return invalid();
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size()) return invalid();
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return invalid();
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF
    // and surrogate code points.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return invalid();
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // For example, U+1F600 gives F0 9F 98 80.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::u16string& out, std::string_view text) {
    // UTF-16 never needs more units than UTF-8 has bytes: size the buffer once, write into it.
    const size_t start = out.size();
    out.resize(start + text.size());
    char16_t* write = out.data() + start;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // ASCII fast path, with no call to decodeUtf8.
        if (byte < 0x80) {
            *write++ = byte;
            ++i;
            continue;
        }
        const char32_t cp = decodeUtf8(text, i);
        // Four UTF-8 bytes become a surrogate pair. For example, U+1F600 gives 0xF600, split into
        // D83D and DE00.
        if (cp < 0x10000) {
            *write++ = static_cast<char16_t>(cp);
        } else {
            *write++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *write++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    // Drops the units that were reserved but not written.
    out.resize(static_cast<size_t>(write - out.data()));
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    appendUtf16(out, text);
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = ReplacementCharacter;
        }
        appendUtf8(out, cp);
    }
    return out;
}

void Utf16Decoder::put(char16_t unit) {
    if (pendingHigh_) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            appendUtf8(out_, 0x10000 + ((char32_t(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00));
            pendingHigh_ = 0;
            return;
        }
        // The pending high had no partner: emit U+FFFD, then handle this unit on its own.
        appendUtf8(out_, ReplacementCharacter);
        pendingHigh_ = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
        pendingHigh_ = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
        appendUtf8(out_, ReplacementCharacter);
    else
        appendUtf8(out_, unit);
}

void Utf16Decoder::finish() {
    if (pendingHigh_) appendUtf8(out_, ReplacementCharacter);
    pendingHigh_ = 0;
}

} // namespace varrowmere
