/*
 * Writes a file through a hidden temporary sibling: mkstemp makes it, writeAll and fsync put the
 * text on disk, close and rename swap it in, and an fsync of the folder makes the rename last. Any
 * failure before the rename unlinks the temporary file and returns the errno text.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace varrowmere::fs {

namespace {

// Writes all of `text` to `fd`; false with errno set when it cannot.
bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string writeFileAtomically(const std::string& path, const std::string& text) {
    namespace stdfs = std::filesystem;
    std::error_code error;
    const stdfs::path target = stdfs::absolute(path, error);
    if (error) return error.message();
    // The temporary file sits in the target's folder so the rename stays within one file system;
    // for /a/b.txt and process 42 it is /a/.b.txt.42.XXXXXX, and mkstemp replaces the X's.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + "." +
                                                     std::to_string(::getpid()) + ".XXXXXX"))
                                .string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::strerror(errno);
    // Readable as any file the user makes (mkstemp makes it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // Cleared so that a write returning 0 without setting errno leaves failure at 0, which is then
    // reported as EIO.
    errno = 0;
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && written) written = false, failure = errno;
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) written = false, failure = errno;
    if (!written) {
        ::unlink(temporary.c_str());
        return std::strerror(failure != 0 ? failure : EIO);
    }
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

} // namespace varrowmere::fs
