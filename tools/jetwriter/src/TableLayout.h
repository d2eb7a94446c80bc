// Where each column of a table lives in a row, and the table definition (TDEF) built from it.
#pragma once

#include "IndexLayout.h"
#include "jetwriter/Column.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere::jet {

struct ColumnLayout {
    Column column;
    std::u16string name16;
    std::uint8_t typeCode = 0;
    std::uint8_t flags = 0;
    std::uint8_t extFlags = 0; // descriptor byte 16: 0xC0 for calculated fields
    bool fixed = false;
    std::uint16_t number = 0;      // bit in the null mask
    std::uint16_t varIndex = 0;    // variable columns only
    std::uint16_t fixedOffset = 0; // fixed columns only, from the start of the fixed area
    std::uint16_t length = 0;      // bytes in the fixed area, or the declared maximum
    std::size_t maxChars = 0;      // Text: declared characters
};

// What the definition refers to besides its columns.
struct TableState {
    std::uint32_t rowCount = 0;
    std::uint32_t nextAutoNumber = 1;
    std::uint32_t ownedMapRef = 0; // page << 8 | row
    std::uint32_t freeMapRef = 0;
    bool system = false;
    std::vector<std::uint32_t> indexPages; // the first (leaf) page of each index
};

class TableLayout {
  public:
    // Validates the columns; errors name the table and column.
    TableLayout(std::string tableName, const std::vector<Column>& columns);

    const std::string& tableName() const { return tableName_; }
    const std::vector<ColumnLayout>& columns() const { return columns_; }
    std::size_t fixedSize() const { return fixedSize_; }
    std::size_t varCount() const { return varCount_; }
    std::size_t nullMaskSize() const { return (columns_.size() + 7) / 8; }
    // The table's indexes; before the definition pages are counted.
    void setIndexes(IndexDefinitions indexes);
    const IndexDefinitions& indexes() const { return indexes_; }

    // Pages the definition occupies (its length does not depend on the state).
    std::size_t definitionPages() const;
    // The definition split into pages; next-page links point to pages[1..].
    std::vector<std::uint8_t> definitionPage(std::size_t index, const TableState& state,
                                             const std::vector<std::uint32_t>& pages) const;

  private:
    std::vector<std::uint8_t> definition(const TableState& state) const;

    std::string tableName_;
    std::vector<ColumnLayout> columns_;
    std::size_t fixedSize_ = 0;
    std::size_t varCount_ = 0;
    std::size_t definitionLength_ = 0;
    IndexDefinitions indexes_;
};

} // namespace varrowmere::jet
