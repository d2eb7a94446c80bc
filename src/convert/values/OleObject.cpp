/*
 * Takes the bytes stored for an OLE Object field and returns the payload inside them when it can
 * be recognized, or else the stored bytes unchanged. A bounds-checked little-endian Reader walks a
 * header, then an embedded-object record with its class name, topic, item and native data. For the
 * Package class it returns the file embedded in the native data; for any other class it returns
 * the native data only when that data begins with one of the listed picture prefixes.
 */
#include "convert/values/OleObject.h"

#include <cstdint>

namespace varrowmere {

namespace {

constexpr uint16_t AccessObjectSignature = 0x1C15;
constexpr uint32_t Ole1Version = 0x0501;
constexpr uint32_t Ole1Embedded = 2;
constexpr uint16_t PackageSignature = 2;
constexpr uint32_t PackagedEmbeddedFile = 0x00030000;

// Little-endian reads that fail instead of running past the end.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool u16(uint16_t& v) {
        if (left() < 2) return false;
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        v = static_cast<uint16_t>(byte(0) | byte(1) << 8);
        at_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        v = uint32_t(byte(0)) | uint32_t(byte(1)) << 8 | uint32_t(byte(2)) << 16 |
            uint32_t(byte(3)) << 24;
        at_ += 4;
        return true;
    }
    bool skip(size_t n) {
        if (left() < n) return false;
        at_ += n;
        return true;
    }
    // Moves to an absolute offset; the end itself is allowed, and leaves nothing to read.
    bool seek(size_t to) {
        if (to > bytes_.size()) return false;
        at_ = to;
        return true;
    }
    // Past a NUL-terminated text.
    bool skipText() {
        // Fails when no NUL remains, so text that runs to the end counts as a failed read.
        const size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos) return false;
        at_ = end + 1;
        return true;
    }
    bool take(size_t n, std::string_view& out) {
        if (left() < n) return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    std::string_view rest() const { return bytes_.substr(at_); }

  private:
    unsigned byte(size_t i) const { return static_cast<unsigned char>(bytes_[at_ + i]); }
    // at_ never passes the size, because each move is checked first, so this cannot wrap.
    size_t left() const { return bytes_.size() - at_; }

    std::string_view bytes_;
    size_t at_ = 0;
};

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Native data that is a picture file as it stands.
bool isImageFile(std::string_view data) {
    using namespace std::string_view_literals;
    return startsWith(data, "BM"sv) || startsWith(data, "\x89PNG\r\n\x1a\n"sv) ||
           startsWith(data, "\xFF\xD8\xFF"sv) || startsWith(data, "GIF87a"sv) ||
           startsWith(data, "GIF89a"sv) || startsWith(data, "II*\0"sv) ||
           startsWith(data, "MM\0*"sv);
}

// The embedded file of a Packager object's native data.
bool packagedFile(std::string_view native, std::string_view& file) {
    Reader r(native);
    uint16_t signature = 0;
    uint32_t kind = 0, pathLength = 0, size = 0;
    // The chain stops at the first failed read or mismatched value; file is set only by the final
    // take.
    return r.u16(signature) && signature == PackageSignature && r.skipText() /* label */ &&
           r.skipText() /* original path */ && r.u32(kind) && kind == PackagedEmbeddedFile &&
           r.u32(pathLength) && r.skip(pathLength) && r.u32(size) && r.take(size, file);
}

} // namespace

std::string_view unwrapOleObject(std::string_view stored) {
    Reader r(stored);
    uint16_t signature = 0, headerSize = 0;
    // The header size is an offset from the start of the value, and it covers the two fields just
    // read.
    if (!r.u16(signature) || signature != AccessObjectSignature || !r.u16(headerSize) ||
        !r.seek(headerSize))
        return stored;
    uint32_t version = 0, format = 0, classLength = 0, topicLength = 0, itemLength = 0;
    uint32_t nativeSize = 0;
    std::string_view className, native;
    if (!r.u32(version) || version != Ole1Version || !r.u32(format) || format != Ole1Embedded ||
        !r.u32(classLength) || !r.take(classLength, className) || !r.u32(topicLength) ||
        !r.skip(topicLength) || !r.u32(itemLength) || !r.skip(itemLength) || !r.u32(nativeSize) ||
        !r.take(nativeSize, native))
        return stored;
    // A trailing NUL that is counted in the class length is dropped before the comparison with
    // "Package".
    if (!className.empty() && className.back() == '\0') className.remove_suffix(1);
    std::string_view file;
    // A Package whose data does not parse gives back the stored value, not its native data.
    if (className == "Package") return packagedFile(native, file) ? file : stored;
    return isImageFile(native) ? native : stored;
}

} // namespace varrowmere
