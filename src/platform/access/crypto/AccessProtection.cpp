/*
 * Decides whether an Access file opens with the passwords given, and returns the cipher for its
 * pages. unlockAccessFile reads page 0 with JetHeader. An ACE file with encoded pages goes to
 * OfficeEncryption, which tries each password in turn. Otherwise a database password stored in the
 * header must match one of those given, and encoded pages get a JetRc4PageCipher built from the
 * header's key. accessHeaderIsProtected and accessFileIsProtected only look, with no passwords,
 * and answer false for anything that does not read as a header.
 */
#include "AccessProtection.h"

#include "JetHeader.h"
#include "OfficeEncryption.h"
#include "PageCiphers.h"
#include "convert/design/SourceDatabase.h"

#include <fstream>

namespace varrowmere {

namespace {

using crypto::JetHeader;
using crypto::OfficeEncryption;

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// The flag passed to PasswordRefused is anyGiven. It is true when passwords were tried and all
// failed, and false when none were given.
[[noreturn]] void refusePassword(const std::string& path, bool anyGiven, const char* what) {
    if (anyGiven)
        throw PasswordRefused(quoted(path) + " is " + what +
                                  ", and no password given opens it: wrong password.",
                              true);
    throw PasswordRefused(quoted(path) + " is " + what + ": password needed.", false);
}

// Errors from reading the encryption header become SourceRefused naming the file. The first
// password whose unlock returns a cipher wins, and an empty list is refused as "password needed".
std::unique_ptr<PageCipher> unlockEncrypted(const JetHeader& header,
                                            const std::vector<std::string>& passwords,
                                            const std::string& path) {
    std::unique_ptr<OfficeEncryption> encryption;
    try {
        encryption = OfficeEncryption::read(header);
    } catch (const crypto::EncryptionHeaderDamaged& e) {
        throw SourceRefused("The encryption header of " + quoted(path) + " is damaged (" +
                            e.what() + "); the file cannot be decrypted.");
    } catch (const crypto::EncryptionUnsupported& e) {
        throw SourceRefused(quoted(path) + " is encrypted with " + e.what() +
                            ", which this program cannot decrypt.");
    }
    for (const auto& password : passwords)
        if (auto cipher = encryption->unlock(password)) return cipher;
    refusePassword(path, !passwords.empty(), "encrypted with a password");
}

} // namespace

std::unique_ptr<PageCipher> unlockAccessFile(std::span<const std::uint8_t> headerPage,
                                             const std::vector<std::string>& passwords,
                                             const std::string& path) {
    JetHeader header;
    try {
        header = JetHeader::read(headerPage);
    } catch (const std::invalid_argument&) {
        throw SourceRefused("Unrecognized database format " + quoted(path) + ".");
    }
    // This check comes first, so an ACE file with encoded pages never goes through the
    // database-password check below.
    if (header.isAce() && header.pagesEncoded()) return unlockEncrypted(header, passwords, path);
    if (header.hasPassword()) {
        bool opens = false;
        // The || stops calling passwordIs once one password has matched. An empty password never
        // matches, because passwordIs rejects it.
        for (const auto& password : passwords)
            opens = opens || header.passwordIs(password);
        if (!opens) refusePassword(path, !passwords.empty(), "protected by a database password");
    }
    // This is reached only when no database password is set or one of the given passwords matched
    // it.
    if (header.pagesEncoded())
        return std::make_unique<crypto::JetRc4PageCipher>(header.encodingKey());
    return nullptr;
}

bool accessHeaderIsProtected(std::span<const std::uint8_t> headerPage) {
    try {
        const JetHeader header = JetHeader::read(headerPage);
        return (header.isAce() && header.pagesEncoded()) || header.hasPassword();
    } catch (const std::invalid_argument&) {
        return false;
    }
}

bool accessFileIsProtected(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Reads up to 4096 bytes and shrinks the page to what was read. JetHeader::read rejects
    // anything under 0x200 bytes, so a short file answers false.
    std::vector<std::uint8_t> page(4096);
    in.read(reinterpret_cast<char*>(page.data()), static_cast<std::streamsize>(page.size()));
    page.resize(static_cast<std::size_t>(in.gcount()));
    return accessHeaderIsProtected(page);
}

} // namespace varrowmere
