/*
 * Builds the stored form of an attached file: a header holding the extension as two-byte units
 * comes before the file bytes. A prefix with a compression flag and the unpacked length then comes
 * before that content, which is stored either raw or zlib-compressed at level 9.
 */
#include "jetwriter/Attachment.h"

#include "ByteOrder.h"
#include "jetwriter/AccessWriter.h"

#include <zlib.h>

namespace varrowmere::jet {

Cell::Bytes attachmentFileData(const std::string& extension, const Cell::Bytes& file,
                               bool compressed) {
    Cell::Bytes content;
    // The first field counts the three 32-bit fields plus the terminated extension at two bytes a
    // unit, so "txt" gives 12 + 2 × 4 = 20.
    append32(content, std::uint32_t(12 + 2 * (extension.size() + 1)));
    append32(content, 1);
    append32(content, std::uint32_t(extension.size() + 1));
    for (char ch : extension)
        append16(content, std::uint8_t(ch));
    append16(content, 0);
    content.insert(content.end(), file.begin(), file.end());

    Cell::Bytes stored;
    append32(stored, compressed ? 1 : 0);
    append32(stored, std::uint32_t(content.size()));
    if (!compressed) {
        stored.insert(stored.end(), content.begin(), content.end());
        return stored;
    }
    uLongf size = compressBound(uLong(content.size()));
    Cell::Bytes packed(size);
    if (compress2(packed.data(), &size, content.data(), uLong(content.size()), 9) != Z_OK)
        throw JetWriterError("cannot compress an attachment");
    stored.insert(stored.end(), packed.begin(), packed.begin() + std::ptrdiff_t(size));
    return stored;
}

} // namespace varrowmere::jet
