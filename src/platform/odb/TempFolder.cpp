/*
 * Makes a uniquely named folder with mkdtemp and registers it with Leftovers while it exists;
 * removing it deletes the whole tree and unregisters it. A move hands the path over and leaves the
 * source empty, and an empty path means there is nothing to remove, so a moved-from object's
 * destructor does nothing. roomBelow compares the free space available to unprivileged users
 * against a byte count.
 */
#include "platform/odb/TempFolder.h"

#include "convert/run/BaseDocument.h"
#include "platform/process/Leftovers.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace varrowmere {

bool roomBelow(const std::string& folder, std::uintmax_t bytes) {
    struct statvfs room {};
    // For example, 200 free blocks of 4096 bytes give 819200 bytes, which is below 1 << 20, so the
    // result is true. A failed statvfs gives false.
    return ::statvfs(folder.c_str(), &room) == 0 &&
           static_cast<std::uintmax_t>(room.f_bavail) * room.f_frsize < bytes;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern =
        Leftovers::temporaryFolder() + "/" + prefix + "-" + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        throw DocumentError("Cannot create a temporary folder " + pattern + ": " +
                            std::strerror(errno));
    }
    path_ = buffer.data();
    Leftovers::add(path_);
}

TempFolder::~TempFolder() {
    remove();
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        // The folder this object already owns goes first, so it is not left behind when the
        // other's path replaces it.
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void TempFolder::remove() noexcept {
    if (path_.empty()) return;
    std::error_code ignored;
    // Errors are dropped to keep this noexcept; the folder is forgotten and the path cleared all
    // the same.
    std::filesystem::remove_all(path_, ignored);
    Leftovers::forget(path_);
    path_.clear();
}

} // namespace varrowmere
