// OpenSSL 3 deprecates the low-level RC4 functions in favour of EVP, where RC4 lives only in the
// legacy provider, which Debian does not load by default. The low-level functions are still in
// libcrypto and need no provider; only this file uses them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "JetRc4.h"

#include <openssl/rc4.h>

namespace varrowmere {

void rc4Transform(std::span<const uint8_t> key, std::span<uint8_t> data) {
    RC4_KEY state;
    RC4_set_key(&state, static_cast<int>(key.size()), key.data());
    RC4(&state, data.size(), data.data(), data.data());
}

} // namespace varrowmere
