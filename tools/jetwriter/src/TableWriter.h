// Streams the rows of one table to data pages and, at the end, writes its definition and maps.
#pragma once

#include "DataPage.h"
#include "LongValueStore.h"
#include "PageFile.h"
#include "RowEncoder.h"
#include "TableLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace varrowmere::jet {

class TableWriter {
  public:
    // Allocates the definition pages now, unless the first one is given (the catalog's page 2,
    // which must then hold the whole definition).
    TableWriter(PageFile& file, TableLayout layout, bool system,
                std::optional<std::uint32_t> definitionPage = std::nullopt);

    std::uint32_t definitionPage() const { return definitionPages_.front(); }
    const TableLayout& layout() const { return layout_; }
    std::uint64_t rowCount() const { return rowCount_; }

    void addRow(const std::vector<Cell>& cells);
    // Flushes pages and writes the maps and the definition.
    void finish();
    // After finish(): writes the definition again with these indexes (more pages if it grew).
    void setIndexes(IndexDefinitions indexes);

  private:
    void flushDataPage();
    void writeDefinition();

    PageFile& file_;
    TableLayout layout_;
    bool system_;
    std::vector<std::uint32_t> definitionPages_;
    LongValueStore longValues_;
    RowEncoder encoder_;
    DataPage page_;
    std::uint32_t pageNumber_ = 0;
    std::vector<std::uint32_t> ownedPages_;
    std::uint64_t rowCount_ = 0;
    std::uint32_t nextAutoNumber_ = 1;
    TableState state_; // what the definition refers to, once finished
};

} // namespace varrowmere::jet
