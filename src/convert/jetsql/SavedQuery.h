#pragma once
// A saved Access query as the file keeps it: its catalog entry (name, kind, hidden) and its rows
// of MSysQueries, one per part of the statement. Plain data: the source fills it, QueryParts reads
// the parts by their meaning, JetSqlText prints the query's Jet SQL.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varrowmere {

// The kind of a saved query, from the flags of its catalog entry (and its TYPE part).
enum class QueryKind : uint8_t {
    Select,
    Crosstab,
    Delete,
    Update,
    Append,
    MakeTable,
    DataDefinition,
    PassThrough,
    Union,
    Unknown,
};

// What a row of MSysQueries describes (its Attribute column).
enum class QueryPartKind : uint8_t {
    Start = 0,
    Type = 1,      // Flag: the kind; Name1/Name2/Expression: target, remote database, statement
    Parameter = 2, // Name1: name; Flag: data type; LvExtra: text size
    Flags = 3,     // Flag: DISTINCT, TOP, ...; Name1: the TOP value
    RemoteDatabase = 4,
    Table = 5,  // Name1: table or query; Name2: alias; Expression: remote database
    Column = 6, // Expression; Name1: alias; Name2: target column of action queries
    Join = 7,   // Name1, Name2: the joined tables; Flag: inner/left/right; Expression: ON
    Where = 8,
    GroupBy = 9,
    Having = 10,
    OrderBy = 11, // Name1 "D": descending
    End = 255,
};

struct QueryPart {
    int attribute = 0; // a QueryPartKind value; unknown values are kept as read
    std::optional<std::string> expression;
    std::optional<int> flag;
    std::optional<int64_t> extra;
    std::optional<std::string> name1;
    std::optional<std::string> name2;
};

struct SavedQuery {
    std::string name;
    QueryKind kind = QueryKind::Unknown;
    bool hidden = false;
    std::vector<QueryPart> parts; // in the order the file keeps them
};

// Flags of a query's catalog entry.
inline constexpr uint32_t HiddenQueryFlag = 0x08;
inline constexpr uint32_t QueryKindFlagMask = 0xF0;

// The kind a catalog entry's flags name; Unknown for kinds that are not saved queries.
QueryKind queryKindOfFlags(uint32_t objectFlags);
// The kind a TYPE part's flag names (1 select ... 9 union); Unknown otherwise.
QueryKind queryKindOfTypeFlag(int typeFlag);
// "SELECT", "CROSS_TAB", ... as Access readers name the kinds.
const char* queryKindName(QueryKind kind);
// Action, data-definition and pass-through queries change data or talk to another server.
bool isSelectLike(QueryKind kind);

// A query read from the file: its kind from the catalog flags unless its parts name another.
SavedQuery makeSavedQuery(std::string name, uint32_t objectFlags, std::vector<QueryPart> parts);

} // namespace varrowmere
