#pragma once
// Looks at an Access file before libmdb is allowed near it. libmdb reads whatever it is given:
// it prints to stderr on files it does not understand. The check refuses, with a message that
// names the file, everything libmdb must not read; passwords are checked by unlockAccessFile.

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
    // Throws SourceError when the file is missing, a folder, empty, truncated or not an Access
    // database.
    static AccessFileInfo inspect(const std::string& path);
};

} // namespace varrowmere
