#pragma once
// Office agile encryption (EncryptionInfo version 4.4): an XML descriptor names the block
// cipher, the hash and the spin count; the password's spun hash unlocks the file's secret key,
// and a verifier tells whether the password was the right one.

#include "OfficeEncryption.h"

#include <map>

namespace varrowmere::crypto {

// The attributes of the descriptor's two elements that matter.
struct AgileDescriptor {
    std::map<std::string, std::string> keyData;     // <keyData .../>
    std::map<std::string, std::string> passwordKey; // <p:encryptedKey .../>

    // Reads the XML descriptor. Throws EncryptionHeaderDamaged when an element is missing.
    static AgileDescriptor parse(const std::string& xml);
};

class AgileEncryption : public OfficeEncryption {
  public:
    // The block values that key the three secrets (MS-OFFCRYPTO 2.3.4.11–13).
    static constexpr std::array<std::uint8_t, 8> VerifierInputBlock{0xfe, 0xa7, 0xd2, 0x76,
                                                                    0x3b, 0x4b, 0x9e, 0x79};
    static constexpr std::array<std::uint8_t, 8> VerifierValueBlock{0xd7, 0xaa, 0x0f, 0x6d,
                                                                    0x30, 0x61, 0x34, 0x4e};
    static constexpr std::array<std::uint8_t, 8> KeyValueBlock{0x14, 0x6e, 0x0b, 0xe7,
                                                               0xab, 0xac, 0xd0, 0xd6};

    // `info`: the EncryptionInfo structure from its version on. Throws EncryptionHeaderDamaged
    // or EncryptionUnsupported.
    AgileEncryption(std::array<std::uint8_t, 4> encodingKey, const HeaderBytes& info);
    std::unique_ptr<PageCipher> unlock(const std::string& password) const override;
    std::string kind() const override;

    // The key that decrypts one of the password key encryptor's secrets: the spun hash of the
    // salt and password, hashed with `block`, cut to the key's bytes or padded with 0x36.
    static Bytes derivedKey(const Digest& digest, const Bytes& spunHash,
                            std::span<const std::uint8_t> block, std::size_t keyBytes);

  private:
    struct Cipher {
        std::string algorithm; // "AES"
        std::string hash;      // "SHA1", "SHA512"
        std::size_t keyBits = 0;
        std::size_t blockSize = 0;
        Bytes salt;
    };
    static Cipher cipherOf(const std::map<std::string, std::string>& element);

    std::array<std::uint8_t, 4> encodingKey_;
    Cipher data_;     // the pages' cipher (keyData)
    Cipher password_; // the password key encryptor's cipher
    std::uint32_t spinCount_ = 0;
    Bytes encryptedVerifierInput_;
    Bytes encryptedVerifierValue_;
    Bytes encryptedKeyValue_;
};

} // namespace varrowmere::crypto
