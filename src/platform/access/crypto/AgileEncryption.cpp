/*
 * Parses an agile EncryptionInfo and checks passwords against it. The constructor checks the
 * reserved value and pulls the keyData and encryptedKey attributes out of the XML descriptor with
 * a small scanner. It then validates both ciphers and the three encrypted secrets, and
 * test-decrypts once, so an unknown cipher or key length fails here rather than in unlock. unlock
 * spins the salted password hash and derives one key per secret from it. It decrypts the verifier
 * input and value and compares them, then decrypts the file's key for an AgilePageCipher that uses
 * the data cipher's salt and hash.
 */
#include "AgileEncryption.h"

#include "PageCiphers.h"

#include <stdexcept>

namespace varrowmere::crypto {

namespace {

constexpr std::uint16_t Reserved = 0x40;
constexpr std::size_t DescriptorStart = 8; // version (4), reserved (4)
// A larger spinCount in the descriptor is treated as damage.
constexpr std::uint32_t MaximumSpinCount = 10'000'000;

// The attributes of the first element named `name` (with any namespace prefix).
std::map<std::string, std::string> attributesOf(const std::string& xml, const std::string& name) {
    // A match counts only where the name follows '<' or ':' and is followed by whitespace. So
    // "<p:encryptedKey spinCount=..." matches, while "<keyDataX" or an element with no attributes
    // does not.
    std::size_t at = 0;
    while ((at = xml.find(name, at)) != std::string::npos) {
        const std::size_t end = at + name.size();
        const bool startsTag = at > 0 && (xml[at - 1] == '<' || xml[at - 1] == ':');
        if (startsTag && end < xml.size() &&
            (xml[end] == ' ' || xml[end] == '\t' || xml[end] == '\r' || xml[end] == '\n'))
            break;
        at = end;
    }
    if (at == std::string::npos)
        throw EncryptionHeaderDamaged("the descriptor has no " + name + " element");
    const std::size_t close = xml.find('>', at);
    if (close == std::string::npos)
        throw EncryptionHeaderDamaged("the descriptor's " + name + " element is cut short");
    std::map<std::string, std::string> attributes;
    std::size_t i = at + name.size();
    // Reads key="value" or key='value' pairs up to the closing '>'. The key runs from the first
    // non-space character to '=', and the quote must follow '=' directly. For example, `
    // saltSize="16"` gives "saltSize" → "16". A repeated key keeps its last value.
    while (i < close) {
        const std::size_t eq = xml.find('=', i);
        if (eq == std::string::npos || eq >= close) break;
        std::size_t keyStart = i;
        while (keyStart < eq && std::isspace(static_cast<unsigned char>(xml[keyStart])))
            ++keyStart;
        const char quote = xml[eq + 1];
        if (quote != '"' && quote != '\'')
            throw EncryptionHeaderDamaged("the descriptor's " + name + " element is malformed");
        const std::size_t valueEnd = xml.find(quote, eq + 2);
        if (valueEnd == std::string::npos || valueEnd > close)
            throw EncryptionHeaderDamaged("the descriptor's " + name + " element is malformed");
        attributes[xml.substr(keyStart, eq - keyStart)] = xml.substr(eq + 2, valueEnd - eq - 2);
        i = valueEnd + 1;
    }
    return attributes;
}

const std::string& attribute(const std::map<std::string, std::string>& element,
                             const std::string& name) {
    const auto found = element.find(name);
    if (found == element.end())
        throw EncryptionHeaderDamaged("the descriptor has no " + name + " attribute");
    return found->second;
}

// Accepts only 1 to 9 decimal digits, so the value stays below 10^9. "128" gives 128, while "",
// "-1" or "1e3" throw.
std::size_t number(const std::map<std::string, std::string>& element, const std::string& name) {
    const std::string& text = attribute(element, name);
    std::size_t value = 0;
    if (text.empty() || text.size() > 9) throw EncryptionHeaderDamaged("a bad " + name);
    for (char c : text) {
        if (c < '0' || c > '9') throw EncryptionHeaderDamaged("a bad " + name);
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// fromBase64's invalid_argument is reported as a damaged header.
Bytes base64(const std::map<std::string, std::string>& element, const std::string& name) {
    try {
        return fromBase64(attribute(element, name));
    } catch (const std::invalid_argument&) {
        throw EncryptionHeaderDamaged("the descriptor's " + name + " is not base64");
    }
}

} // namespace

// Uses the first matching element of each name in the descriptor.
AgileDescriptor AgileDescriptor::parse(const std::string& xml) {
    return {attributesOf(xml, "keyData"), attributesOf(xml, "encryptedKey")};
}

// Only CBC chaining is taken. The key must be a nonzero whole number of bytes and the block size
// nonzero. The salt must be at least one block long, because its first block serves as the IV.
// Constructing a Digest tests the hash name, and its invalid_argument becomes
// EncryptionUnsupported.
AgileEncryption::Cipher AgileEncryption::cipherOf(const std::map<std::string, std::string>& e) {
    Cipher cipher{attribute(e, "cipherAlgorithm"), attribute(e, "hashAlgorithm"),
                  number(e, "keyBits"), number(e, "blockSize"), base64(e, "saltValue")};
    if (attribute(e, "cipherChaining") != "ChainingModeCBC")
        throw EncryptionUnsupported("agile encryption with " + attribute(e, "cipherChaining"));
    if (cipher.keyBits % 8 != 0 || cipher.keyBits == 0 || cipher.blockSize == 0 ||
        cipher.salt.size() < cipher.blockSize)
        throw EncryptionHeaderDamaged("the descriptor's key or block size cannot be");
    try {
        Digest digest(cipher.hash);
    } catch (const std::invalid_argument& e) {
        throw EncryptionUnsupported(std::string("agile encryption with an ") + e.what());
    }
    return cipher;
}

AgileEncryption::AgileEncryption(std::array<std::uint8_t, 4> encodingKey, const HeaderBytes& info)
    : encodingKey_(encodingKey) {
    if (info.u16(4) != Reserved)
        throw EncryptionHeaderDamaged("the agile descriptor's reserved value is not 0x40");
    // The XML descriptor is everything after the version and reserved fields.
    const auto text = info.slice(DescriptorStart, info.size() - DescriptorStart);
    const AgileDescriptor descriptor =
        AgileDescriptor::parse(std::string(text.begin(), text.end()));
    data_ = cipherOf(descriptor.keyData);
    password_ = cipherOf(descriptor.passwordKey);
    // The spin count is read from the password key encryptor only.
    const std::size_t spins = number(descriptor.passwordKey, "spinCount");
    if (spins > MaximumSpinCount)
        throw EncryptionHeaderDamaged("a spin count of " + std::to_string(spins));
    spinCount_ = static_cast<std::uint32_t>(spins);
    encryptedVerifierInput_ = base64(descriptor.passwordKey, "encryptedVerifierHashInput");
    encryptedVerifierValue_ = base64(descriptor.passwordKey, "encryptedVerifierHashValue");
    encryptedKeyValue_ = base64(descriptor.passwordKey, "encryptedKeyValue");
    // Each secret is decrypted by CBC in whole blocks of the password cipher, so each must be a
    // nonzero multiple of its block size.
    for (const Bytes* secret :
         {&encryptedVerifierInput_, &encryptedVerifierValue_, &encryptedKeyValue_})
        if (secret->empty() || secret->size() % password_.blockSize != 0)
            throw EncryptionHeaderDamaged("an encrypted verifier of a bad length");
    // unlock cuts the decrypted key to the data key's length, so the encrypted value must hold at
    // least that many bytes.
    if (encryptedKeyValue_.size() < data_.keyBits / 8)
        throw EncryptionHeaderDamaged("an encrypted key shorter than the key");
    // Decrypts one zero block under an all-zero key for each cipher. Only whether cbcDecrypt
    // throws matters here; the results are discarded.
    try { // the ciphers and key lengths exist in libcrypto
        Bytes probe(password_.blockSize);
        cbcDecrypt(password_.algorithm, Bytes(password_.keyBits / 8), password_.salt, probe);
        Bytes page(data_.blockSize);
        cbcDecrypt(data_.algorithm, Bytes(data_.keyBits / 8), data_.salt, page);
    } catch (const std::invalid_argument& e) {
        throw EncryptionUnsupported(std::string("agile encryption with an ") + e.what());
    }
}

// Hashes spunHash followed by block, then fits the hash to keyBytes. A SHA-1 hash of 20 bytes for
// a 256-bit key gets twelve 0x36 bytes added; for a 128-bit key it is cut to 16 bytes.
Bytes AgileEncryption::derivedKey(const Digest& digest, const Bytes& spunHash,
                                  std::span<const std::uint8_t> block, std::size_t keyBytes) {
    return resized(digest.of({spunHash, block}), keyBytes, 0x36);
}

std::unique_ptr<PageCipher> AgileEncryption::unlock(const std::string& password) const {
    const Digest digest(password_.hash);
    // The salt is hashed with the password, and that hash is spun spinCount_ times.
    const Bytes spun =
        digest.spin(digest.of({password_.salt, officePassword(password)}), spinCount_);
    const std::size_t keyBytes = password_.keyBits / 8;
    // The first block of the password salt is the IV for all three secrets.
    const auto iv = std::span<const std::uint8_t>(password_.salt).first(password_.blockSize);

    Bytes input = encryptedVerifierInput_;
    cbcDecrypt(password_.algorithm, derivedKey(digest, spun, VerifierInputBlock, keyBytes), iv,
               input);
    Bytes value = encryptedVerifierValue_;
    cbcDecrypt(password_.algorithm, derivedKey(digest, spun, VerifierValueBlock, keyBytes), iv,
               value);
    // The expected value hashes the first salt-size bytes of the decrypted verifier input. The
    // decrypted value may run past the hash to fill whole blocks, so only its prefix is compared.
    // A SHA-1 hash of 20 bytes sits in a 32-byte value with AES blocks. A mismatch means a wrong
    // password.
    const std::size_t saltBytes = std::min(password_.salt.size(), input.size());
    const Bytes expected = digest.of({std::span(input).first(saltBytes)});
    if (value.size() < expected.size() ||
        !std::equal(expected.begin(), expected.end(), value.begin()))
        return nullptr;

    Bytes secret = encryptedKeyValue_;
    cbcDecrypt(password_.algorithm, derivedKey(digest, spun, KeyValueBlock, keyBytes), iv, secret);
    // Drops the block padding. A 256-bit data key keeps 32 bytes.
    secret.resize(data_.keyBits / 8);
    return std::make_unique<AgilePageCipher>(encodingKey_, data_.algorithm, std::move(secret),
                                             data_.salt, data_.hash, data_.blockSize);
}

// Gives, for example, "agile AES-256 with SHA512, 100000 spins".
std::string AgileEncryption::kind() const {
    return "agile " + data_.algorithm + "-" + std::to_string(data_.keyBits) + " with " +
           password_.hash + ", " + std::to_string(spinCount_) + " spins";
}

} // namespace varrowmere::crypto
