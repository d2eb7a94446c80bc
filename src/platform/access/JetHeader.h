#pragma once
// The header page (page 0) of an Access file: its version, layout, code page and the fields
// that say whether it is protected. Part of the page is masked with RC4 under a key every Access
// file shares; reading it unmasks a copy.

#include "JetFormat.h"

#include <array>
#include <cstdint>
#include <span>

namespace varrowmere {

struct JetHeader {
    static constexpr size_t MinimumSize = 0x200;

    int version = 0; // 0 Jet 3, 1 Jet 4, 2 and above ACE (12, 14, 16 ...)
    int codePage = 1252;
    uint32_t sortOrder = 0;
    uint32_t databaseKey = 0; // not 0: the pages are encoded (Jet) or the file encrypted (ACE)
    double created = 0;       // Jet 4 and ACE: the creation date, which masks the password
    std::array<uint8_t, 40> passwordArea{}; // as unmasked with the shared key

    bool jet3() const { return version == 0; }
    bool ace() const { return version >= 2; }
    const JetFormat& format() const { return jet3() ? JetFormat::jet3Layout() : JetFormat::jet4(); }
    // A database password is set (the area does not unmask to zeros).
    bool hasDatabasePassword() const;

    // Reads a header page (at least MinimumSize bytes, as stored). The caller has checked the
    // file's magic and version byte.
    static JetHeader read(std::span<const uint8_t> page);
};

// The part of page 0 masked with the shared key: from 0x18, 126 bytes in Jet 3, 128 after.
inline constexpr size_t MaskedHeaderStart = 0x18;
inline constexpr size_t maskedHeaderLength(int version) {
    return version == 0 ? 126 : 128;
}

} // namespace varrowmere
