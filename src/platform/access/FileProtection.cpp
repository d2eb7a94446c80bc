#include "FileProtection.h"

#include "JetRc4.h"
#include "convert/SourceDatabase.h"

namespace varrowmere {

namespace {

// Jet 3 and Jet 4 files "encoded" without a password: every page but the header is RC4 under
// the database key with the page's number XORed into it.
class JetPageEncoding : public PageCipher {
  public:
    explicit JetPageEncoding(uint32_t databaseKey) : key_(databaseKey) {}
    void decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const override {
        const uint32_t key = key_ ^ number;
        const uint8_t bytes[4] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16),
                                  uint8_t(key >> 24)};
        rc4Transform(bytes, page);
    }

  private:
    uint32_t key_;
};

} // namespace

bool isProtected(const JetHeader& header) {
    // ACE files protected by a password are encrypted as a whole; the key field is then set.
    return (header.ace() && header.databaseKey != 0) || header.hasDatabasePassword();
}

void refuseProtected(const JetHeader& header, const std::string& path) {
    const std::string quoted = "'" + path + "'";
    if (header.ace() && header.databaseKey != 0)
        throw PasswordRefused("Not a valid password. " + quoted +
                                  " is encrypted with a database password and cannot be read; "
                                  "decrypt it in Access (remove the password) and convert it "
                                  "again.",
                              false);
    throw PasswordRefused("Not a valid password. " + quoted +
                              " is protected by a database password and is not read; remove "
                              "the password in Access and convert it again.",
                          false);
}

// Protected and encrypted files are refused here until the ciphers and password checks
// (platform/access/crypto) take this place over: they then verify the passwords and hand back
// the cipher for the pages.
std::unique_ptr<PageCipher> unlockPages(const JetHeader& header,
                                        std::span<const uint8_t> /*headerPage*/,
                                        const std::vector<std::string>& /*passwords*/,
                                        const std::string& path) {
    if (isProtected(header)) refuseProtected(header, path);
    // Jet files whose pages are encoded without a password.
    if (header.databaseKey != 0) return std::make_unique<JetPageEncoding>(header.databaseKey);
    return nullptr;
}

} // namespace varrowmere
