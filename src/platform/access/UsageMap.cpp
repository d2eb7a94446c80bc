/*
 * Lists the pages a table owns, read from the one row that holds its usage map. readUsageMap reads
 * that row and looks at its first byte. Kind 0 is a single bitmap whose first page is the 4 bytes
 * after the kind byte. Kind 1 is a list of 4-byte map page numbers, and each map page holds a
 * bitmap of its own fixed range. addMarkedPages turns the set bits into page numbers and skips
 * page 0. A marked page at or past the file's page count stops the scan, and the whole map is
 * rejected.
 */
#include "UsageMap.h"

#include "ByteCursor.h"

namespace varrowmere {

namespace {

constexpr uint8_t InlineMap = 0;
constexpr uint8_t PageListMap = 1;
constexpr size_t InlineBitmapAt = 5;
constexpr size_t MapPageBitmapAt = 4;

// Appends the pages marked in `bitmap`, bit i meaning page `first + i`, from `from` on.
void addMarkedPages(std::span<const uint8_t> bitmap, uint64_t first, uint64_t from,
                    uint64_t pageCount, std::vector<uint32_t>& pages, bool& pastEnd) {
    // Bytes and bits are walked low to high, so each bitmap yields its pages in ascending order.
    for (size_t byte = 0; byte < bitmap.size(); ++byte) {
        if (bitmap[byte] == 0) continue;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if (!(bitmap[byte] & (1u << bit))) continue;
            // For example, with first = 100, bit 3 of byte 2 is page 100 + 16 + 3 = 119.
            const uint64_t page = first + byte * 8 + bit;
            if (page < from) continue;
            // The scan stops at the first out-of-range page; the caller throws when it sees
            // pastEnd.
            if (page >= pageCount) {
                pastEnd = true;
                return;
            }
            pages.push_back(static_cast<uint32_t>(page));
        }
    }
}

} // namespace

std::vector<uint32_t> readUsageMap(const JetFile& file, uint32_t mapRow, const std::string& table) {
    auto damaged = [&](const std::string& why) {
        return DamagedSourceError("Cannot read table '" + table + "' of '" + file.path() +
                                  "': its definition is damaged (" + why + ").");
    };
    std::vector<uint8_t> page;
    const auto row = file.readRow(mapRow, page);
    if (!row || row->empty()) throw damaged("the map of its pages cannot be found");
    // The copy stays valid when `page` is reused below to read map pages.
    const std::vector<uint8_t> map(row->begin(), row->end());
    std::vector<uint32_t> pages;
    bool pastEnd = false;
    if (map[0] == InlineMap) {
        // An inline map needs the kind byte plus the 4-byte start page.
        if (map.size() < InlineBitmapAt) throw damaged("the map of its pages is cut short");
        // Page 0 is the header page, never a page of a table.
        addMarkedPages(std::span(map).subspan(InlineBitmapAt), le32(map.data() + 1), 1,
                       file.pageCount(), pages, pastEnd);
    } else if (map[0] == PageListMap) {
        // For example, with 4096-byte pages each slot covers 4092 * 8 = 32736 pages, so slot 2
        // starts at page 65472.
        const uint64_t pagesPerMapPage = (file.pageSize() - MapPageBitmapAt) * 8;
        // Slots are read only while 4 whole bytes remain, so a trailing partial slot is ignored.
        for (size_t slot = 0; 1 + 4 * slot + 4 <= map.size(); ++slot) {
            const uint32_t mapPage = le32(map.data() + 1 + 4 * slot);
            // A zero slot has no map page, and its range contributes no pages.
            if (mapPage == 0) continue;
            if (!file.readPage(mapPage, page)) throw damaged("a map page lies past the file's end");
            addMarkedPages(std::span(page).subspan(MapPageBitmapAt), slot * pagesPerMapPage, 1,
                           file.pageCount(), pages, pastEnd);
            if (pastEnd) break;
        }
    } else {
        throw damaged("the map of its pages is of an unknown kind");
    }
    if (pastEnd) throw damaged("the map of its pages names pages past the file's end");
    return pages;
}

} // namespace varrowmere
