/*
 * Checks a path before a database is opened: it stats the file, reads up to the first 0x200 bytes
 * and checks their magic and version byte against the file size. Unreadable files throw through
 * unreadable(), files that are read but not recognised through refuse(). On success it returns the
 * version, page size, page count and parsed header.
 */
#include "AccessFileCheck.h"

#include "convert/design/SourceDatabase.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace varrowmere {

namespace {

constexpr size_t HeaderSize = 0x200;

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// A file that cannot be read at all (missing, a folder, no permission, cut short).
[[noreturn]] void unreadable(std::string message) {
    throw SourceError(std::move(message));
}

// A file that is read but is not one to convert (not an Access file).
[[noreturn]] void refuse(std::string message) {
    throw SourceRefused(std::move(message));
}

} // namespace

AccessFileInfo AccessFileCheck::inspectFormat(const std::string& path) {
    if (path.empty()) unreadable("No Access file is named in the connection string.");
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // errno is read right after the failed stat, before any other call can change it.
        if (errno == ENOENT || errno == ENOTDIR)
            unreadable("Could not find file " + quoted(path) + ".");
        unreadable("Cannot open " + quoted(path) + ": " + std::strerror(errno) + ".");
    }
    if (S_ISDIR(status.st_mode))
        unreadable(quoted(path) + " is a folder, not an Access database file.");
    if (!S_ISREG(status.st_mode))
        unreadable(quoted(path) + " is not a regular file, so it cannot be an Access database.");
    // An empty file goes through refuse(), not unreadable(), because it was read but is not a
    // database.
    if (status.st_size == 0) refuse(quoted(path) + " is empty; it is not an Access database.");

    std::ifstream in(path, std::ios::binary);
    if (!in) unreadable("Cannot open " + quoted(path) + ": " + std::strerror(errno) + ".");
    std::array<uint8_t, HeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // `got` is the number of bytes actually read, which is less than 0x200 for a short file.
    const auto got = static_cast<size_t>(in.gcount());

    static constexpr char JetMagic[] = "Standard Jet DB";
    static constexpr char AceMagic[] = "Standard ACE DB";
    // Each magic string's terminating zero is compared too, so bytes 4 to 19 must match exactly.
    const bool magic = got >= 0x20 && header[0] == 0 && header[1] == 1 && header[2] == 0 &&
                       header[3] == 0 &&
                       (std::memcmp(header.data() + 4, JetMagic, sizeof JetMagic) == 0 ||
                        std::memcmp(header.data() + 4, AceMagic, sizeof AceMagic) == 0);
    // Version 0 means 2048-byte pages and 1 to 6 mean 4096-byte pages; anything else is refused.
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
    info.header = JetHeader::read(header);
    return info;
}

} // namespace varrowmere
