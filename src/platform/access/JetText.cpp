#include "JetText.h"

#include "convert/values/Utf.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

namespace varrowmere {

namespace {

// A Windows code page's text turned into UTF-8 by the C library's iconv; a byte the code page
// does not define becomes U+FFFD.
class Jet3Charset {
  public:
    explicit Jet3Charset(int codePage)
        : convert_(::iconv_open("UTF-8",
                                ("CP" + std::to_string(codePage > 0 ? codePage : 1252)).c_str())) {}
    ~Jet3Charset() {
        if (convert_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(convert_);
    }
    Jet3Charset(const Jet3Charset&) = delete;
    Jet3Charset& operator=(const Jet3Charset&) = delete;

    // False when the code page is unknown.
    bool decode(const uint8_t* bytes, size_t length, std::string& out) {
        if (convert_ == reinterpret_cast<iconv_t>(-1)) return false;
        auto* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
        size_t inLeft = length;
        char buffer[256];
        while (inLeft > 0) {
            char* to = buffer;
            size_t toLeft = sizeof buffer;
            const size_t done = ::iconv(convert_, &in, &inLeft, &to, &toLeft);
            out.append(buffer, static_cast<size_t>(to - buffer));
            if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
            // A byte the code page does not define (or an incomplete sequence at the end).
            appendUtf8(out, ReplacementCharacter);
            ++in;
            --inLeft;
            ::iconv(convert_, nullptr, nullptr, nullptr, nullptr);
        }
        return true;
    }

  private:
    iconv_t convert_;
};

// One converter per code page and thread: opening one costs far more than a value's text.
Jet3Charset& charsetFor(int codePage) {
    thread_local std::map<int, std::unique_ptr<Jet3Charset>> charsets;
    auto& charset = charsets[codePage];
    if (!charset) charset = std::make_unique<Jet3Charset>(codePage);
    return *charset;
}

} // namespace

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
    if (charsetFor(codePage).decode(bytes, length, out)) return;
    // Unknown code page: keep ASCII, mark everything else.
    out.clear();
    for (size_t i = 0; i < length; ++i)
        appendUtf8(out, bytes[i] < 0x80 ? char32_t(bytes[i]) : ReplacementCharacter);
}

} // namespace varrowmere
