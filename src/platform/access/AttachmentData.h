#pragma once
// The bytes of a file attached to an Access attachment field, as its value table stores them
// (column FileData): a 4-byte kind (0 stored as is, 1 deflate-compressed in a zlib stream), the
// 4-byte length of the content, then the content. The content starts with the length of its own
// header (4 bytes; the header names the file's type), and the file's bytes follow the header.

#include <string>
#include <string_view>

namespace varrowmere {

// Replaces `file` with the attached file's bytes. False when the data is damaged.
bool attachedFileFromJet(std::string_view stored, std::string& file);

} // namespace varrowmere
