/*
 * Packs encoded rows into data pages allocated on demand and records each one as an owned page.
 * finish() then flushes the last page and the long values, writes the owned and free usage maps as
 * two rows of a separate page, and fills state_ for the definition. Calls go addRow() any number
 * of times, then finish(), then optionally setIndexes(), which reuses state_ and rewrites the
 * definition.
 */
#include "TableWriter.h"

#include "UsageMap.h"
#include "jetwriter/AccessWriter.h"

namespace varrowmere::jet {

// encoder_ is built from layout_ and longValues_, which are declared before it and so are already
// initialized. page_ starts as a placeholder because it needs a definition page that is only known
// in the body.
TableWriter::TableWriter(PageFile& file, TableLayout layout, bool system,
                         std::optional<std::uint32_t> definitionPage)
    : file_(file), layout_(std::move(layout)), system_(system), longValues_(file),
      encoder_(layout_, longValues_), page_(0) {
    const std::size_t pages = layout_.definitionPages();
    if (definitionPage) {
        // A given page cannot be extended by allocating more, so a definition needing two or more
        // pages is refused.
        if (pages != 1) throw JetWriterError("the catalog definition must fit one page");
        definitionPages_.push_back(*definitionPage);
    } else {
        for (std::size_t i = 0; i < pages; ++i)
            definitionPages_.push_back(file_.allocate());
    }
    page_ = DataPage(definitionPages_.front());
}

void TableWriter::addRow(const std::vector<Cell>& cells) {
    // The count ends up in the 32-bit TableState::rowCount, so the row that would overflow it is
    // refused.
    if (rowCount_ == 0xFFFFFFFFu) throw JetWriterError("more than 4294967295 rows");
    const std::vector<std::uint8_t>& row = encoder_.encode(cells, nextAutoNumber_);
    // An empty page_ means there is no current data page (before the first row or right after a
    // flush), so a page is allocated even though the row would fit. A full page is flushed first.
    if (page_.empty() || !page_.fits(row.size())) {
        flushDataPage();
        pageNumber_ = file_.allocate();
        ownedPages_.push_back(pageNumber_);
    }
    page_.add(row.data(), row.size());
    ++rowCount_;
}

void TableWriter::flushDataPage() {
    // With no rows nothing is written and ownedPages_ stays empty, which gives an empty owned map.
    if (page_.empty()) return;
    file_.write(pageNumber_, page_.bytes());
    page_.clear();
}

void TableWriter::finish() {
    flushDataPage();
    longValues_.flush();
    // The two map rows live on a page of their own, outside the table's owned pages.
    const std::vector<std::uint8_t> owned = UsageMap::build(ownedPages_, file_);
    const std::vector<std::uint8_t> free = UsageMap::empty();
    // Allocated after build(), which may itself allocate bitmap pages for a large table.
    const std::uint32_t mapPage = file_.allocate();
    DataPage maps(definitionPages_.front());
    const std::uint8_t ownedRow = maps.add(owned.data(), owned.size());
    const std::uint8_t freeRow = maps.add(free.data(), free.size());
    file_.write(mapPage, maps.bytes());

    TableState& state = state_;
    state.rowCount = std::uint32_t(rowCount_);
    state.nextAutoNumber = nextAutoNumber_;
    // A map reference packs page and row: page 40, row 1 gives 0x2801.
    state.ownedMapRef = mapPage << 8 | ownedRow;
    state.freeMapRef = mapPage << 8 | freeRow;
    state.system = system_;
    writeDefinition();
}

void TableWriter::setIndexes(IndexDefinitions indexes) {
    layout_.setIndexes(std::move(indexes));
    // Definition pages are only ever added, never dropped, so a definition that shrinks keeps its
    // earlier pages.
    while (definitionPages_.size() < layout_.definitionPages())
        definitionPages_.push_back(file_.allocate());
    writeDefinition();
}

void TableWriter::writeDefinition() {
    // Allocates one empty leaf page per real index, each only once. Repeated calls add leaves only
    // for indexes beyond those already made.
    while (state_.indexPages.size() < layout_.indexes().realCount()) {
        const std::uint32_t leaf = file_.allocate();
        file_.write(leaf, IndexDefinitions::emptyLeafPage(definitionPages_.front()).data());
        state_.indexPages.push_back(leaf);
    }
    // Every page is rewritten with the whole page list so that next-page links can name the pages
    // after it.
    for (std::size_t i = 0; i < definitionPages_.size(); ++i)
        file_.write(definitionPages_[i],
                    layout_.definitionPage(i, state_, definitionPages_).data());
}

} // namespace varrowmere::jet
