#pragma once
// Looks at a file before the reader opens it: that it is there, a regular file, an Access
// database by its magic and version, and a whole number of pages long. Refuses, with a message
// that names the file, everything else.

#include "JetHeader.h"

#include <cstdint>
#include <string>

namespace varrowmere {

struct AccessFileInfo {
    int jetVersion = 0; // 0 Jet 3, 1 Jet 4, 2 and above ACE
    int pageSize = 0;
    uint64_t pageCount = 0;
    JetHeader header;
};

class AccessFileCheck {
  public:
    // Throws SourceError when the file is missing, a folder, empty, truncated or not an Access
    // database.
    static AccessFileInfo inspectFormat(const std::string& path);
};

} // namespace varrowmere
