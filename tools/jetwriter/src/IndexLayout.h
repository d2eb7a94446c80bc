// The index part of a table definition: real and logical index entries and their names, and
// the empty leaf page each real index starts with.
#pragma once

#include "jetwriter/Design.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere::jet {

struct IndexLayout {
    IndexPlan plan;
    std::u16string name16;
    std::vector<std::uint16_t> columnNumbers; // null-mask numbers of the key columns
};

class IndexDefinitions {
  public:
    IndexDefinitions() = default;
    // Validates the plans against the table's column names (numbers in the same order).
    IndexDefinitions(const std::string& tableName, const std::vector<IndexPlan>& plans,
                     const std::vector<std::string>& columnNames);

    std::size_t count() const { return indexes_.size(); }
    // 12 bytes per real index, after the definition's header.
    void appendCounts(std::vector<std::uint8_t>& d, std::uint32_t rowCount) const;
    // Real entries, logical entries and names, after the column names. `firstPages` holds one
    // leaf page per index (zeros while the sizes are measured).
    void appendDefinitions(std::vector<std::uint8_t>& d,
                           const std::vector<std::uint32_t>& firstPages) const;
    // An empty leaf page of an index of the table defined at `definitionPage`.
    static std::vector<std::uint8_t> emptyLeafPage(std::uint32_t definitionPage);

  private:
    std::vector<IndexLayout> indexes_;
};

} // namespace varrowmere::jet
