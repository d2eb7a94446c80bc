#pragma once
// The ciphers of protected Access files' pages. Each page has its own key: the file's 4-byte
// encoding key (header page, 0x3E) with the page number laid over it (XOR, little-endian).

#include "Primitives.h"
#include "platform/access/PageCipher.h"

#include <array>

namespace varrowmere::crypto {

// The page key of page `number`.
std::array<std::uint8_t, 4> pageKey(const std::array<std::uint8_t, 4>& encodingKey,
                                    std::uint32_t number);

// Jet 3 and Jet 4 "encoded" databases: RC4 over the whole page with the page key itself.
class JetRc4PageCipher : public PageCipher {
  public:
    explicit JetRc4PageCipher(std::array<std::uint8_t, 4> encodingKey) : key_(encodingKey) {}
    void decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const override;

  private:
    std::array<std::uint8_t, 4> key_;
};

// ACE files encrypted with Office RC4 CryptoAPI encryption: RC4 with a key of
// SHA-1(base hash, page key), cut to the key size (40-bit keys padded to 128 bits with zeros).
class CryptoApiRc4PageCipher : public PageCipher {
  public:
    CryptoApiRc4PageCipher(std::array<std::uint8_t, 4> encodingKey, Bytes baseHash,
                           std::size_t keyBits)
        : key_(encodingKey), baseHash_(std::move(baseHash)), keyBits_(keyBits) {}
    void decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const override;
    // The RC4 key for `block` (a page key, or the block number 0 of the verifier).
    Bytes keyFor(std::span<const std::uint8_t> block) const;

  private:
    std::array<std::uint8_t, 4> key_;
    Bytes baseHash_;
    std::size_t keyBits_;
};

// ACE files encrypted with Office agile encryption: the block cipher in CBC mode with the
// file's secret key, and as IV the key data's hash of (its salt, page key), cut to a block.
class AgilePageCipher : public PageCipher {
  public:
    AgilePageCipher(std::array<std::uint8_t, 4> encodingKey, std::string cipher, Bytes secretKey,
                    Bytes salt, std::string hash, std::size_t blockSize)
        : key_(encodingKey), cipher_(std::move(cipher)), secretKey_(std::move(secretKey)),
          salt_(std::move(salt)), digest_(hash), blockSize_(blockSize) {}
    void decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const override;

  private:
    std::array<std::uint8_t, 4> key_;
    std::string cipher_;
    Bytes secretKey_;
    Bytes salt_;
    Digest digest_;
    std::size_t blockSize_;
};

} // namespace varrowmere::crypto
