// Usage maps: the rows that tell readers which pages belong to a table.
#pragma once

#include "PageFile.h"

#include <cstdint>
#include <vector>

namespace varrowmere::jet {

class UsageMap {
  public:
    // An inline map covers this many pages from its start page, as Access writes it.
    static constexpr std::uint32_t kInlinePages = 512;
    // Pages covered by one reference map page (its bitmap starts at offset 4).
    static constexpr std::uint32_t kPagesPerMapPage = (kPageSize - 4) * 8;
    static constexpr std::size_t kMapPageSlots = 17;

    // The map row for the given pages (ascending). Pages spanning more than kInlinePages get a
    // reference map whose bitmap pages are allocated and written through file.
    static std::vector<std::uint8_t> build(const std::vector<std::uint32_t>& pages, PageFile& file);
    // An inline map with no page (free-space maps).
    static std::vector<std::uint8_t> empty();
};

} // namespace varrowmere::jet
