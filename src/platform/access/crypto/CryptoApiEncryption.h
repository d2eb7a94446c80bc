#pragma once
// Office RC4 CryptoAPI encryption (EncryptionInfo version 2.2, 3.2 or 4.2 with the CryptoAPI
// flag and without the AES flag): an RC4 key derived with SHA-1 from a salt and the password,
// checked against an encrypted verifier and its hash.

#include "OfficeEncryption.h"

namespace varrowmere::crypto {

class CryptoApiEncryption : public OfficeEncryption {
  public:
    // `info`: the EncryptionInfo structure from its version on. Throws EncryptionHeaderDamaged
    // or EncryptionUnsupported.
    CryptoApiEncryption(std::array<std::uint8_t, 4> encodingKey, const HeaderBytes& info);
    std::unique_ptr<PageCipher> unlock(const std::string& password) const override;
    std::string kind() const override;

  private:
    std::array<std::uint8_t, 4> encodingKey_;
    std::size_t keyBits_ = 0;
    Bytes salt_;
    Bytes encryptedVerifier_;
    Bytes encryptedVerifierHash_;
    std::size_t verifierHashSize_ = 0;
};

} // namespace varrowmere::crypto
