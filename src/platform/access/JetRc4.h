#pragma once
// RC4 from OpenSSL's libcrypto, as Jet uses it to mask its header page.

#include <cstdint>
#include <span>

namespace varrowmere {

// Encrypts or decrypts (the same operation) `data` in place under `key`.
void rc4Transform(std::span<const uint8_t> key, std::span<uint8_t> data);

} // namespace varrowmere
