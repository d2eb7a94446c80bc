#pragma once
// A VBA project's modules (MS-OVBA): the compressed "dir" stream of its VBA storage lists each
// module with the stream that holds it and where its compressed source starts there.

#include "StorageTree.h"
#include "convert/design/CodeModules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

struct VbaModuleEntry {
    std::string name;       // UTF-8
    std::string streamName; // UTF-8
    uint32_t sourceOffset = 0;
    bool procedural = true; // a standard module; false for class, form and report modules
};

struct VbaDirectory {
    int codePage = 1252;
    std::vector<VbaModuleEntry> modules;
};

// The records of a decompressed "dir" stream. Throws DamagedSourceError when they do not read.
VbaDirectory parseVbaDirectory(std::string_view dir);

// The storage holding a VBA project's "dir" stream (named "VBA") anywhere below `root`;
// nullptr when there is none.
const StorageNode* findVbaStorage(const StorageNode& root);

// The modules of the project whose VBA storage is `vba`, in the order its directory lists
// them. A module whose stream is missing or damaged carries its fault. Throws
// DamagedSourceError when the directory itself cannot be read.
std::vector<CodeModule> readVbaModules(const StorageNode& vba);

// Source text in the project's code page as the document keeps it: UTF-8, lines ended by
// "\n", without the Attribute lines only VBA's own editor reads.
std::string vbaSourceText(std::string_view bytes, int codePage);

} // namespace varrowmere
