#pragma once
// The pages of one Access file, read by number: every read the reader makes goes through here.
// A protected file's pages are decrypted by the PageCipher its password unlocked; the header
// page (0) is always handed out as stored.

#include "PageCipher.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

class PageSource {
  public:
    // Opens `path` for reading pages of `pageSize` bytes. Throws SourceError.
    PageSource(const std::string& path, size_t pageSize);
    ~PageSource();
    PageSource(const PageSource&) = delete;
    PageSource& operator=(const PageSource&) = delete;

    size_t pageSize() const { return pageSize_; }
    // Whole pages in the file.
    uint64_t pageCount() const { return pageCount_; }

    // From now on every page but the header page is decrypted with `cipher` (null: stored
    // plain).
    void useCipher(std::unique_ptr<PageCipher> cipher) { cipher_ = std::move(cipher); }

    // Replaces `page` with page `number`, decrypted. False when the page lies past the file's
    // end or cannot be read whole. Safe to call from several threads at once.
    bool read(uint64_t number, std::vector<uint8_t>& page) const;

  private:
    int fd_ = -1;
    size_t pageSize_;
    uint64_t pageCount_ = 0;
    std::unique_ptr<PageCipher> cipher_;
};

} // namespace varrowmere
