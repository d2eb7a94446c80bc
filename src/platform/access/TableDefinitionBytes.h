#pragma once
// The bytes of a table definition as the file keeps them: its first page whole, then each
// continuation page without its 8-byte header, joined, so that offsets run across pages.

#include "JetFile.h"
#include "convert/design/SourceDatabase.h"

#include <cstdint>
#include <vector>

namespace varrowmere {

// A table definition that cannot be read whole: a page missing or not a definition page, a
// chain of continuation pages that does not end, or entries running past its end. what() says
// which.
class TableDefinitionError : public DamagedSourceError {
  public:
    using DamagedSourceError::DamagedSourceError;
};

// Reads the definition starting at `firstPage`. Throws TableDefinitionError.
std::vector<uint8_t> readTableDefinitionBytes(const JetFile& file, uint32_t firstPage);

} // namespace varrowmere
