// The rows of MSysQueries that hold a saved query's statement, one per part of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varrowmere::jet {

// What a row describes (its Attribute): 0 start, 1 the kind (Flag: 1 select, 2 make-table,
// 3 append, 4 update, 5 delete, 6 crosstab, 7 data definition, 8 pass-through, 9 union; Name1
// the target table, Expression the statement of SQL-only kinds), 2 a parameter (Name1, Flag its
// data type), 3 flags (Flag: 0x01 all columns, 0x02 DISTINCT, 0x04 OWNERACCESS, 0x08
// DISTINCTROW, 0x10 TOP, 0x20 PERCENT; Name1 the TOP value), 4 a remote database, 5 a table
// (Name1, Name2 its alias; a union part's SELECT in Expression), 6 a column (Expression, Name1
// its alias, Name2 the target column of action queries; crosstab Flag 1 value, 2 row heading,
// 4 pivot), 7 a join (Name1, Name2 the tables, Flag 1 inner 2 left 3 right, Expression ON),
// 8 WHERE, 9 GROUP BY, 10 HAVING, 11 ORDER BY (Name1 "D" descending), 255 end.
struct QueryRow {
    int attribute = 0;
    std::optional<std::string> expression = {};
    std::optional<int> flag = {};
    std::optional<std::int32_t> extra = {}; // LvExtra: the size of a text parameter
    std::optional<std::string> name1 = {};
    std::optional<std::string> name2 = {};
};

} // namespace varrowmere::jet
