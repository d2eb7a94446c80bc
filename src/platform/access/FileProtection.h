#pragma once
// Where a file's protection meets the reader: the one place that decides, from the header page,
// whether the file opens, and with which cipher its pages are read.

#include "PageCipher.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace varrowmere {

// Verifies the protection of the file whose header page (as stored) is `headerPage` against
// `passwords` (a Jet database password, Jet page encoding, ACE encryption), before anything
// else of the file is read, and returns the cipher for its pages; null when its pages are
// stored plain. Throws PasswordRefused when the file is protected and none of the passwords
// opens it, and SourceRefused when its encryption cannot be read.
std::unique_ptr<PageCipher> unlockPages(std::span<const uint8_t> headerPage,
                                        const std::vector<std::string>& passwords,
                                        const std::string& path);

} // namespace varrowmere
