/*
 * Reads pages by number through pread, which takes its own offset, so reads share no file
 * position. The page count is fixed from the file size when the file is opened, and a cipher set
 * by useCipher is applied after each read to every page except page 0.
 */
#include "PageSource.h"

#include "convert/design/SourceDatabase.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varrowmere {

PageSource::PageSource(const std::string& path, size_t pageSize) : pageSize_(pageSize) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw SourceError("Cannot open '" + path + "': " + std::strerror(errno) + ".");
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        // errno is saved before close, which may change it.
        const int error = errno;
        ::close(fd_);
        throw SourceError("Cannot open '" + path + "': " + std::strerror(error) + ".");
    }
    // Integer division drops a partial last page: a 10000-byte file with 4096-byte pages has 2
    // pages.
    pageCount_ = static_cast<uint64_t>(status.st_size) / pageSize_;
}

PageSource::~PageSource() {
    if (fd_ >= 0) ::close(fd_);
}

bool PageSource::read(uint64_t number, std::vector<uint8_t>& page) const {
    page.resize(pageSize_);
    if (number >= pageCount_) return false;
    size_t done = 0;
    const auto at = static_cast<off_t>(number * pageSize_);
    while (done < pageSize_) {
        const ssize_t got =
            ::pread(fd_, page.data() + done, pageSize_ - done, at + static_cast<off_t>(done));
        // A read interrupted by a signal is retried; a zero return (end of file) or an error fails
        // the read.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    if (cipher_ && number != 0) cipher_->decryptPage(static_cast<uint32_t>(number), page);
    return true;
}

} // namespace varrowmere
