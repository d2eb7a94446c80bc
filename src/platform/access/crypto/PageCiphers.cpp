/*
 * Decrypts one page in place with the key that pageKey derives from the file's encoding key and
 * the page number, in the way each of the three formats does.
 */
#include "PageCiphers.h"

namespace varrowmere::crypto {

// Byte i is key byte i XOR byte i of the number, lowest first: key 10 20 30 40 and page 0x0102
// give 12 21 30 40.
std::array<std::uint8_t, 4> pageKey(const std::array<std::uint8_t, 4>& encodingKey,
                                    std::uint32_t number) {
    std::array<std::uint8_t, 4> key{};
    for (int i = 0; i < 4; ++i)
        key[i] = encodingKey[i] ^ static_cast<std::uint8_t>(number >> (8 * i));
    return key;
}

void JetRc4PageCipher::decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const {
    rc4(pageKey(key_, number), page);
}

Bytes CryptoApiRc4PageCipher::keyFor(std::span<const std::uint8_t> block) const {
    static const Digest sha1("SHA1");
    // SHA-1 of the base hash and then the block, cut to keyBits/8 bytes; a 40-bit key keeps 5
    // bytes, then gets 11 zero bytes.
    Bytes key = resized(sha1.of({baseHash_, block}), keyBits_ / 8, 0);
    if (keyBits_ == 40) key.resize(16, 0);
    return key;
}

void CryptoApiRc4PageCipher::decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const {
    rc4(keyFor(pageKey(key_, number)), page);
}

void AgilePageCipher::decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const {
    const auto block = pageKey(key_, number);
    // The digest is cut to one block, or padded with 0x36 when it is shorter than a block.
    const Bytes iv = resized(digest_.of({salt_, block}), blockSize_, 0x36);
    cbcDecrypt(cipher_, secretKey_, iv, page);
}

} // namespace varrowmere::crypto
