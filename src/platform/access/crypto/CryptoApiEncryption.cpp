/*
 * Reads an RC4 CryptoAPI EncryptionInfo and checks passwords against it. The constructor reads the
 * flags, algorithm, hash and key size from the header. After the header it reads the verifier: a
 * 16-byte salt, a 16-byte encrypted verifier and a 20-byte encrypted SHA-1 of it. unlock builds a
 * CryptoApiRc4PageCipher from SHA-1 of the salt and the password. It decrypts the verifier and its
 * hash with the key for block 0 and returns the cipher only when the hash matches.
 */
#include "CryptoApiEncryption.h"

#include "PageCiphers.h"

namespace varrowmere::crypto {

namespace {

constexpr std::uint32_t FlagCryptoApi = 0x04;
constexpr std::uint32_t FlagExternal = 0x10;
constexpr std::uint32_t FlagAes = 0x20;
constexpr std::uint32_t AlgorithmRc4 = 0x6801;
constexpr std::uint32_t HashSha1 = 0x8004;
constexpr std::size_t HeaderStart = 12; // version (4), flags (4), header size (4)
constexpr std::size_t VerifierSize = 16;
constexpr std::size_t Sha1Size = 20;

} // namespace

CryptoApiEncryption::CryptoApiEncryption(std::array<std::uint8_t, 4> encodingKey,
                                         const HeaderBytes& info)
    : encodingKey_(encodingKey) {
    // The header spans headerSize bytes from offset 12, and the verifier fields follow it.
    const std::uint32_t headerSize = info.u32(8);
    const HeaderBytes header(info.slice(HeaderStart, headerSize));
    const std::uint32_t flags = header.u32(0);
    const std::uint32_t algorithm = header.u32(8);
    const std::uint32_t hash = header.u32(12);
    std::uint32_t keySize = header.u32(16);
    // Refuses an external provider or the AES flag, and also refuses a header without the
    // CryptoAPI flag.
    if ((flags & FlagExternal) || (flags & FlagAes) || !(flags & FlagCryptoApi))
        throw EncryptionUnsupported("an encryption with a key provider other than RC4 CryptoAPI");
    // A zero algorithm or hash passes, and decryption then proceeds with RC4 and SHA-1 regardless.
    if (algorithm != AlgorithmRc4 && algorithm != 0)
        throw EncryptionUnsupported("CryptoAPI encryption with algorithm 0x" +
                                    std::to_string(algorithm));
    if (hash != HashSha1 && hash != 0)
        throw EncryptionUnsupported("CryptoAPI encryption with hash 0x" + std::to_string(hash));
    // A zero key size is read as 40 bits. Otherwise it must lie in 40..128 and be whole bytes, so
    // 56 passes and 44 fails.
    if (keySize == 0) keySize = 40;
    if (keySize < 40 || keySize > 128 || keySize % 8 != 0)
        throw EncryptionHeaderDamaged("a key size of " + std::to_string(keySize) + " bits");
    keyBits_ = keySize;

    // With headerSize 100, the verifier starts at 112: salt size at 112, salt at 116, encrypted
    // verifier at 132, hash size at 148 and the hash at 152.
    const std::size_t verifier = HeaderStart + headerSize;
    const std::uint32_t saltSize = info.u32(verifier);
    if (saltSize != 16)
        throw EncryptionHeaderDamaged("a salt of " + std::to_string(saltSize) + " bytes");
    const auto salt = info.slice(verifier + 4, saltSize);
    salt_.assign(salt.begin(), salt.end());
    const auto encrypted = info.slice(verifier + 4 + saltSize, VerifierSize);
    encryptedVerifier_.assign(encrypted.begin(), encrypted.end());
    verifierHashSize_ = info.u32(verifier + 4 + saltSize + VerifierSize);
    if (verifierHashSize_ != Sha1Size)
        throw EncryptionHeaderDamaged("a verifier hash of " + std::to_string(verifierHashSize_) +
                                      " bytes");
    const auto hashBytes = info.slice(verifier + 8 + saltSize + VerifierSize, Sha1Size);
    encryptedVerifierHash_.assign(hashBytes.begin(), hashBytes.end());
}

std::unique_ptr<PageCipher> CryptoApiEncryption::unlock(const std::string& password) const {
    static const Digest sha1("SHA1");
    auto cipher = std::make_unique<CryptoApiRc4PageCipher>(
        encodingKey_, sha1.of({salt_, officePassword(password)}), keyBits_);
    // The verifier and its hash are one RC4 stream, keyed for block 0.
    const std::uint8_t blockZero[4] = {0, 0, 0, 0};
    // One RC4 stream runs on from the verifier into its hash. The two must be applied in this
    // order on the same stream; a fresh stream for the hash would not decrypt it.
    Rc4Stream stream(cipher->keyFor(blockZero));
    Bytes verifier = encryptedVerifier_;
    Bytes verifierHash = encryptedVerifierHash_;
    stream.apply(verifier);
    stream.apply(verifierHash);
    // A mismatch means the password was wrong, and nullptr tells the caller to try the next one.
    if (sha1.of({verifier}) != verifierHash) return nullptr;
    return cipher;
}

std::string CryptoApiEncryption::kind() const {
    return "RC4 CryptoAPI, " + std::to_string(keyBits_) + "-bit key";
}

} // namespace varrowmere::crypto
