#pragma once
// The one door to a protected Access file: checks its database password or its encryption
// against the passwords given, before anything else of the file is read.

#include "platform/access/PageCipher.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace varrowmere {

// Verifies the file's protection against `passwords` and returns the cipher for its pages,
// nullptr when its pages are stored plain (no password, or a Jet database password only).
// `headerPage`: page 0 exactly as stored in the file. Throws PasswordRefused (no password
// given, or none of them is the file's) or SourceRefused (an encryption header that is
// damaged or of a kind not supported).
std::unique_ptr<PageCipher> unlockAccessFile(std::span<const std::uint8_t> headerPage,
                                             const std::vector<std::string>& passwords,
                                             const std::string& path);

// Whether the header page asks for a password (a database password or Office encryption).
// False for anything that is not an Access header page.
bool accessHeaderIsProtected(std::span<const std::uint8_t> headerPage);

// The same for the file at `path`, read from its first page; false when it cannot be read.
bool accessFileIsProtected(const std::string& path);

} // namespace varrowmere
