#pragma once
// The few cryptographic operations protected Access files need, each a thin call into OpenSSL's
// libcrypto: message digests, RC4 and block ciphers in CBC mode without padding. Nothing here
// implements a cipher or a hash itself.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varrowmere::crypto {

using Bytes = std::vector<std::uint8_t>;

// A digest by its name in the encryption descriptor ("SHA1", "SHA512", ...). Throws
// std::invalid_argument for a name libcrypto does not know.
class Digest {
  public:
    explicit Digest(const std::string& name);
    // The digest of the parts, one after the other.
    Bytes of(std::initializer_list<std::span<const std::uint8_t>> parts) const;
    // Office's spun password hash: `count` times h = H(i as 4 bytes little-endian, h), i from 0.
    Bytes spin(Bytes start, std::uint32_t count) const;
    std::size_t size() const { return size_; }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    const void* md_ = nullptr; // const EVP_MD*
    std::size_t size_ = 0;
};

// RC4 over `data` in place, with a fresh key schedule.
void rc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

// One RC4 stream for several pieces in a row (the verifier, then its hash).
class Rc4Stream {
  public:
    explicit Rc4Stream(std::span<const std::uint8_t> key);
    ~Rc4Stream();
    Rc4Stream(const Rc4Stream&) = delete;
    Rc4Stream& operator=(const Rc4Stream&) = delete;
    void apply(std::span<std::uint8_t> data);

  private:
    void* state_; // RC4_KEY
};

// A block cipher in CBC mode without padding, by the descriptor's name ("AES") and the key's
// length. `data.size()` must be a multiple of the block size. Throws std::invalid_argument for a
// cipher or key length libcrypto does not offer, std::runtime_error when libcrypto fails.
void cbcDecrypt(const std::string& cipher, std::span<const std::uint8_t> key,
                std::span<const std::uint8_t> iv, std::span<std::uint8_t> data);
void cbcEncrypt(const std::string& cipher, std::span<const std::uint8_t> key,
                std::span<const std::uint8_t> iv, std::span<std::uint8_t> data);

// Base64 text as bytes; throws std::invalid_argument for text that is not base64.
Bytes fromBase64(const std::string& text);

// `bytes` cut or padded with `pad` to `size`.
Bytes resized(Bytes bytes, std::size_t size, std::uint8_t pad);

} // namespace varrowmere::crypto
