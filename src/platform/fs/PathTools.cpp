/*
 * Small POSIX tests on paths for the folder scan: existence and openability through stat and open,
 * UTF-8 checking through decodeUtf8, and a Windows-style attribute value built from lstat, stat,
 * the name and access. Failures either return false or go through throwErrno as an FsError that
 * carries the errno.
 */
#include "PathTools.h"

#include "convert/values/Utf.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace varrowmere::fs {

bool pathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool fileCanBeOpened(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Only whether open succeeds matters; O_NONBLOCK keeps it from blocking, and the descriptor is
    // closed at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool isValidUtf8(std::string_view name) {
    for (size_t i = 0; i < name.size();) {
        bool valid = true;
        // The loop relies on decodeUtf8 advancing i past each sequence.
        decodeUtf8(name, i, &valid);
        if (!valid) return false;
    }
    return true;
}

void throwErrno(int err, const std::string& what, const std::string& path) {
    throw FsError(static_cast<std::errc>(err), what + " " + path + ": " + std::strerror(err));
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

int attributesOf(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) throwErrno(errno, "Cannot examine", path);
    struct stat st = link;
    int value = 0;
    if (S_ISLNK(link.st_mode)) {
        value |= Attr::ReparsePoint;
        if (::stat(path.c_str(), &st) != 0) st = link; // a dangling link is its own entry
    }
    std::string_view name(path);
    // Trailing slashes are trimmed so "/home/.cache/" still yields the name ".cache" and counts as
    // hidden.
    while (name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    name = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") value |= Attr::Hidden;
    if (S_ISDIR(st.st_mode))
        value |= Attr::Directory;
    else
        value |= Attr::Archive;
    // access tests the real user's write permission, following links.
    if (::access(path.c_str(), W_OK) != 0) value |= Attr::ReadOnly;
    return value;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path != "/") path.push_back('/');
    path.append(name);
    return path;
}

} // namespace varrowmere::fs
