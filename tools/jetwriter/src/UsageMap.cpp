/*
 * Builds the usage-map row for a set of pages. Pages spanning fewer than kInlinePages get an
 * inline map: type byte 0, a 4-byte start page, then a bitmap of kInlinePages bits. Larger spans
 * get a reference map: type byte 1 and kMapPageSlots page numbers, whose bitmap pages are
 * allocated and written here.
 */
#include "UsageMap.h"

#include "ByteOrder.h"
#include "jetwriter/AccessWriter.h"

#include <array>

namespace varrowmere::jet {

std::vector<std::uint8_t> UsageMap::empty() {
    std::vector<std::uint8_t> row(5 + kInlinePages / 8, 0);
    return row;
}

std::vector<std::uint8_t> UsageMap::build(const std::vector<std::uint32_t>& pages, PageFile& file) {
    if (pages.empty()) return empty();
    const std::uint32_t first = pages.front();
    // Relies on ascending pages. For example, pages 100, 101 and 109 set bits 0 and 1 of row[5]
    // and bit 1 of row[6].
    if (pages.back() - first < kInlinePages) {
        std::vector<std::uint8_t> row = empty();
        put32(row.data() + 1, first);
        for (std::uint32_t p : pages)
            row[5 + (p - first) / 8] |= std::uint8_t(1u << ((p - first) % 8));
        return row;
    }
    std::vector<std::uint8_t> row(1 + 4 * kMapPageSlots, 0);
    row[0] = 0x01;
    std::array<std::uint8_t, kPageSize> bitmap{};
    std::size_t k = 0;
    // Each pass takes the run of entries that fall in one slot and writes one bitmap page for it.
    // Ascending input keeps a slot from being visited twice, which would overwrite its page
    // reference.
    while (k < pages.size()) {
        const std::uint32_t slot = pages[k] / kPagesPerMapPage;
        if (slot >= kMapPageSlots)
            throw JetWriterError("table reaches page " + std::to_string(pages[k]) +
                                 ", beyond what a usage map can address");
        bitmap.fill(0);
        bitmap[0] = 0x05;
        bitmap[1] = 0x01;
        for (; k < pages.size() && pages[k] / kPagesPerMapPage == slot; ++k) {
            const std::uint32_t bit = pages[k] % kPagesPerMapPage;
            bitmap[4 + bit / 8] |= std::uint8_t(1u << (bit % 8));
        }
        const std::uint32_t mapPage = file.allocate();
        file.write(mapPage, bitmap.data());
        put32(row.data() + 1 + 4 * slot, mapPage);
    }
    return row;
}

} // namespace varrowmere::jet
