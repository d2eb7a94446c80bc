/*
 * Builds indented JSON text in one string, appending as the caller goes. Each begin call opens a
 * level, each value or null adds a member to the innermost level, and each end call closes it, so
 * calls must nest like the brackets they write. A stack of flags, one per open level, tells member
 * whether a comma is due and sets the indent at two spaces per level. Every key and string value
 * passes through quoted.
 */
#include "convert/run/JsonWriter.h"

namespace varrowmere {

namespace {

// The length of the UTF-8 character starting at `i`, or 0 when the bytes there are not one.
size_t utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    // Leads 0xC0 and 0xC1 could only start an overlong two-byte form, and leads from 0xF5 lie past
    // U+10FFFF, so neither is accepted; a lone continuation byte (0x80 to 0xBF) falls to the final
    // else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogates are refused. E.g. E2 82 AC builds 0x2,
    // then 0x82, then 0x20AC, which is at least 0x800, so the length is 3.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

std::string JsonWriter::quoted(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out.push_back(Hex[c >> 4]);
                    out.push_back(Hex[c & 0xf]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
            }
            ++i;
            continue;
        }
        const size_t length = utf8Length(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD for a byte that is not part of a character
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out + "\"";
}

void JsonWriter::member(std::string_view key) {
    // At the top level nothing precedes a value: no comma, no line break, no indent.
    if (!empty_.empty()) {
        if (!empty_.back()) text_ += ",";
        empty_.back() = false;
        text_ += "\n" + std::string(2 * empty_.size(), ' ');
    }
    // An empty key writes no key at all, which is how array elements are written.
    if (!key.empty()) text_ += quoted(key) + ": ";
}

void JsonWriter::open(std::string_view key, char bracket) {
    member(key);
    text_.push_back(bracket);
    empty_.push_back(true);
}

void JsonWriter::close(char bracket) {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    // A level that got no member closes on its own line as {} or []; otherwise the bracket goes on
    // a new line at the enclosing level's indent.
    if (!wasEmpty) text_ += "\n" + std::string(2 * empty_.size(), ' ');
    text_.push_back(bracket);
    if (empty_.empty()) text_ += "\n";
}

void JsonWriter::beginObject(std::string_view key) {
    open(key, '{');
}
void JsonWriter::endObject() {
    close('}');
}
void JsonWriter::beginArray(std::string_view key) {
    open(key, '[');
}
void JsonWriter::endArray() {
    close(']');
}

void JsonWriter::value(std::string_view key, std::string_view text) {
    member(key);
    text_ += quoted(text);
}

void JsonWriter::value(std::string_view key, long long number) {
    member(key);
    text_ += std::to_string(number);
}

void JsonWriter::value(std::string_view key, bool flag) {
    member(key);
    text_ += flag ? "true" : "false";
}

void JsonWriter::null(std::string_view key) {
    member(key);
    text_ += "null";
}

} // namespace varrowmere
