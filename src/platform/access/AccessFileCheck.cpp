#include "AccessFileCheck.h"

#include "convert/SourceDatabase.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace varrowmere {

namespace {

constexpr size_t HeaderSize = 0x200;
constexpr size_t EncodedStart = 0x18;
constexpr uint32_t DatabaseKeyOffset = 0x3E;
constexpr uint32_t PasswordOffset = 0x42;
constexpr uint32_t CreationDateOffset = 0x72;

// The header block of page 0 is RC4-encoded with a fixed key. Small enough to keep here.
void rc4(const std::array<uint8_t, 4>& key, uint8_t* data, size_t length) {
    std::array<uint8_t, 256> state;
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<uint8_t>(i);
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    uint8_t a = 0;
    uint8_t b = 0;
    for (size_t n = 0; n < length; ++n) {
        a = static_cast<uint8_t>(a + 1);
        b = static_cast<uint8_t>(b + state[a]);
        std::swap(state[a], state[b]);
        data[n] ^= state[static_cast<uint8_t>(state[a] + state[b])];
    }
}

uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// A file that cannot be read at all (missing, a folder, no permission, cut short).
[[noreturn]] void unreadable(std::string message) {
    throw SourceError(std::move(message));
}

// A file that is read but is not one to convert (not Access, a password, encrypted).
[[noreturn]] void refuse(std::string message) {
    throw SourceRefused(std::move(message));
}

// Jet 3 keeps the password as plain bytes; Jet 4 and ACE mask it further with the integer part
// of the creation date. An empty password reads as zeros once unmasked.
bool hasPassword(const uint8_t* header, int jetVersion) {
    if (jetVersion == 0) {
        for (size_t i = 0; i < 20; ++i)
            if (header[PasswordOffset + i]) return true;
        return false;
    }
    double created = 0;
    std::memcpy(&created, header + CreationDateOffset, sizeof created);
    uint8_t mask[4] = {};
    if (created > -2147483648.0 && created < 2147483648.0) {
        const auto days = static_cast<uint32_t>(static_cast<int32_t>(created));
        for (int i = 0; i < 4; ++i)
            mask[i] = static_cast<uint8_t>(days >> (8 * i));
    }
    for (size_t i = 0; i < 40; ++i)
        if (header[PasswordOffset + i] ^ mask[i % 4]) return true;
    return false;
}

} // namespace

AccessFileInfo AccessFileCheck::inspect(const std::string& path) {
    if (path.empty()) unreadable("No Access file is named in the connection string.");
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            unreadable("Could not find file " + quoted(path) + ".");
        unreadable("Cannot open " + quoted(path) + ": " + std::strerror(errno) + ".");
    }
    if (S_ISDIR(status.st_mode))
        unreadable(quoted(path) + " is a folder, not an Access database file.");
    if (!S_ISREG(status.st_mode))
        unreadable(quoted(path) + " is not a regular file, so it cannot be an Access database.");
    if (status.st_size == 0) refuse(quoted(path) + " is empty; it is not an Access database.");

    std::ifstream in(path, std::ios::binary);
    if (!in) unreadable("Cannot open " + quoted(path) + ": " + std::strerror(errno) + ".");
    std::array<uint8_t, HeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto got = static_cast<size_t>(in.gcount());

    static constexpr char JetMagic[] = "Standard Jet DB";
    static constexpr char AceMagic[] = "Standard ACE DB";
    const bool magic = got >= 0x20 && header[0] == 0 && header[1] == 1 && header[2] == 0 &&
                       header[3] == 0 &&
                       (std::memcmp(header.data() + 4, JetMagic, sizeof JetMagic) == 0 ||
                        std::memcmp(header.data() + 4, AceMagic, sizeof AceMagic) == 0);
    const int version = got >= 0x20 ? header[0x14] : -1;
    if (!magic || version < 0 || version > 6)
        refuse("Unrecognized database format " + quoted(path) + ".");

    AccessFileInfo info;
    info.jetVersion = version;
    info.pageSize = version == 0 ? 2048 : 4096;
    const auto size = static_cast<uint64_t>(status.st_size);
    // Page 0 (header), page 1 and page 2 (the catalog's definition) exist in every database.
    if (got < HeaderSize || size < 3u * info.pageSize || size % info.pageSize != 0)
        unreadable(quoted(path) + " is truncated or damaged: " + std::to_string(size) +
               " bytes is not a whole number of database pages.");
    info.pageCount = size / info.pageSize;

    rc4({0xC7, 0xDA, 0x39, 0x6B}, header.data() + EncodedStart, version == 0 ? 126 : 128);
    const uint32_t databaseKey = readU32(header.data() + DatabaseKeyOffset);
    // ACE files protected by a password are encrypted as a whole; the key field is then set.
    if (version >= 2 && databaseKey != 0)
        refuse("Not a valid password. " + quoted(path) +
               " is encrypted with a database password and cannot be read; decrypt it in "
               "Access (remove the password) and convert it again.");
    if (hasPassword(header.data(), version))
        refuse("Not a valid password. " + quoted(path) +
               " is protected by a database password and is not read; remove the password in "
               "Access and convert it again.");
    return info;
}

} // namespace varrowmere
