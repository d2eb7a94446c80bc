/*
 * Writes the output file as fixed-size pages addressed by number. allocate hands out numbers from
 * 0 upward. write stores a page at its offset, running it through the protection first, except for
 * page 0. close reports a failed close, which the destructor would ignore.
 */
#include "PageFile.h"

#include "PageProtection.h"
#include "jetwriter/AccessWriter.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace varrowmere::jet {

namespace {
std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}
} // namespace

PageFile::PageFile(const std::filesystem::path& path) : path_(path) {
    // O_TRUNC replaces any existing file.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw JetWriterError(systemError("cannot create", path));
}

PageFile::~PageFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint32_t PageFile::allocate() {
    // Numbers stop below 0x00FFFFFF, so every page number fits in 24 bits.
    if (next_ == 0x00FFFFFF) throw JetWriterError(path_.string() + ": file exceeds 16M pages");
    return next_++;
}

void PageFile::write(std::uint32_t page, const std::uint8_t* data) {
    if (page >= next_) throw JetWriterError(path_.string() + ": page written before allocated");
    // The page is copied before protection, so the caller's buffer is left as it was; page 0 is
    // always stored as given.
    std::array<std::uint8_t, kPageSize> stored;
    if (protection_ && page != 0 && protection_->encryptsPages()) {
        std::memcpy(stored.data(), data, stored.size());
        protection_->protectPage(page, stored.data());
        data = stored.data();
    }
    // Page 3 starts at byte 12288.
    const off_t offset = off_t(page) * kPageSize;
    std::size_t done = 0;
    // pwrite may write fewer bytes than asked or be interrupted, so the loop resumes at the
    // remaining offset and retries on EINTR.
    while (done < std::size_t(kPageSize)) {
        const ssize_t n = ::pwrite(fd_, data + done, kPageSize - done, offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw JetWriterError(
                systemError("cannot write page " + std::to_string(page) + " of", path_));
        }
        done += std::size_t(n);
    }
}

void PageFile::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    // Cleared before the call, so a failing close is not repeated by the destructor.
    fd_ = -1;
    if (::close(fd) != 0) throw JetWriterError(systemError("cannot close", path_));
}

} // namespace varrowmere::jet
