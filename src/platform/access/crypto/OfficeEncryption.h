#pragma once
// The encryption of an ACE file, as its header page describes it: at 0x299 of the decoded page,
// a 2-byte length and then an Office EncryptionInfo structure (MS-OFFCRYPTO): a version, and for
// RC4 CryptoAPI encryption a binary header and verifier, for agile encryption an XML descriptor.

#include "JetHeader.h"
#include "platform/access/PageCipher.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace varrowmere::crypto {

// The encryption header cannot be read: cut short, out of the page, values that cannot be.
class EncryptionHeaderDamaged : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The encryption header is sound but of a kind this program does not decrypt.
class EncryptionUnsupported : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class OfficeEncryption {
  public:
    static constexpr std::size_t InfoOffset = 0x299;

    virtual ~OfficeEncryption() = default;
    // Reads the encryption header of an ACE file whose pages are encoded. Throws
    // EncryptionHeaderDamaged or EncryptionUnsupported.
    static std::unique_ptr<OfficeEncryption> read(const JetHeader& header);
    // The cipher of the file's pages when `password` is the file's password (its verifier
    // agrees); nullptr when it is not.
    virtual std::unique_ptr<PageCipher> unlock(const std::string& password) const = 0;
    // "RC4 CryptoAPI", "agile AES-256 with SHA512", for messages and tests.
    virtual std::string kind() const = 0;
};

// The password as Office hashes it: UTF-16LE, at most 255 characters.
Bytes officePassword(const std::string& password);

// Reads little-endian integers from the encryption header, refusing reads past its end.
class HeaderBytes {
  public:
    explicit HeaderBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    std::span<const std::uint8_t> slice(std::size_t offset, std::size_t length) const;
    std::size_t size() const { return bytes_.size(); }

  private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace varrowmere::crypto
