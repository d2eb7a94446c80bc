// The design of a table beyond its columns (indexes, field rules) and the relationships
// between tables, for AccessWriter.
#pragma once

#include <string>
#include <vector>

namespace varrowmere::jet {

struct IndexPlan {
    std::string name;
    std::vector<std::string> columns; // 1 to 10, in key order, ascending
    bool primaryKey = false;          // also unique and required
    bool unique = false;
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

// One relationship: rows of `table` refer through `columns` to `referencedTable`.
struct RelationshipPlan {
    std::string name;
    std::string table;
    std::vector<std::string> columns;
    std::string referencedTable;
    std::vector<std::string> referencedColumns;
    bool enforced = true;
    bool cascadeUpdate = false;
    bool cascadeDelete = false;
};

} // namespace varrowmere::jet
