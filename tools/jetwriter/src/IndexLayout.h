// The index part of a table definition: real index entries (index trees), logical index entries
// (what Access lists, each naming the tree it uses) and their names, and the empty leaf page
// each tree starts with.
#pragma once

#include "jetwriter/Design.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere::jet {

// The index Access keeps for one side of an enforced relationship.
struct ForeignKeyIndex {
    std::string name;
    std::vector<std::string> columns;
    bool referencedSide = false;      // this table holds the referenced key
    std::uint32_t otherTablePage = 0; // the other table's definition page
    std::uint32_t otherIndex = 0;     // the number of the other side's foreign-key index
    bool cascadeUpdate = false;
    bool cascadeDelete = false;
    bool cascadeNull = false;
};

class IndexDefinitions {
  public:
    IndexDefinitions() = default;
    // Validates the plans against the table's column names (numbers in the same order).
    // Foreign-key indexes are numbered after the plans, in the order given.
    IndexDefinitions(const std::string& tableName, const std::vector<IndexPlan>& plans,
                     const std::vector<std::string>& columnNames,
                     const std::vector<ForeignKeyIndex>& foreignKeys = {});

    std::size_t realCount() const { return real_.size(); }
    std::size_t logicalCount() const { return logical_.size(); }
    // 12 bytes per real index, after the definition's header.
    void appendCounts(std::vector<std::uint8_t>& d, std::uint32_t rowCount) const;
    // Real entries, logical entries and names, after the column names. `firstPages` holds one
    // leaf page per real index (zeros while the sizes are measured).
    void appendDefinitions(std::vector<std::uint8_t>& d,
                           const std::vector<std::uint32_t>& firstPages) const;
    // An empty leaf page of an index of the table defined at `definitionPage`.
    static std::vector<std::uint8_t> emptyLeafPage(std::uint32_t definitionPage);

  private:
    struct RealEntry {
        std::vector<std::uint16_t> columnNumbers; // in key order
        std::vector<bool> descending;
        std::uint8_t flags = 0;
        bool sameTree(const RealEntry& other) const {
            return columnNumbers == other.columnNumbers && descending == other.descending &&
                   flags == other.flags;
        }
    };
    struct LogicalEntry {
        std::u16string name16;
        std::uint32_t number = 0;
        std::uint32_t real = 0;
        std::uint8_t kind = 0;
        ForeignKeyIndex foreignKey; // kind 2 only
    };
    // The real index for `entry`: an equal one already there, or a new one.
    std::uint32_t treeFor(const RealEntry& entry);
    std::uint32_t foreignKeyTree(const RealEntry& entry);

    std::vector<RealEntry> real_;
    std::vector<LogicalEntry> logical_; // in the stored order: by name
};

} // namespace varrowmere::jet
