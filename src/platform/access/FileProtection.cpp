/*
 * Passes the header page, passwords and path straight to unlockAccessFile, which alone decides how
 * the file's pages are read.
 */
#include "FileProtection.h"

#include "crypto/AccessProtection.h"

namespace varrowmere {

std::unique_ptr<PageCipher> unlockPages(std::span<const uint8_t> headerPage,
                                        const std::vector<std::string>& passwords,
                                        const std::string& path) {
    return unlockAccessFile(headerPage, passwords, path);
}

} // namespace varrowmere
