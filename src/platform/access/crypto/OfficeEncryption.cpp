/*
 * Reads the EncryptionInfo block of an ACE header page and picks the decryptor its version calls
 * for, with HeaderBytes doing every bounds-checked read. read() takes the page that JetHeader has
 * already decoded and cuts the block out by its own length field. It then hands the block and the
 * page encoding key to AgileEncryption or CryptoApiEncryption, and officePassword gives those the
 * password bytes they hash.
 */
#include "OfficeEncryption.h"

#include "AgileEncryption.h"
#include "CryptoApiEncryption.h"
#include "convert/values/Utf.h"

namespace varrowmere::crypto {

namespace {

// Counted in UTF-16 units, so a character outside the Basic Multilingual Plane uses two of the
// 255.
constexpr std::size_t MaximumPasswordLength = 255;
// Bits of the flags word that follows the version; when both are set, the CryptoAPI header
// describes AES, not RC4.
constexpr std::uint32_t FlagCryptoApi = 0x04;
constexpr std::uint32_t FlagAes = 0x20;

} // namespace

// Little-endian: bytes 0x99 0x02 give 0x0299.
std::uint16_t HeaderBytes::u16(std::size_t offset) const {
    const auto b = slice(offset, 2);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t HeaderBytes::u32(std::size_t offset) const {
    const auto b = slice(offset, 4);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

// The test subtracts rather than adds, so a huge offset plus length cannot wrap around and pass.
std::span<const std::uint8_t> HeaderBytes::slice(std::size_t offset, std::size_t length) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        throw EncryptionHeaderDamaged("it is cut short");
    return bytes_.subspan(offset, length);
}

// Each unit becomes its low byte then its high byte, so "Ab" gives 41 00 62 00.
Bytes officePassword(const std::string& password) {
    std::u16string units = utf8ToUtf16(password);
    if (units.size() > MaximumPasswordLength) units.resize(MaximumPasswordLength);
    Bytes bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::unique_ptr<OfficeEncryption> OfficeEncryption::read(const JetHeader& header) {
    const HeaderBytes page(header.decoded());
    const std::uint16_t length = page.u16(InfoOffset);
    // The length comes from the file; slice throws EncryptionHeaderDamaged when the block would
    // reach past the decoded page.
    const HeaderBytes info(page.slice(InfoOffset + 2, length));
    const std::uint16_t major = info.u16(0);
    const std::uint16_t minor = info.u16(2);
    const std::string version = std::to_string(major) + "." + std::to_string(minor);
    // Version 4.4 is agile. 2.2, 3.2 and 4.2 use the binary CryptoAPI layout, refused when it is
    // flagged AES. 3.3, 4.3 and 1.1 are named but refused, and any other pair counts as damage.
    if (major == 4 && minor == 4)
        return std::make_unique<AgileEncryption>(header.encodingKey(), info);
    if ((major == 2 || major == 3 || major == 4) && minor == 2) {
        const std::uint32_t flags = info.u32(4);
        if ((flags & FlagCryptoApi) && (flags & FlagAes))
            throw EncryptionUnsupported("standard AES encryption (version " + version + ")");
        return std::make_unique<CryptoApiEncryption>(header.encodingKey(), info);
    }
    if ((major == 3 || major == 4) && minor == 3)
        throw EncryptionUnsupported("extensible encryption (version " + version + ")");
    if (major == 1 && minor == 1)
        throw EncryptionUnsupported("Office binary RC4 encryption (version 1.1)");
    throw EncryptionHeaderDamaged("an unknown version " + version);
}

} // namespace varrowmere::crypto
