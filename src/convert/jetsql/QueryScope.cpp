/*
 * Resolves names from Jet expressions against a stack of levels, one per nested query, each level
 * listing the sources of its FROM list with their columns. enter or push adds a level. single
 * looks a bare name up from the innermost level outward, then among select aliases through
 * aliases_, and otherwise treats it as a parameter; qualified looks up Table.Field. Derived tables
 * and tables of other databases have unknown columns, so their fields are taken as written. Fields
 * named on a known table but missing from it are collected in missingFields_.
 */
#include "convert/jetsql/QueryScope.h"

#include "convert/jetsql/QueryCatalog.h"
#include "convert/values/SqlText.h"

#include <algorithm>

namespace varrowmere {

namespace {

const ScopeColumn* findColumn(const ScopeSource& source, const std::string& name) {
    const std::string key = lowerName(name);
    for (const ScopeColumn& c : source.columns)
        if (lowerName(c.jet) == key) return &c;
    return nullptr;
}

// The result's column is the field's original name when it has one, else its document name, and
// renamed marks when the two differ. The text is qualified with the source's written name when
// asked, or when the source is a group, whose derived table can hold the same column name from
// several tables.
ResolvedName column(const ScopeSource& source, const ScopeColumn& c, bool qualify) {
    ResolvedName r;
    r.kind = ResolvedName::Kind::Column;
    r.column = c.original.empty() ? c.document : c.original;
    r.renamed = !c.original.empty() && c.original != c.document;
    r.text =
        (qualify || source.grouped ? sql::quotedIdentifier(source.written) + "." : std::string()) +
        sql::quotedIdentifier(c.document);
    r.textField = c.text;
    r.dataStyle = c.dataStyle;
    r.numberAsText = c.numberAsText;
    return r;
}

ResolvedName parameter(std::string prompt) {
    ResolvedName r;
    r.kind = ResolvedName::Kind::Parameter;
    r.text = std::move(prompt);
    return r;
}

std::string dotted(const std::vector<std::string>& parts, size_t from) {
    std::string text;
    for (size_t i = from; i < parts.size(); ++i)
        text += (i > from ? "." : "") + parts[i];
    return text;
}

} // namespace

void QueryScope::addSources(const TableSource& source, std::vector<ScopeSource>& sources) {
    if (source.isJoin()) {
        for (const TableSource& side : source.sides)
            addSources(side, sources);
        return;
    }
    // A derived table or a table of another database has no known columns. It is keyed by its
    // alias, else by its table name, else by "Derived".
    if (source.derived || !source.database.empty()) {
        ScopeSource other;
        other.key = other.written =
            source.alias.empty() ? (source.derived ? "Derived" : source.table) : source.alias;
        other.known = false;
        sources.push_back(std::move(other));
        return;
    }
    sources.push_back(sources_({source.table}, source.alias));
}

void QueryScope::push(const std::vector<TableSource>& from) {
    std::vector<ScopeSource> sources;
    for (const TableSource& item : from)
        addSources(item, sources);
    push(std::move(sources));
}

// Only the innermost level is searched, with letter case ignored.
ScopeSource* QueryScope::source(const std::string& key) {
    if (levels_.empty()) return nullptr;
    for (ScopeSource& s : levels_.back())
        if (lowerName(s.key) == lowerName(key)) return &s;
    return nullptr;
}

void QueryScope::enter(const JetSelect& select) {
    push(select.from);
}

ResolvedName QueryScope::resolve(const std::vector<std::string>& parts) {
    if (parts.empty()) return {};
    return parts.size() == 1 ? single(parts[0]) : qualified(parts);
}

ResolvedName QueryScope::single(const std::string& name) {
    // A lone * is not a name to resolve, so it returns an empty result.
    if (name == "*") return {};
    bool unknown = false;
    // The innermost query whose tables hold the name; qualified when it is not the innermost
    // or two of its tables hold it.
    for (size_t level = levels_.size(); level-- > 0;) {
        const ScopeSource* found = nullptr;
        const ScopeColumn* foundColumn = nullptr;
        int holders = 0;
        for (const ScopeSource& source : levels_[level]) {
            if (!source.known) unknown = true;
            if (const ScopeColumn* c = findColumn(source, name)) {
                if (!found) found = &source, foundColumn = c;
                ++holders;
            }
        }
        if (found) return column(*found, *foundColumn, holders > 1 || level + 1 < levels_.size());
    }
    // If any level searched has a source with unknown columns, the name may be one of that
    // source's columns, so nothing is resolved rather than guessing a parameter.
    if (unknown) return {};
    const std::string key = lowerName(name);
    // aliasesUnderway_ holds the names whose aliases are being expanded. A name met again while
    // its own alias expands skips the lookup and becomes a parameter, which stops endless
    // recursion. Done removes the name on every exit, whether by return or by exception.
    if (aliases_ && aliasesUnderway_.insert(key).second) {
        struct Done {
            std::set<std::string>& underway;
            std::string key;
            ~Done() { underway.erase(key); }
        } done{aliasesUnderway_, key};
        if (const auto expression = aliases_(name)) {
            ResolvedName r;
            r.kind = ResolvedName::Kind::Expression;
            r.text = *expression;
            return r;
        }
    }
    // A name that no table or alias explains is a parameter, with the name as written as its
    // prompt.
    return parameter(name);
}

ResolvedName QueryScope::qualified(const std::vector<std::string>& parts) {
    const std::string key = lowerName(parts[0]);
    for (size_t level = levels_.size(); level-- > 0;) {
        for (const ScopeSource& source : levels_[level]) {
            if (lowerName(source.key) != key) continue;
            const std::string field = dotted(parts, 1);
            // Table.* on a plain source stays Table.*. On a group it lists this table's columns
            // instead, each aliased back to its original name, e.g. G.Qty AS Qty before quoting.
            if (field == "*") {
                ResolvedName r;
                r.kind = ResolvedName::Kind::Column;
                if (!source.grouped) {
                    r.text = sql::quotedIdentifier(source.written) + ".*";
                    return r;
                }
                // The derived table holds the other tables' columns too: this table's alone.
                for (const ScopeColumn& c : source.columns)
                    r.text += (r.text.empty() ? "" : ", ") + sql::quotedIdentifier(source.written) +
                              "." + sql::quotedIdentifier(c.document) + " AS " +
                              sql::quotedIdentifier(c.original.empty() ? c.document : c.original);
                return r;
            }
            if (const ScopeColumn* c = findColumn(source, field)) return column(source, *c, true);
            // A known table without the field records Table.field once in missingFields_ and
            // yields a parameter named by the whole dotted text.
            if (source.known) {
                const std::string missing = source.key + "." + field;
                if (std::find(missingFields_.begin(), missingFields_.end(), missing) ==
                    missingFields_.end())
                    missingFields_.push_back(missing);
                return parameter(dotted(parts, 0));
            }
            // A source with unknown columns is taken to hold the field under the name as written.
            ScopeColumn asNamed{field, field};
            return column(source, asNamed, true);
        }
    }
    // A first part that names no source on any level makes the whole dotted name a parameter.
    return parameter(dotted(parts, 0));
}

} // namespace varrowmere
