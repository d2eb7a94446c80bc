// Protects a file as it is written: fills the header page's protection fields and encodes or
// encrypts every other page, on OpenSSL's libcrypto.
#pragma once

#include "jetwriter/Column.h"
#include "jetwriter/Protection.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere::jet {

class PageProtection {
  public:
    // Throws JetWriterError for a protection the format does not have (agile encryption of a
    // Jet 4 file, RC4 encoding or a plain database password of an ACE file, a password too
    // long or with characters UTF-16 cannot hold in 20 units).
    PageProtection(Format format, const Protection& protection);

    // The header page's fields, with its encoded block (0x18–0x97) still plain: the encoding
    // key (0x3E), the creation date (0x72) and the masked password (0x42), and for ACE
    // encryption the encryption header at 0x299.
    void fillHeader(std::uint8_t* page) const;
    // Encodes or encrypts page `number` (not 0) in place.
    void protectPage(std::uint32_t number, std::uint8_t* page) const;
    bool encryptsPages() const;

  private:
    std::string agileDescriptor() const;
    // AES-128 with SHA-1 (as Access 2007 writes), AES-256 with SHA-512 (Access 2010 and later).
    std::size_t keyBytes() const;

    Format format_;
    Protection protection_;
    std::array<std::uint8_t, 4> encodingKey_{};
    std::vector<std::uint8_t> secretKey_;   // AgileAes: the pages' AES key
    std::vector<std::uint8_t> keyDataSalt_; // AgileAes: the salt of the pages' IVs
    std::vector<std::uint8_t> passwordSalt_;
    std::vector<std::uint8_t> verifierInput_;
};

} // namespace varrowmere::jet
