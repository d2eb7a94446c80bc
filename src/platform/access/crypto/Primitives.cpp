/*
 * Wraps libcrypto for the few operations protected files need: digests chosen by name, RC4 through
 * the low-level key schedule, AES in CBC mode without padding, and base64 decoding. Each libcrypto
 * context is owned by a unique_ptr with a freeing deleter, so a thrown error still releases it.
 * Rc4Stream is the one object that keeps cipher state from call to call.
 */
#include "Primitives.h"

// RC4 is offered by OpenSSL 3 only through the legacy provider for EVP; its low-level functions
// need no provider and are still built on Debian, but are marked deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <algorithm>
#include <cctype>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rc4.h>
#include <stdexcept>

namespace varrowmere::crypto {

namespace {

// Uppercases ASCII letters only; each char goes through unsigned char so bytes above 0x7F never
// reach toupper as negative values.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Matches case-insensitively, with or without the hyphen, so "sha-512" and "SHA512" both give
// SHA-512.
const EVP_MD* digestNamed(const std::string& name) {
    const std::string n = upper(name);
    if (n == "SHA1" || n == "SHA-1") return EVP_sha1();
    if (n == "SHA256" || n == "SHA-256") return EVP_sha256();
    if (n == "SHA384" || n == "SHA-384") return EVP_sha384();
    if (n == "SHA512" || n == "SHA-512") return EVP_sha512();
    if (n == "MD5") return EVP_md5();
    throw std::invalid_argument("unsupported hash algorithm \"" + name + "\"");
}

// Only AES is offered, and the key's length picks the variant: 16, 24 or 32 bytes. Any other
// length throws, even for AES.
const EVP_CIPHER* cbcCipher(const std::string& name, std::size_t keyBytes) {
    if (upper(name) == "AES") {
        if (keyBytes == 16) return EVP_aes_128_cbc();
        if (keyBytes == 24) return EVP_aes_192_cbc();
        if (keyBytes == 32) return EVP_aes_256_cbc();
    }
    throw std::invalid_argument("unsupported cipher \"" + name + "\" with a key of " +
                                std::to_string(keyBytes * 8) + " bits");
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Works in place, with input and output in the same buffer. Padding is turned off, so the single
// update must return exactly as many bytes as it took, and a short count is treated as failure. No
// final call is made; the check on written confirms every block came back.
void cbc(bool encrypt, const std::string& name, std::span<const std::uint8_t> key,
         std::span<const std::uint8_t> iv, std::span<std::uint8_t> data) {
    const EVP_CIPHER* cipher = cbcCipher(name, key.size());
    const auto block = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher));
    // A longer IV is accepted; the cipher reads only the first IV-length bytes.
    if (iv.size() < static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher)))
        throw std::invalid_argument("the initialisation vector is too short");
    // For AES's 16-byte block, 4096 bytes pass and 4100 do not.
    if (data.size() % block != 0)
        throw std::invalid_argument("the data is not a whole number of cipher blocks");
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    int written = 0;
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_CipherUpdate(context.get(), data.data(), &written, data.data(),
                         static_cast<int>(data.size())) != 1 ||
        static_cast<std::size_t>(written) != data.size())
        throw std::runtime_error("libcrypto could not run the block cipher");
}

} // namespace

// Looks the name up once; of() and spin() reuse md_ and size_.
Digest::Digest(const std::string& name) : name_(name) {
    const EVP_MD* md = digestNamed(name);
    md_ = md;
    size_ = static_cast<std::size_t>(EVP_MD_get_size(md));
}

// Parts are fed in order as one message, so of({a, b}) is the digest of a followed by b. The
// output is sized by the digest, then trimmed to the length libcrypto reports.
Bytes Digest::of(std::initializer_list<std::span<const std::uint8_t>> parts) const {
    struct Free {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), static_cast<const EVP_MD*>(md_), nullptr) != 1)
        throw std::runtime_error("libcrypto could not start a " + name_ + " digest");
    for (const auto& part : parts)
        if (EVP_DigestUpdate(context.get(), part.data(), part.size()) != 1)
            throw std::runtime_error("libcrypto could not compute a " + name_ + " digest");
    Bytes out(size_);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), out.data(), &length) != 1)
        throw std::runtime_error("libcrypto could not finish a " + name_ + " digest");
    out.resize(length);
    return out;
}

Bytes Digest::spin(Bytes hash, std::uint32_t count) const {
    struct Free {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    if (!context) throw std::runtime_error("libcrypto could not start a " + name_ + " digest");
    const auto* md = static_cast<const EVP_MD*>(md_);
    // The final call writes size_ bytes into hash in place, so hash is first cut or zero-padded to
    // that size.
    hash.resize(size_);
    // With count 2: h1 = H(00 00 00 00, h0) and h2 = H(01 00 00 00, h1). Count 0 returns the start
    // value resized. One context is reinitialised each round rather than allocated anew.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t iterator[4] = {
            static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
            static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 24)};
        unsigned int length = 0;
        if (EVP_DigestInit_ex(context.get(), md, nullptr) != 1 ||
            EVP_DigestUpdate(context.get(), iterator, sizeof iterator) != 1 ||
            EVP_DigestUpdate(context.get(), hash.data(), hash.size()) != 1 ||
            EVP_DigestFinal_ex(context.get(), hash.data(), &length) != 1)
            throw std::runtime_error("libcrypto could not compute a " + name_ + " digest");
    }
    return hash;
}

// Each call makes a fresh schedule, so two calls with the same key both start the keystream from
// its beginning.
void rc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data) {
    Rc4Stream stream(key);
    stream.apply(data);
}

// The RC4_KEY sits behind void* so the header needs no OpenSSL include. The destructor deletes it,
// and copying is deleted so it is freed only once.
Rc4Stream::Rc4Stream(std::span<const std::uint8_t> key) : state_(new RC4_KEY) {
    RC4_set_key(static_cast<RC4_KEY*>(state_), static_cast<int>(key.size()), key.data());
}

Rc4Stream::~Rc4Stream() {
    delete static_cast<RC4_KEY*>(state_);
}

// Continues the keystream where the last call stopped: 16 bytes then 20 bytes give the same result
// as 36 bytes at once.
void Rc4Stream::apply(std::span<std::uint8_t> data) {
    RC4(static_cast<RC4_KEY*>(state_), data.size(), data.data(), data.data());
}

void cbcDecrypt(const std::string& cipher, std::span<const std::uint8_t> key,
                std::span<const std::uint8_t> iv, std::span<std::uint8_t> data) {
    cbc(false, cipher, key, iv, data);
}

void cbcEncrypt(const std::string& cipher, std::span<const std::uint8_t> key,
                std::span<const std::uint8_t> iv, std::span<std::uint8_t> data) {
    cbc(true, cipher, key, iv, data);
}

Bytes fromBase64(const std::string& text) {
    std::string clean;
    // Whitespace is dropped first, so base64 that is broken across lines still decodes.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
    if (clean.empty() || clean.size() % 4 != 0) throw std::invalid_argument("not base64 text");
    // Four characters decode to three bytes. EVP_DecodeBlock counts padding positions as zero
    // bytes, so they are removed afterwards: "QQ==" gives 3 bytes, minus 2, leaving one byte.
    Bytes out(clean.size() / 4 * 3);
    const int length =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                        static_cast<int>(clean.size()));
    if (length < 0) throw std::invalid_argument("not base64 text");
    std::size_t padding = 0;
    if (clean.ends_with("=="))
        padding = 2;
    else if (clean.ends_with("="))
        padding = 1;
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

// Takes the vector by value so the caller can move it in.
Bytes resized(Bytes bytes, std::size_t size, std::uint8_t pad) {
    bytes.resize(size, pad);
    return bytes;
}

} // namespace varrowmere::crypto
