/*
 * Unpacks an attachment's stored FileData value: the 8-byte prefix chooses between content stored
 * as is and content inflated with zlib, and the content's own leading header length says where the
 * file's bytes begin.
 */
#include "AttachmentData.h"

#include "ByteCursor.h"

#include <cstdint>
#include <zlib.h>

namespace varrowmere {

namespace {

constexpr uint32_t StoredAsIs = 0;
constexpr uint32_t Compressed = 1;

uint32_t u32(std::string_view s, size_t at) {
    return le32(reinterpret_cast<const uint8_t*>(s.data() + at));
}

// Sizes `out` from the expected length, or from four times the input plus 64 when none is given
// (100 bytes in gives 464), and doubles it whenever inflate fills it; true only when the stream
// reaches its end.
bool inflateAll(std::string_view in, size_t expected, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    out.resize(expected > 0 ? expected : in.size() * 4 + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int result = Z_OK;
    while (result == Z_OK) {
        if (z.total_out == out.size()) out.resize(out.size() * 2);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR && z.avail_in == 0) break; // the stream ends without its end
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

} // namespace

bool attachedFileFromJet(std::string_view stored, std::string& file) {
    file.clear();
    if (stored.size() < 8) return false;
    const uint32_t kind = u32(stored, 0);
    const uint32_t length = u32(stored, 4);
    std::string inflated;
    std::string_view content = stored.substr(8);
    if (kind == Compressed) {
        if (!inflateAll(content, length, inflated)) return false;
        content = inflated;
    } else if (kind != StoredAsIs) {
        return false;
    }
    if (content.size() < 4) return false;
    const uint32_t header = u32(content, 0);
    // The declared length caps where the file ends: kind 0, length 20 and header 12 over 30
    // content bytes gives bytes 12 to 20, eight bytes.
    const size_t end = std::min<size_t>(length, content.size());
    if (header < 4 || header > end) return false;
    file.assign(content.substr(header, end - header));
    return true;
}

} // namespace varrowmere
