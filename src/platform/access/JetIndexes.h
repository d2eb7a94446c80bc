#pragma once
// The index part of an Access table definition, read from the definition's bytes.
//
// Access keeps two lists. A real index is a B-tree: its key columns in key order, each
// ascending or descending, and flags (unique, ignore nulls, required). A logical index is what
// the user sees: a name, a kind (primary key, foreign key, plain) and the number of the real
// index it uses. Several logical indexes may use one real index (a primary key and the index a
// relationship keeps on the same columns), and the two lists are in no common order: a logical
// index finds its real index only by that number.

#include "TableDefinitionBytes.h"
#include "convert/design/TableDesign.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace varrowmere {

enum class JetLayout {
    Jet3, // Access 97: 2 KB pages, shorter entries, names in the file's code page
    Jet4, // Access 2000 to 2003, and every .accdb version (ACE)
};

struct IndexKeyColumn {
    unsigned columnNumber = 0; // the column's number in the table definition
    bool ascending = true;
};

struct RealIndex {
    static constexpr uint8_t UniqueFlag = 0x01;
    static constexpr uint8_t IgnoreNullsFlag = 0x02;
    static constexpr uint8_t RequiredFlag = 0x08;

    std::vector<IndexKeyColumn> columns; // in key order
    uint8_t flags = 0;
};

enum class LogicalIndexKind { Plain, PrimaryKey, ForeignKey };

struct LogicalIndex {
    std::string name;
    int32_t number = 0;    // the order Access lists the table's indexes in
    int32_t realIndex = 0; // position in TableIndexes::real
    LogicalIndexKind kind = LogicalIndexKind::Plain;
    // Foreign-key indexes: whether this table holds the referenced key (rather than the
    // referring columns), the other table's definition page and its logical index number.
    bool onReferencedTable = false;
    uint32_t otherTablePage = 0;
    int32_t otherIndex = -1;
    bool cascadeUpdates = false;
    bool cascadeDeletes = false;
    bool cascadeNull = false;
};

struct TableIndexes {
    std::vector<RealIndex> real;
    std::vector<LogicalIndex> logical; // as stored
};

// Reads the index entries of a whole table definition (continuation pages joined, each
// without its 8-byte page header). Jet 3 names are decoded in `codePage`. Throws
// TableDefinitionError when the definition ends before its entries do.
TableIndexes readTableIndexes(const std::vector<uint8_t>& definition, JetLayout layout,
                              int codePage);

// The keys and indexes as the conversion carries them, in Access's order of logical indexes:
// the first primary-key index becomes the primary key, other indexes become indexes (unique
// when their real index is unique or backs the primary key), and foreign-key indexes are left
// to the relationships. `columnNames` maps column numbers to field names; an index naming a
// column or real index the table does not have is left out.
void addTableIndexes(const TableIndexes& indexes,
                     const std::map<unsigned, std::string>& columnNames, TableDesign& design);

} // namespace varrowmere
