#pragma once
// Turns the pages of a protected Access file back into the plain pages the reader reads, one
// page at a time. Made from the file's header page once its password is verified.

#include <cstdint>
#include <span>

namespace varrowmere {

class PageCipher {
  public:
    virtual ~PageCipher() = default;
    // Decrypts page `number` in place. `page` is the whole page as stored in the file; the
    // header page (0) is never handed here.
    virtual void decryptPage(std::uint32_t number, std::span<std::uint8_t> page) const = 0;
};

} // namespace varrowmere
