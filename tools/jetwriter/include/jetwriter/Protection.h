// How a written Access file is protected, the ways Access protects files: a Jet 4 database
// password (kept masked in the header page, pages plain), Jet RC4 page encoding ("Encode
// database"), and, for ACE files, Office agile encryption with a password.
#pragma once

#include <cstdint>
#include <string>

namespace varrowmere::jet {

struct Protection {
    enum class Encryption {
        None,     // pages stored plain
        JetRc4,   // Jet 4: every page RC4-encoded with a key kept in the header
        AgileAes, // ACE: every page AES-CBC encrypted, the key unlocked by the password
    };
    // Jet 4: the database password (up to 20 characters); AgileAes: the encryption's password.
    std::string password;
    Encryption encryption = Encryption::None;
    // AgileAes: the hash ("SHA512" with AES-256, as Access 2010 and later, or "SHA1" with
    // AES-128, as Access 2007) and the spin count.
    std::string agileHash = "SHA512";
    std::uint32_t spinCount = 100000;

    bool any() const { return !password.empty() || encryption != Encryption::None; }
};

} // namespace varrowmere::jet
