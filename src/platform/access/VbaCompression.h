#pragma once
// The compression Visual Basic for Applications keeps its project's streams in (MS-OVBA 2.4.1):
// a signature byte, then chunks of at most 4096 bytes of text, each stored as it is or as
// literal bytes and copy tokens that repeat text already decompressed in the same chunk.

#include "convert/design/SourceDatabase.h"

#include <cstdint>
#include <span>
#include <string>

namespace varrowmere {

// Compressed bytes that do not decompress: a wrong signature, a chunk that claims more bytes
// than there are, a copy token that reaches before its chunk. what() says which.
class DamagedCompression : public DamagedSourceError {
  public:
    using DamagedSourceError::DamagedSourceError;
};

// The bytes a compressed container holds. Throws DamagedCompression.
std::string decompressVba(std::span<const uint8_t> container);

} // namespace varrowmere
