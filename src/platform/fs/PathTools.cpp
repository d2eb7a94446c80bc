#include "PathTools.h"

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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not valid UTF-8.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
    }
    return length;
}

} // namespace

bool hasUnusableChars(std::string_view name) {
    for (size_t i = 0; i < name.size();) {
        const size_t length = utf8SequenceLength(name, i);
        if (length == 0) return true;
        for (size_t k = i; k < i + length; ++k) {
            const auto code = static_cast<unsigned char>(name[k]);
            if (code < 32 || code == '?' || (code >= 127 && code <= 159)) return true;
        }
        i += length;
    }
    return false;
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
    while (name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    name = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") value |= Attr::Hidden;
    if (S_ISDIR(st.st_mode))
        value |= Attr::Directory;
    else
        value |= Attr::Archive;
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
