// The stored form of a file attached to an Access attachment field (column FileData of the
// field's value table).
#pragma once

#include "jetwriter/Cell.h"

#include <string>

namespace varrowmere::jet {

// A 4-byte kind (0 as is, 1 deflate-compressed in a zlib stream), the 4-byte length of the
// content, then the content: the length of its header, a 1, the length of the extension in
// UTF-16 units with its NUL, the extension, then the file's bytes.
Cell::Bytes attachmentFileData(const std::string& extension, const Cell::Bytes& file,
                               bool compressed);

} // namespace varrowmere::jet
