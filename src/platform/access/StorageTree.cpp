/*
 * Finds a child by scanning the children in order. The length check comes first, so strncasecmp
 * compares whole names.
 */
#include "StorageTree.h"

#include <strings.h>

namespace varrowmere {

const StorageNode* StorageNode::child(std::string_view childName) const {
    for (const StorageNode& node : children)
        if (node.name.size() == childName.size() &&
            strncasecmp(node.name.data(), childName.data(), childName.size()) == 0)
            return &node;
    return nullptr;
}

} // namespace varrowmere
