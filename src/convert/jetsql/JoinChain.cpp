/*
 * Rewrites a join tree into a left-deep chain. joinChain walks the tree from the top. A subtree
 * made only of inner joins is flattened by collect into its tables and ON conditions, then rebuilt
 * table by table by innerChain. For other joins, each side is chained on its own; a RIGHT join
 * becomes a LEFT join, and a right side that is itself a join is either moved first or wrapped as
 * a group. Conditions are matched to tables through the two-part names the expression parser finds
 * in them.
 */
#include "convert/jetsql/JoinChain.h"

#include "convert/jetsql/JetExpressionParser.h"
#include "convert/jetsql/JetExpressionTranslator.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace varrowmere {

namespace {

std::string lowered(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool allInner(const TableSource& s) {
    if (!s.isJoin()) return true;
    // A leaf counts as inner on its own; a join is all-inner only if it and every join below it
    // are Inner.
    return s.join == JoinKind::Inner && allInner(s.sides[0]) && allInner(s.sides[1]);
}

// Tables come out left to right, and a join's own conditions follow those of both its sides.
void collect(const TableSource& s, std::vector<TableSource>& tables,
             std::vector<std::string>& conditions) {
    if (!s.isJoin()) {
        tables.push_back(s);
        return;
    }
    collect(s.sides[0], tables, conditions);
    collect(s.sides[1], tables, conditions);
    conditions.insert(conditions.end(), s.on.begin(), s.on.end());
}

void namesIn(const JetNode& node, std::set<std::string>& tables) {
    // Only two-part names such as Orders.ID count, and their first part is taken as the table. A
    // condition using only one-part names gets an empty set, so it is placed at the first join.
    if (node.kind == JetNode::Kind::Name && node.parts.size() == 2)
        tables.insert(lowered(node.parts[0]));
    for (const JetNode& child : node.children)
        namesIn(child, tables);
}

// The tables (by key, lower case) a condition names.
std::set<std::string> tablesOf(const std::string& condition) {
    std::set<std::string> tables;
    namesIn(JetExpressionParser::parse(condition), tables);
    return tables;
}

bool within(const std::set<std::string>& names, const std::set<std::string>& placed) {
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& n) { return placed.count(n) > 0; });
}

TableSource joined(TableSource left, TableSource right, JoinKind kind,
                   std::vector<std::string> on) {
    TableSource join;
    join.join = kind;
    // A join with no condition gets 1=1, so every join built here carries an ON condition.
    join.on = on.empty() ? std::vector<std::string>{"1=1"} : std::move(on);
    join.sides.push_back(std::move(left));
    join.sides.push_back(std::move(right));
    return join;
}

// Example: A JOIN (B JOIN C ON B.x=C.x) ON A.y=C.y gives tables A, B, C and conditions B.x=C.x,
// A.y=C.y. With A placed, B is not linked, since its condition also needs C, but C is linked
// through A.y=C.y. So A JOIN C ON A.y=C.y comes first, then B with B.x=C.x.
TableSource innerChain(const TableSource& source) {
    std::vector<TableSource> tables;
    std::vector<std::string> conditions;
    collect(source, tables, conditions);
    std::vector<std::set<std::string>> refs;
    for (const std::string& c : conditions)
        refs.push_back(tablesOf(c));
    std::vector<bool> used(conditions.size(), false);
    std::set<std::string> placed{lowered(tables[0].key())};
    TableSource chain = tables[0];
    std::vector<TableSource> rest(tables.begin() + 1, tables.end());
    while (!rest.empty()) {
        // The next table is the first one a condition links to the tables placed so far.
        size_t pick = 0;
        // When no remaining table is linked, pick stays 0, and the first remaining table is joined
        // with whatever conditions its placement completes, or 1=1.
        for (size_t t = 0; t < rest.size(); ++t) {
            std::set<std::string> with = placed;
            with.insert(lowered(rest[t].key()));
            bool linked = false;
            for (size_t c = 0; c < conditions.size() && !linked; ++c)
                linked = !used[c] && refs[c].count(lowered(rest[t].key())) && within(refs[c], with);
            if (linked) {
                pick = t;
                break;
            }
        }
        placed.insert(lowered(rest[pick].key()));
        std::vector<std::string> on;
        // Every unused condition whose tables are all placed now goes to this join, so each
        // condition is used once, at the first join that completes its tables.
        for (size_t c = 0; c < conditions.size(); ++c)
            if (!used[c] && within(refs[c], placed)) {
                on.push_back(conditions[c]);
                used[c] = true;
            }
        chain = joined(std::move(chain), rest[pick], JoinKind::Inner, std::move(on));
        rest.erase(rest.begin() + long(pick));
    }
    // Conditions on names the tables do not explain go with the last join.
    for (size_t c = 0; c < conditions.size(); ++c)
        if (!used[c]) chain.on.push_back(conditions[c]);
    return chain;
}

} // namespace

TableSource joinChain(const TableSource& source, bool groups) {
    if (!source.isJoin()) return source;
    if (allInner(source)) return innerChain(source);
    TableSource left = joinChain(source.sides[0], groups);
    TableSource right = joinChain(source.sides[1], groups);
    // A RIGHT JOIN is written as a LEFT JOIN with its sides traded: HSQLDB 1.8 loses rows of
    // a RIGHT JOIN that follows a chain.
    JoinKind kind = source.join;
    if (kind == JoinKind::Right) {
        std::swap(left, right);
        kind = JoinKind::Left;
    }
    // A single table on the right already fits the chain shape and is joined as it is.
    if (!right.isJoin()) return joined(std::move(left), std::move(right), kind, source.on);
    // A table inner-joined to a chain: the chain first.
    if (kind == JoinKind::Inner && !left.isJoin())
        return joined(std::move(right), std::move(left), kind, source.on);
    // What is left is an outer join whose right side is a chain, or a join of two chains; the
    // right side is kept whole as a group.
    if (!groups)
        throw UntranslatableExpression("HSQLDB 1.8 cannot join a table or a join to a join of "
                                       "several tables here");
    TableSource group;
    group.group = std::make_shared<const TableSource>(std::move(right));
    return joined(std::move(left), std::move(group), kind, source.on);
}

} // namespace varrowmere
