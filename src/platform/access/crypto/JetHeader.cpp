/*
 * Reads the header page of a Jet or ACE database. read checks the magic bytes and the version,
 * then copies the page and RC4-decodes its encoded region with the fixed header key. It then
 * unmasks the stored database password with a mask made from the creation date. The other methods
 * read from the decoded copy. They give the four-byte encoding key, whether pages are encoded, and
 * whether a given password, laid out by passwordField, equals the stored bytes.
 */
#include "JetHeader.h"

#include "convert/values/Utf.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace varrowmere::crypto {

namespace {

constexpr std::size_t VersionOffset = 0x14;
constexpr std::size_t MinimumHeader = 0x200;

// The first four bytes must be 0, 1, 0, 0. sizeof includes the terminating zero, so 16 bytes are
// compared: the text and a zero after it. read checks the page size before calling this.
bool hasMagic(std::span<const std::uint8_t> page) {
    static constexpr char Jet[] = "Standard Jet DB";
    static constexpr char Ace[] = "Standard ACE DB";
    return page[0] == 0 && page[1] == 1 && page[2] == 0 && page[3] == 0 &&
           (std::memcmp(page.data() + 4, Jet, sizeof Jet) == 0 ||
            std::memcmp(page.data() + 4, Ace, sizeof Ace) == 0);
}

} // namespace

JetHeader JetHeader::read(std::span<const std::uint8_t> page) {
    if (page.size() < MinimumHeader || !hasMagic(page))
        throw std::invalid_argument("not an Access database header");
    JetHeader header;
    header.version_ = page[VersionOffset];
    if (header.version_ > 6) throw std::invalid_argument("an unknown Access file version");
    // decoded_ is a full copy of the page; rc4 changes only the encoded region within it.
    header.decoded_.assign(page.begin(), page.end());
    rc4(HeaderKey,
        std::span(header.decoded_).subspan(EncodedStart, encodedLength(header.version_)));
    // The mask must be taken after decoding, because it reads the creation date from the decoded
    // copy.
    const auto mask = header.passwordMask();
    const std::size_t length = passwordLength(header.version_);
    header.password_.resize(length);
    // Each stored byte is XORed with the mask, which repeats every 4 bytes. For version 0 the mask
    // is all zero, so the bytes stay as stored.
    for (std::size_t i = 0; i < length; ++i)
        header.password_[i] = header.decoded_[PasswordOffset + i] ^ mask[i % 4];
    return header;
}

std::array<std::uint8_t, 4> JetHeader::encodingKey() const {
    std::array<std::uint8_t, 4> key{};
    std::memcpy(key.data(), decoded_.data() + EncodingKeyOffset, key.size());
    return key;
}

bool JetHeader::pagesEncoded() const {
    const auto key = encodingKey();
    return key != std::array<std::uint8_t, 4>{};
}

// The creation date is a double. NaN and values outside the int32 range give a zero mask.
// Otherwise its floor, as 32 bits, yields the mask bytes from lowest to highest. For example,
// 36526.75 floors to 36526 = 0x8EAE, giving {0xAE, 0x8E, 0x00, 0x00}; -1.5 floors to -2, giving
// {0xFE, 0xFF, 0xFF, 0xFF}.
std::array<std::uint8_t, 4> JetHeader::passwordMask() const {
    std::array<std::uint8_t, 4> mask{};
    if (version_ == 0) return mask;
    double created = 0;
    std::memcpy(&created, decoded_.data() + CreationDateOffset, sizeof created);
    if (!(created > -2147483648.0 && created < 2147483648.0)) return mask;
    const auto days = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(created)));
    for (int i = 0; i < 4; ++i)
        mask[i] = static_cast<std::uint8_t>(days >> (8 * i));
    return mask;
}

bool JetHeader::hasPassword() const {
    for (std::uint8_t b : password_)
        if (b != 0) return true;
    return false;
}

// Lays a password out as it is stored, zero-padded to the field's length. Version 0 takes one byte
// per code point. Later versions take UTF-16 little-endian, so "ab" becomes 61 00 62 00 followed
// by zeros. A code point above 0xFF in version 0, or a password too long for the field, returns an
// empty field instead.
Bytes JetHeader::passwordField(int version, const std::string& password) {
    Bytes field(passwordLength(version), 0);
    if (version == 0) {
        // Single bytes: Latin-1 covers what a Western code page keeps of a password.
        std::size_t at = 0;
        for (std::size_t i = 0; i < password.size();) {
            const char32_t cp = decodeUtf8(password, i);
            if (cp > 0xFF || at == field.size()) return {};
            field[at++] = static_cast<std::uint8_t>(cp);
        }
        return field;
    }
    const std::u16string units = utf8ToUtf16(password);
    if (units.size() * 2 > field.size()) return {};
    for (std::size_t i = 0; i < units.size(); ++i) {
        field[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
        field[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    return field;
}

bool JetHeader::passwordIs(const std::string& password) const {
    // An empty password is never a match, even when the stored field holds no password.
    if (password.empty()) return false;
    return passwordField(version_, password) == password_;
}

} // namespace varrowmere::crypto
