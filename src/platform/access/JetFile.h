#pragma once
// One open Access file: its pages, its header and the layout they follow. Shared by the
// database and every row source opened on it, so that none outlives the file it reads; it does
// not change once open, so several threads may read through it at once.

#include "JetHeader.h"
#include "PageSource.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varrowmere {

// Where a row lies on a data page; `moved` when it holds only where the row now lives.
struct RowPlace {
    size_t start = 0;
    size_t end = 0;
    bool moved = false;
};

// Row offsets carry flags in their top bits; the rest is the position.
inline constexpr unsigned RowDeleted = 0x8000;
inline constexpr unsigned RowMoved = 0x4000;
inline constexpr unsigned RowOffsetMask = 0x1FFF;

class JetFile {
  public:
    JetFile(std::unique_ptr<PageSource> pages, JetHeader header, std::string path)
        : pages_(std::move(pages)), header_(header), path_(std::move(path)) {}

    const JetHeader& header() const { return header_; }
    const JetFormat& format() const { return header_.format(); }
    bool jet3() const { return header_.jet3(); }
    int codePage() const { return header_.codePage; }
    const std::string& path() const { return path_; }
    size_t pageSize() const { return pages_->pageSize(); }
    uint64_t pageCount() const { return pages_->pageCount(); }

    // Page `number` into `page`; false when it lies past the file's end or cannot be read.
    bool readPage(uint64_t number, std::vector<uint8_t>& page) const {
        return pages_->read(number, page);
    }

    // How many rows a data page holds.
    size_t rowCountOf(std::span<const uint8_t> page) const;
    // Where row `row` of a data page lies: from its offset to the offset of the row before it
    // (row 0 ends at the page's end), after the page's table of offsets. Empty when the row
    // does not exist or its offsets cannot be such a place (an empty row is one only where
    // `emptyAllowed`: the rows of long values and usage maps).
    std::optional<RowPlace> rowOnPage(std::span<const uint8_t> page, unsigned row,
                                      bool emptyAllowed = false) const;
    // The bytes of row `pageRow` (page << 8 | row) of a data page, read into `page`. Empty
    // when the page is no data page or lacks that row.
    std::optional<std::span<const uint8_t>> readRow(uint32_t pageRow,
                                                    std::vector<uint8_t>& page) const;

  private:
    std::unique_ptr<PageSource> pages_;
    JetHeader header_;
    std::string path_;
};

using SharedJetFile = std::shared_ptr<const JetFile>;

} // namespace varrowmere
