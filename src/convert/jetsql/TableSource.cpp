/*
 * Builds the FROM tree from a query's TABLE and JOIN parts and writes it back as text. fromClause
 * lists each TABLE part as a plain source, then folds the JOIN parts in file order. addJoin
 * replaces the two sources its names point at with one join holding them as sides, or adds an ON
 * condition to a join that already holds both. contains matches names case-insensitively through
 * groups and join sides; writeTableSource prints recursively through the caller's writers.
 */
#include "convert/jetsql/TableSource.h"

#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

TableSource namedTable(const std::string& name) {
    TableSource source;
    source.table = name;
    return source;
}

// Flags 1 to 3 are the only join kinds; any other goes to parts.fail.
JoinKind joinKindOf(const QueryParts& parts, int flag) {
    switch (flag) {
    case 1:
        return JoinKind::Inner;
    case 2:
        return JoinKind::Left;
    case 3:
        return JoinKind::Right;
    default:
        parts.fail("it has a join of unknown kind " + std::to_string(flag));
    }
}

// Where the sources known by `from` and `to` are in `list`; -1 when not there.
std::pair<int, int> findJoined(const std::vector<TableSource>& list, const std::string& from,
                               const std::string& to) {
    int fromAt = -1, toAt = -1;
    // Stops once both are found. A source holding both names gives one index for each, which
    // addJoin reads as a repeat of an earlier join.
    for (int i = 0; i < int(list.size()) && (fromAt < 0 || toAt < 0); ++i) {
        if (fromAt < 0 && list[size_t(i)].contains(from)) {
            fromAt = i;
            if (toAt < 0 && list[size_t(i)].contains(to)) {
                toAt = i;
                break;
            }
        } else if (toAt < 0 && list[size_t(i)].contains(to)) {
            toAt = i;
        }
    }
    return {fromAt, toAt};
}

void addJoin(std::vector<TableSource>& list, const QueryParts& parts, const QueryPart& join) {
    const std::string from = join.name1.value_or(""), to = join.name2.value_or("");
    const JoinKind kind = joinKindOf(parts, join.flag.value_or(0));
    const std::string on = join.expression.value_or("");
    const auto [fromAt, toAt] = findJoined(list, from, to);
    // Fails when the source holding both is a plain table or a join of another kind. The new
    // condition goes before those already there.
    if (fromAt >= 0 && fromAt == toAt) {
        // A further condition between sources already joined: the same join, one more AND.
        TableSource& existing = list[size_t(fromAt)];
        if (!existing.isJoin() || existing.join != kind)
            parts.fail("it joins " + from + " and " + to + " in two different ways");
        existing.on.insert(existing.on.begin(), on);
        return;
    }
    TableSource joined;
    joined.join = kind;
    joined.on.push_back(on);
    // A name not among the sources becomes a plain table of that name.
    joined.sides.push_back(fromAt >= 0 ? std::move(list[size_t(fromAt)]) : namedTable(from));
    joined.sides.push_back(toAt >= 0 ? std::move(list[size_t(toAt)]) : namedTable(to));
    // Erases the higher index first so the lower still points at its source. E.g. tables A, B, C
    // with joins A-B then B-C: the first leaves [C, A-B]. The second finds B at 1 and C at 0 and
    // leaves the single join ((A B) C).
    for (int at : {std::max(fromAt, toAt), std::min(fromAt, toAt)})
        if (at >= 0) list.erase(list.begin() + at);
    list.push_back(std::move(joined));
}

} // namespace

bool TableSource::contains(const std::string& name) const {
    if (isGroup()) return group->contains(name);
    if (!isJoin()) return sameName(key(), name);
    return std::any_of(sides.begin(), sides.end(),
                       [&](const TableSource& side) { return side.contains(name); });
}

std::vector<TableSource> fromClause(const QueryParts& parts) {
    std::vector<TableSource> list;
    for (const QueryPart* part : parts.all(QueryPartKind::Table)) {
        TableSource table;
        table.table = part->name1.value_or("");
        table.alias = part->name2.value_or("");
        table.database = part->expression.value_or("");
        list.push_back(std::move(table));
    }
    for (const QueryPart* join : parts.all(QueryPartKind::Join))
        addJoin(list, parts, *join);
    return list;
}

std::string writeTableSource(const TableSource& source, const TableSourceWriter& writer,
                             bool topLevel) {
    if (!source.isJoin()) return writer.table(source);
    // Indexed by JoinKind, whose None is 0.
    static const char* const keyword[] = {"", " INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
    const bool parentheses = !topLevel && writer.parenthesise;
    std::string text = parentheses ? "(" : "";
    text += writeTableSource(source.sides[0], writer, false);
    text += keyword[int(source.join)];
    text += writeTableSource(source.sides[1], writer, false);
    text += " ON ";
    // Two conditions a and b print as " ON (a) AND (b)"; one prints bare.
    if (source.on.size() > 1) text += "(";
    for (size_t i = 0; i < source.on.size(); ++i)
        text += (i ? ") AND (" : "") + writer.condition(source.on[i]);
    if (source.on.size() > 1) text += ")";
    if (parentheses) text += ")";
    return text;
}

} // namespace varrowmere
