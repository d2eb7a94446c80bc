// The design of a table beyond its columns (indexes, field rules) and the relationships
// between tables, for AccessWriter.
#pragma once

#include <cstdint>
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

// One property of a field or table as Access's designer sets it: Description, Caption, Format,
// ValidationRule, ValidationText, RowSource, RowSourceType (texts), AllowZeroLength,
// ColumnHidden (Yes/No), DecimalPlaces (a byte), ColumnWidth (twips, 16 bits).
struct Property {
    enum class Kind : std::uint8_t { Boolean = 0x01, Byte = 0x02, Integer = 0x03, Text = 0x0A };
    std::string name;
    Kind kind = Kind::Text;
    std::string text;       // Text
    std::int32_t value = 0; // Boolean (0 or 1), Byte, Integer

    static Property textOf(std::string name, std::string text) {
        return {std::move(name), Kind::Text, std::move(text), 0};
    }
    static Property flag(std::string name, bool on) {
        return {std::move(name), Kind::Boolean, {}, on ? 1 : 0};
    }
    static Property byte(std::string name, std::uint8_t v) {
        return {std::move(name), Kind::Byte, {}, v};
    }
    static Property integer(std::string name, std::int16_t v) {
        return {std::move(name), Kind::Integer, {}, v};
    }
};

// The Required and DefaultValue properties of one column, and any others.
struct FieldRule {
    std::string column;
    bool required = false;
    std::string defaultValue; // as Access keeps it: 0, "text", =Now(); empty for none
    std::vector<Property> properties = {};
};

struct TableRules {
    std::vector<IndexPlan> indexes;
    std::vector<FieldRule> fields;
    std::vector<Property> properties = {}; // the table's own: Description, ValidationRule...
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
