#pragma once
// The parts of an Access file's header page (page 0) that protection concerns: its format, the
// key its pages are encoded with, and its database password. The block of the page that holds
// them (from 0x18) is stored RC4-encoded with a fixed key; read() undoes that.

#include "Primitives.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace varrowmere::crypto {

class JetHeader {
  public:
    // Offsets within page 0.
    static constexpr std::size_t EncodedStart = 0x18;
    static constexpr std::size_t EncodingKeyOffset = 0x3E;
    static constexpr std::size_t PasswordOffset = 0x42;
    static constexpr std::size_t CreationDateOffset = 0x72;
    static constexpr std::array<std::uint8_t, 4> HeaderKey{0xC7, 0xDA, 0x39, 0x6B};

    // Bytes of the encoded block: Jet 3 keeps two fewer.
    static std::size_t encodedLength(int version) { return version == 0 ? 126 : 128; }
    // Bytes of the password field: Jet 3 keeps single-byte characters, later formats UTF-16.
    static std::size_t passwordLength(int version) { return version == 0 ? 20 : 40; }

    // Reads page 0 as stored. Throws std::invalid_argument when it is not an Access header
    // page (too short, no "Standard Jet DB" or "Standard ACE DB", unknown version).
    static JetHeader read(std::span<const std::uint8_t> page);

    int version() const { return version_; } // 0 Jet 3, 1 Jet 4, 2 and above ACE
    bool isAce() const { return version_ >= 2; }
    // The page with its header block decoded.
    const Bytes& decoded() const { return decoded_; }
    // The key of the pages' encoding; all zeros when the pages are stored plain.
    std::array<std::uint8_t, 4> encodingKey() const;
    bool pagesEncoded() const;

    // Whether a database password is set (the unmasked field is not all zeros).
    bool hasPassword() const;
    // Whether `password` (UTF-8) is the database password. Jet 3 compares the password's
    // single-byte form, later formats its UTF-16 form, as Access does: letter case counts.
    bool passwordIs(const std::string& password) const;

    // The mask Jet 4 and later formats lay over the password field: the integer part of the
    // creation date, four bytes repeated. Jet 3 has none (zeros).
    std::array<std::uint8_t, 4> passwordMask() const;
    // The password field as a password's bytes, unmasked; the writer masks it with
    // passwordMask(). Empty when the password does not fit the field or has a character the
    // format cannot keep.
    static Bytes passwordField(int version, const std::string& password);

  private:
    int version_ = 0;
    Bytes decoded_;
    Bytes password_; // unmasked
};

} // namespace varrowmere::crypto
