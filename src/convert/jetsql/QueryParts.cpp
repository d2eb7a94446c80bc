/*
 * Reads a saved query's parts by kind, each lookup a filter over the query's parts list in file
 * order. The returned pointers point into that list, so they stay valid only while the SavedQuery
 * lives and its parts are unchanged. For crosstab and append queries, the COLUMN parts are split
 * by flag bits into output columns, the value, the heading and the append values. Any
 * contradiction goes through fail, which throws QueryFormatError naming the query.
 */
#include "convert/jetsql/QueryParts.h"

namespace varrowmere {

std::vector<const QueryPart*> QueryParts::all(QueryPartKind kind) const {
    std::vector<const QueryPart*> found;
    for (const QueryPart& part : query_.parts)
        if (part.attribute == int(kind)) found.push_back(&part);
    return found;
}

const QueryPart* QueryParts::single(QueryPartKind kind) const {
    const auto found = all(kind);
    // Two or more parts of a kind that may occur once throw, rather than one being picked
    // silently.
    if (found.size() > 1)
        fail("it has " + std::to_string(found.size()) + " parts of kind " +
             std::to_string(int(kind)) + " where one is expected");
    return found.empty() ? nullptr : found.front();
}

std::string QueryParts::expression(QueryPartKind kind) const {
    const QueryPart* part = single(kind);
    return part && part->expression ? *part->expression : std::string();
}

int QueryParts::selectFlags() const {
    const QueryPart* flags = single(QueryPartKind::Flags);
    return flags ? flags->flag.value_or(0) : 0;
}

std::string QueryParts::topValue() const {
    if (!hasSelectFlag(SelectFlag::Top)) return {};
    // The Top bit can only be set when a FLAGS part exists, so flags is not null here.
    const QueryPart* flags = single(QueryPartKind::Flags);
    return flags->name1.value_or("");
}

namespace {

bool flagged(const QueryPart* part, int mask) {
    return (part->flag.value_or(0) & mask) != 0;
}

} // namespace

std::vector<const QueryPart*> QueryParts::outputColumns() const {
    std::vector<const QueryPart*> columns;
    for (const QueryPart* part : all(QueryPartKind::Column)) {
        // In a crosstab only columns with CrosstabNormalFlag are row headings. In an append,
        // value-flagged columns feed VALUES and are not output.
        if (query_.kind == QueryKind::Crosstab && !flagged(part, CrosstabNormalFlag)) continue;
        if (query_.kind == QueryKind::Append && flagged(part, AppendValueFlag)) continue;
        columns.push_back(part);
    }
    return columns;
}

std::vector<const QueryPart*> QueryParts::groupings() const {
    std::vector<const QueryPart*> groups;
    for (const QueryPart* part : all(QueryPartKind::GroupBy))
        if (query_.kind != QueryKind::Crosstab || flagged(part, CrosstabNormalFlag))
            groups.push_back(part);
    return groups;
}

const QueryPart* QueryParts::transform() const {
    const QueryPart* found = nullptr;
    for (const QueryPart* part : all(QueryPartKind::Column)) {
        // The value column is the one with neither the pivot bit nor the normal bit; a second such
        // column throws.
        if (flagged(part, CrosstabPivotFlag | CrosstabNormalFlag)) continue;
        if (found) fail("it has more than one crosstab value");
        found = part;
    }
    return found;
}

const QueryPart* QueryParts::pivot() const {
    const QueryPart* found = nullptr;
    for (const QueryPart* part : all(QueryPartKind::Column)) {
        if (!flagged(part, CrosstabPivotFlag)) continue;
        if (found) fail("it has more than one crosstab column heading");
        found = part;
    }
    return found;
}

std::string QueryParts::unionSide(int side) const {
    const std::string id = "X7YZ_____" + std::to_string(side);
    // The side is found by matching a TABLE part's name2 to the id; no match throws.
    for (const QueryPart* part : all(QueryPartKind::Table))
        if (part->name2 == id) return part->expression.value_or("");
    fail("the side " + std::to_string(side) + " of its union is missing");
}

void QueryParts::fail(const std::string& why) const {
    throw QueryFormatError("Query '" + query_.name + "' cannot be read: " + why + ".");
}

} // namespace varrowmere
