#pragma once
// Little-endian reads from the bytes of an Access file, the one way every part of the reader
// reads them. `le16`/`le32` read where the caller has already checked the bounds; a ByteCursor
// checks every read against the end of its bytes and throws TruncatedBytes instead of reading
// past it.

#include "convert/design/SourceDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace varrowmere {

inline uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// A value of a trivially copyable type stored little-endian (as this machine keeps it).
template <typename T> T loadLittleEndian(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Bytes that end before a structure they should hold does: a page, a definition, a row or a
// blob is damaged. what() says what was read.
class TruncatedBytes : public DamagedSourceError {
  public:
    using DamagedSourceError::DamagedSourceError;
};

class ByteCursor {
  public:
    // `what` names the bytes in faults ("the table definition").
    ByteCursor(std::span<const uint8_t> bytes, const char* what) : bytes_(bytes), what_(what) {}

    size_t size() const { return bytes_.size(); }
    size_t position() const { return position_; }
    bool atEnd() const { return position_ >= bytes_.size(); }
    bool fits(size_t at, size_t length) const {
        return at <= bytes_.size() && length <= bytes_.size() - at;
    }

    // Reads at an absolute offset.
    uint8_t u8(size_t at) const { return *check(at, 1); }
    uint16_t u16(size_t at) const { return le16(check(at, 2)); }
    uint32_t u32(size_t at) const { return le32(check(at, 4)); }
    double f64(size_t at) const { return loadLittleEndian<double>(check(at, 8)); }
    std::span<const uint8_t> bytes(size_t at, size_t length) const {
        return {check(at, length), length};
    }

    // Reads at the position and moves past what was read.
    void seek(size_t at) {
        check(at, 0);
        position_ = at;
    }
    void skip(size_t length) {
        position_ = static_cast<size_t>(check(position_, length) - bytes_.data()) + length;
    }
    uint8_t nextU8() { return advance(u8(position_), 1); }
    uint16_t nextU16() { return advance(u16(position_), 2); }
    uint32_t nextU32() { return advance(u32(position_), 4); }
    std::span<const uint8_t> nextBytes(size_t length) {
        return advance(bytes(position_, length), length);
    }

  private:
    const uint8_t* check(size_t at, size_t length) const {
        if (!fits(at, length))
            throw TruncatedBytes(std::string(what_) + " ends at byte " +
                                 std::to_string(bytes_.size()) + ", before " +
                                 std::to_string(length) + " bytes at " + std::to_string(at));
        return bytes_.data() + at;
    }
    template <typename T> T advance(T value, size_t length) {
        position_ += length;
        return value;
    }

    std::span<const uint8_t> bytes_;
    const char* what_;
    size_t position_ = 0;
};

} // namespace varrowmere
