#pragma once
// The FROM clause of a saved query as a tree: the tables and queries it reads (with their aliases)
// and the joins between them, nested the way Jet nests them. Built from the TABLE and JOIN parts;
// turned into text by a caller that says how names and ON conditions are written.

#include "convert/jetsql/QueryParts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

enum class JoinKind : uint8_t { None, Inner, Left, Right };

struct JetSelect;

struct TableSource {
    // A table or query read (no join).
    std::string table;                        // may name a query
    std::string alias;                        // empty without one
    std::string database;                     // a remote database's prefix, empty for this file's
    std::shared_ptr<const JetSelect> derived; // a subquery's (SELECT ...) AS alias
    // A join written as a derived table of its own (see JoinChain): read as one source.
    std::shared_ptr<const TableSource> group;
    // A join of two sources.
    JoinKind join = JoinKind::None;
    std::vector<std::string> on; // conditions, joined with AND
    std::vector<TableSource> sides;

    bool isJoin() const { return join != JoinKind::None; }
    bool isGroup() const { return group != nullptr; }
    // The name the query's expressions use for a table: its alias, else its name.
    const std::string& key() const { return alias.empty() ? table : alias; }
    // Whether this source (or a side of it) is known by `name`; letter case ignored.
    bool contains(const std::string& name) const;
};

// The FROM clause's top-level sources, in the order Jet writes them.
std::vector<TableSource> fromClause(const QueryParts& parts);

// How to write one source and one ON condition.
struct TableSourceWriter {
    std::function<std::string(const TableSource& table)> table;
    std::function<std::string(const std::string& condition)> condition;
    // Joins below the top level in parentheses (Jet); without, a chain of joins is written as
    // it is (see JoinChain).
    bool parenthesise = true;
};

// One top-level source as text; joins nested below the top level are parenthesised.
std::string writeTableSource(const TableSource& source, const TableSourceWriter& writer,
                             bool topLevel = true);

} // namespace varrowmere
