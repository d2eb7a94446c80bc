/*
 * Derives and applies database protection. The constructor checks the requested protection against
 * the file format and draws the random key material once. fillHeader writes the encoding key, the
 * masked password field and, for agile encryption, an XML descriptor into the header page.
 * protectPage encrypts each later page with a key derived from its page number, using RC4 or agile
 * AES. All of this material lives in the object, so the header and every page must come from the
 * same instance.
 */
#include "PageProtection.h"

#include "ByteOrder.h"
#include "PageFile.h"
#include "TextCodec.h"
#include "jetwriter/AccessWriter.h"

// RC4 is offered by OpenSSL 3 only through the legacy provider for EVP; its low-level functions
// need no provider and are still built on Debian, but are marked deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rc4.h>

namespace varrowmere::jet {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte offsets in the header page, and the size of the masked password field.
constexpr std::size_t kEncodingKey = 0x3E, kPassword = 0x42, kPasswordSize = 40;
constexpr std::size_t kCreationDate = 0x72, kEncryptionInfo = 0x299;
constexpr double kCreated = 45000.25; // 15 March 2023, 06:00: its day masks the password
constexpr std::size_t kSaltSize = 16, kBlockSize = 16;

const std::uint8_t kVerifierInputBlock[] = {0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79};
const std::uint8_t kVerifierValueBlock[] = {0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e};
const std::uint8_t kKeyValueBlock[] = {0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6};

// Any result from RAND_bytes other than 1 is a failure and becomes an error.
Bytes randomBytes(std::size_t n) {
    Bytes out(n);
    if (RAND_bytes(out.data(), int(n)) != 1) throw JetWriterError("libcrypto gave no random bytes");
    return out;
}

// Only these two hash names are accepted; any other throws.
const EVP_MD* digest(const std::string& name) {
    if (name == "SHA512") return EVP_sha512();
    if (name == "SHA1") return EVP_sha1();
    throw JetWriterError("agile encryption with hash " + name + " is not written");
}

// Digests the parts in order as one byte string, so two parts a and b give the same digest as a
// followed by b.
Bytes hash(const EVP_MD* md,
           std::initializer_list<std::pair<const std::uint8_t*, std::size_t>> parts) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    Bytes out(std::size_t(EVP_MD_get_size(md)));
    unsigned int n = 0;
    bool ok = c && EVP_DigestInit_ex(c.get(), md, nullptr) == 1;
    for (const auto& [data, size] : parts)
        ok = ok && EVP_DigestUpdate(c.get(), data, size) == 1;
    if (!ok || EVP_DigestFinal_ex(c.get(), out.data(), &n) != 1)
        throw JetWriterError("libcrypto could not hash");
    return out;
}

// Encrypts in place without padding, so size must be a multiple of 16; a 16-byte key selects
// AES-128, any other length AES-256.
void aesCbc(const Bytes& key, const std::uint8_t* iv, std::uint8_t* data, std::size_t size) {
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> c(EVP_CIPHER_CTX_new(),
                                                                 EVP_CIPHER_CTX_free);
    int n = 0;
    const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
    if (!c || EVP_EncryptInit_ex(c.get(), cipher, nullptr, key.data(), iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(c.get(), 0) != 1 ||
        EVP_EncryptUpdate(c.get(), data, &n, data, int(size)) != 1 || std::size_t(n) != size)
        throw JetWriterError("libcrypto could not encrypt");
}

std::string base64(const Bytes& bytes) {
    // Room for 4 characters per 3-byte group plus the NUL that EVP_EncodeBlock writes: 16 bytes
    // need 24 + 1. The resize drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  int(bytes.size()));
    out.resize(std::size_t(n));
    return out;
}

// Little-endian UTF-16 bytes: a 20-character password from the basic plane gives 40 bytes.
Bytes utf16le(const std::string& text) {
    Bytes out;
    for (char16_t unit : TextCodec::toUtf16(text)) {
        out.push_back(std::uint8_t(unit));
        out.push_back(std::uint8_t(unit >> 8));
    }
    return out;
}

// Each key byte is XORed with the matching byte of the page number, low byte first: page 0x0102
// flips byte 0 by 0x02 and byte 1 by 0x01.
std::array<std::uint8_t, 4> pageKey(const std::array<std::uint8_t, 4>& key, std::uint32_t page) {
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[i] = key[i] ^ std::uint8_t(page >> (8 * i));
    return out;
}

} // namespace

PageProtection::PageProtection(Format format, const Protection& protection)
    : format_(format), protection_(protection) {
    using E = Protection::Encryption;
    // Agile AES needs an ACE file and a password, and an ACE file accepts no other protection.
    // Files that are not ACE limit the password to 40 UTF-16 bytes.
    const bool ace = format == Format::Ace12;
    if (protection.encryption == E::AgileAes && !ace)
        throw JetWriterError("agile encryption is for ACE (.accdb) files");
    if (protection.encryption == E::AgileAes && protection.password.empty())
        throw JetWriterError("agile encryption needs a password");
    if (ace && protection.encryption != E::AgileAes && protection.any())
        throw JetWriterError("an ACE file is protected by agile encryption only");
    if (!ace && utf16le(protection.password).size() > kPasswordSize)
        throw JetWriterError("a database password has at most 20 characters");
    // Called only for its check: an unknown agileHash throws here even when agile encryption is
    // not requested.
    digest(protection.agileHash); // known
    if (protection.encryption != E::None) {
        // Drawn again until at least one byte is nonzero.
        do {
            const Bytes key = randomBytes(4);
            std::memcpy(encodingKey_.data(), key.data(), 4);
        } while (encodingKey_ == std::array<std::uint8_t, 4>{});
    }
    // Agile only: the file key, the two salts and the verifier input, each drawn once.
    if (protection.encryption == E::AgileAes) {
        secretKey_ = randomBytes(keyBytes());
        keyDataSalt_ = randomBytes(kSaltSize);
        passwordSalt_ = randomBytes(kSaltSize);
        verifierInput_ = randomBytes(kSaltSize);
    }
}

// 16 bytes (AES-128) for SHA1, 32 bytes (AES-256) for any other hash.
std::size_t PageProtection::keyBytes() const {
    return protection_.agileHash == "SHA1" ? 16 : 32;
}

bool PageProtection::encryptsPages() const {
    return protection_.encryption != Protection::Encryption::None;
}

void PageProtection::fillHeader(std::uint8_t* page) const {
    std::memcpy(page + kEncodingKey, encodingKey_.data(), 4);
    putDouble(page + kCreationDate, kCreated);
    // The integer part of the creation date, 45000, supplies the mask.
    const auto day = std::uint32_t(std::int32_t(kCreated));
    Bytes field(kPasswordSize, 0);
    // Only Jet4 puts the password in the field; other formats store the mask over zeros.
    if (format_ == Format::Jet4) {
        const Bytes password = utf16le(protection_.password);
        std::copy(password.begin(), password.end(), field.begin());
    }
    // Field byte i is XORed with byte i mod 4 of day, low byte first, so bytes 0, 4, 8 and so on
    // take the lowest byte.
    for (std::size_t i = 0; i < kPasswordSize; ++i)
        page[kPassword + i] = field[i] ^ std::uint8_t(day >> (8 * (i % 4)));
    // Files without agile encryption have nothing more in the header.
    if (protection_.encryption != Protection::Encryption::AgileAes) return;
    const std::string xml = agileDescriptor();
    // The size counts two 16-bit version words, the 32-bit flags and the XML. These plus the size
    // field must end within the page, starting at 0x299 = 665.
    const std::size_t size = 8 + xml.size();
    if (kEncryptionInfo + 2 + size > std::size_t(kPageSize))
        throw JetWriterError("the encryption descriptor does not fit the header page");
    put16(page + kEncryptionInfo, std::uint16_t(size));
    put16(page + kEncryptionInfo + 2, 4); // version 4.4: agile
    put16(page + kEncryptionInfo + 4, 4);
    put32(page + kEncryptionInfo + 6, 0x40);
    std::memcpy(page + kEncryptionInfo + 10, xml.data(), xml.size());
}

std::string PageProtection::agileDescriptor() const {
    const EVP_MD* md = digest(protection_.agileHash);
    const Bytes password = utf16le(protection_.password);
    // The key starts as spun = H(salt + password) and then takes spinCount rounds of H(i as 4
    // bytes + previous).
    Bytes spun = hash(
        md, {{passwordSalt_.data(), passwordSalt_.size()}, {password.data(), password.size()}});
    for (std::uint32_t i = 0; i < protection_.spinCount; ++i) {
        std::uint8_t iterator[4];
        put32(iterator, i);
        spun = hash(md, {{iterator, 4}, {spun.data(), spun.size()}});
    }
    // Each key is H(spun + 8-byte block), cut or padded with 0x36 to keyBytes: a 64-byte SHA512
    // digest is cut to 32, a 20-byte SHA1 digest to 16.
    auto keyFor = [&](const std::uint8_t* block) {
        Bytes key = hash(md, {{spun.data(), spun.size()}, {block, 8}});
        key.resize(keyBytes(), 0x36);
        return key;
    };
    // Three values are encrypted with the password salt as IV: the random verifier input, the hash
    // of that input and the file key.
    Bytes input = verifierInput_;
    aesCbc(keyFor(kVerifierInputBlock), passwordSalt_.data(), input.data(), input.size());
    Bytes value = hash(md, {{verifierInput_.data(), verifierInput_.size()}});
    const std::size_t hashSize = value.size();
    // The hash is padded with zeros to whole blocks: a 20-byte SHA1 hash becomes 32 bytes, a
    // 64-byte SHA512 hash stays 64. hashSize keeps the unpadded length.
    value.resize((value.size() + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
    aesCbc(keyFor(kVerifierValueBlock), passwordSalt_.data(), value.data(), value.size());
    Bytes key = secretKey_;
    aesCbc(keyFor(kKeyValueBlock), passwordSalt_.data(), key.data(), key.size());

    // Attributes shared by the keyData and encryptedKey elements.
    const std::string common = "saltSize=\"16\" blockSize=\"16\" keyBits=\"" +
                               std::to_string(keyBytes() * 8) + "\" hashSize=\"" +
                               std::to_string(hashSize) +
                               "\" cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" "
                               "hashAlgorithm=\"" +
                               protection_.agileHash + "\" ";
    // keyData carries the data salt that protectPage uses for its IVs. The password key encryptor
    // carries the spin count, the password salt and the three encrypted values, all base64.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
           "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
           "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\" "
           "xmlns:c=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\">"
           "<keyData " +
           common + "saltValue=\"" + base64(keyDataSalt_) +
           "\"/>"
           "<keyEncryptors><keyEncryptor "
           "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
           "<p:encryptedKey spinCount=\"" +
           std::to_string(protection_.spinCount) + "\" " + common + "saltValue=\"" +
           base64(passwordSalt_) + "\" encryptedVerifierHashInput=\"" + base64(input) +
           "\" encryptedVerifierHashValue=\"" + base64(value) + "\" encryptedKeyValue=\"" +
           base64(key) + "\"/></keyEncryptor></keyEncryptors></encryption>";
}

void PageProtection::protectPage(std::uint32_t number, std::uint8_t* page) const {
    // Both ciphers start from the per-page key, so each page is encrypted on its own and pages can
    // be written in any order.
    const auto key = pageKey(encodingKey_, number);
    if (protection_.encryption == Protection::Encryption::JetRc4) {
        RC4_KEY schedule;
        RC4_set_key(&schedule, 4, key.data());
        // RC4 keyed with the 4 page-key bytes runs over the whole page in place.
        RC4(&schedule, std::size_t(kPageSize), page, page);
    } else if (protection_.encryption == Protection::Encryption::AgileAes) {
        // The IV is H(keyDataSalt + page key); AES-CBC uses its first 16 bytes.
        const Bytes iv =
            hash(digest(protection_.agileHash),
                 {{keyDataSalt_.data(), keyDataSalt_.size()}, {key.data(), key.size()}});
        // 4096 is a multiple of 16, so the page needs no padding and keeps its size.
        aesCbc(secretKey_, iv.data(), page, std::size_t(kPageSize));
    }
}

} // namespace varrowmere::jet
