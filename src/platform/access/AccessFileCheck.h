#pragma once
// Looks at an Access file before libmdb is allowed near it. libmdb reads whatever it is given:
// it ignores a database password and prints to stderr on files it does not understand. The
// check refuses, with a message that names the file, everything libmdb must not read.

#include <cstdint>
#include <string>

namespace varrowmere {

struct AccessFileInfo {
    int jetVersion = 0; // 0 Jet 3, 1 Jet 4, 2 and above ACE
    int pageSize = 0;
    uint64_t pageCount = 0;
};

class AccessFileCheck {
  public:
    // Throws SourceError when the file is missing, a folder, empty, truncated, not an Access
    // database, protected by a database password or encrypted.
    static AccessFileInfo inspect(const std::string& path);
};

} // namespace varrowmere
