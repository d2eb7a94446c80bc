// Little-endian stores into byte buffers, the only byte order of Jet files.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace varrowmere::jet {

inline void put8(std::uint8_t* p, std::uint8_t v) {
    p[0] = v;
}
inline void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
// Stores the least significant byte first, so 0x12345678 becomes 78 56 34 12.
inline void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
inline void put64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}
// Copies the double's bit pattern into an integer with memcpy rather than a pointer cast, then
// stores those eight bytes low byte first.
inline void putDouble(std::uint8_t* p, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    put64(p, bits);
}
inline void putFloat(std::uint8_t* p, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    put32(p, bits);
}

// The append forms grow the vector and suit blobs whose length is not known ahead, while the put
// forms write into memory the caller has already sized.
inline void append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

} // namespace varrowmere::jet
