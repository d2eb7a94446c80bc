// The design of a table beyond its columns (indexes, field rules) and the relationships
// between tables, for AccessWriter.
#pragma once

#include <string>
#include <vector>

namespace varrowmere::jet {

// One index as Access lists it (a logical index). Indexes alike in columns, order and rules
// share one index tree (a real index), as Access stores them; the logical entries are stored in
// the order of their names, numbered in the order given here.
struct IndexPlan {
    std::string name;
    std::vector<std::string> columns; // 1 to 10, in key order, in any order of the table's
    bool primaryKey = false;          // also unique and required
    bool unique = false;
    std::vector<bool> descending; // one flag per column, or none: all ascending
    bool ignoreNulls = false;
};

// The Required and DefaultValue properties of one column.
struct FieldRule {
    std::string column;
    bool required = false;
    std::string defaultValue; // as Access keeps it: 0, "text", =Now(); empty for none
};

struct TableRules {
    std::vector<IndexPlan> indexes;
    std::vector<FieldRule> fields;
};

// One relationship: rows of `table` refer through `columns` to `referencedTable`. An enforced
// relationship between two tables of the file also gets, as Access keeps it, a foreign-key
// index on each side: on `table` named after the relationship, on `referencedTable` named
// ".rA", ".rB"..., each sharing the tree of an index on the same columns where there is one.
struct RelationshipPlan {
    std::string name;
    std::string table;
    std::vector<std::string> columns;
    std::string referencedTable;
    std::vector<std::string> referencedColumns;
    bool enforced = true;
    bool cascadeUpdate = false;
    bool cascadeDelete = false;
    bool cascadeNull = false; // deleting a referenced row sets the referring columns to Null
};

} // namespace varrowmere::jet
