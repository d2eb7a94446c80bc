#pragma once
// An OLE compound file (MS-CFB), read whole into a tree of storages and streams: the form in
// which Access 2000-2003 keep their VBA project, in the chunks of MSysAccessObjects.

#include "StorageTree.h"
#include "convert/design/SourceDatabase.h"

#include <cstdint>
#include <span>

namespace varrowmere {

// Bytes that are not a readable compound file: what() says what is wrong with them.
class DamagedCompoundFile : public DamagedSourceError {
  public:
    using DamagedSourceError::DamagedSourceError;
};

// The root storage of the compound file in `bytes`. Throws DamagedCompoundFile.
StorageNode readCompoundFile(std::span<const uint8_t> bytes);

} // namespace varrowmere
