#include "VbaCompression.h"

#include "ByteCursor.h"

namespace varrowmere {

namespace {

constexpr uint8_t SignatureByte = 0x01;
constexpr size_t ChunkTextSize = 4096;
constexpr uint16_t ChunkSizeMask = 0x0FFF;
constexpr uint16_t ChunkSignatureMask = 0x7000;
constexpr uint16_t ChunkSignature = 0x3000;
constexpr uint16_t ChunkCompressedFlag = 0x8000;

// How many low bits of a copy token give its length, when `decompressed` bytes of the chunk
// are already out: the offset takes as many high bits as it needs to reach the chunk's start,
// never fewer than 4.
unsigned lengthBits(size_t decompressed) {
    unsigned offsetBits = 4;
    while ((size_t{1} << offsetBits) < decompressed)
        ++offsetBits;
    return 16 - offsetBits;
}

void decompressChunk(std::span<const uint8_t> chunk, std::string& out) {
    const size_t chunkStart = out.size();
    size_t at = 0;
    while (at < chunk.size()) {
        const uint8_t flags = chunk[at++];
        for (int bit = 0; bit < 8 && at < chunk.size(); ++bit) {
            if ((flags & (1u << bit)) == 0) {
                out.push_back(static_cast<char>(chunk[at++]));
                continue;
            }
            if (chunk.size() - at < 2)
                throw DamagedCompression("a compressed chunk ends inside a copy token");
            const uint16_t token = le16(chunk.data() + at);
            at += 2;
            const unsigned bits = lengthBits(out.size() - chunkStart);
            const size_t length = (token & (0xFFFFu >> (16 - bits))) + 3u;
            const size_t offset = (token >> bits) + 1u;
            if (offset > out.size() - chunkStart)
                throw DamagedCompression("a copy token reaches before the start of its chunk");
            if (out.size() - chunkStart + length > ChunkTextSize)
                throw DamagedCompression("a compressed chunk holds more than 4096 bytes");
            // Byte by byte: a copy may overlap the bytes it writes (a run of one character).
            for (size_t i = 0; i < length; ++i)
                out.push_back(out[out.size() - offset]);
        }
    }
}

} // namespace

std::string decompressVba(std::span<const uint8_t> container) {
    ByteCursor cursor(container, "compressed VBA text");
    if (container.empty() || cursor.nextU8() != SignatureByte)
        throw DamagedCompression("compressed VBA text does not start with its signature byte");
    std::string out;
    try {
        while (!cursor.atEnd()) {
            const uint16_t header = cursor.nextU16();
            if ((header & ChunkSignatureMask) != ChunkSignature)
                throw DamagedCompression("a compressed chunk has no chunk signature");
            const size_t size = (header & ChunkSizeMask) + 3u - 2u; // the header counts itself
            if (header & ChunkCompressedFlag) {
                decompressChunk(cursor.nextBytes(size), out);
            } else {
                const auto raw = cursor.nextBytes(ChunkTextSize);
                out.append(reinterpret_cast<const char*>(raw.data()), raw.size());
            }
        }
    } catch (const TruncatedBytes& e) {
        throw DamagedCompression(e.what());
    }
    return out;
}

} // namespace varrowmere
