#pragma once
// A tree of named storages and streams, the way an OLE compound file (MS-CFB) keeps them and
// the way ACE files keep the same tree in rows of MSysAccessStorage.

#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

struct StorageNode {
    std::string name; // UTF-8
    bool isStream = false;
    std::string data; // a stream's bytes
    std::vector<StorageNode> children;

    // The child of that name, letter case ignored as compound files ignore it; nullptr when
    // there is none.
    const StorageNode* child(std::string_view childName) const;
};

} // namespace varrowmere
