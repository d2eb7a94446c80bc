/*
 * Translates saved Jet select, union and crosstab queries into the engine's SQL, one
 * TranslatedQuery per query name. translate() caches results, refuses queries that read
 * themselves, and gathers each query's parameters by setting aside the caller's set while it runs.
 * Each kind builds a JetExpressionTranslator with expressions(), and a QueryScope with scope()
 * when a catalog is set. It writes FROM before the output columns, because joinedGroup rewrites
 * scope sources that later name lookups read. A FROM item naming another saved query is translated
 * recursively and embedded as a derived table, and its parameters are merged into the outer
 * query's.
 */
#include "convert/jetsql/QueryTranslator.h"

#include "convert/jetsql/JetExpressionParser.h"
#include "convert/jetsql/JoinChain.h"
#include "convert/jetsql/QueryParts.h"
#include "convert/jetsql/TableSource.h"
#include "convert/values/SqlText.h"

#include <cctype>
#include <strings.h>
#include <utility>

namespace varrowmere {

namespace {

// An empty list gives the empty string; the separator goes only between items.
std::string joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? separator : "") + items[i];
    return text;
}

// An absent expression is parsed as empty text.
std::string translated(const JetExpressionTranslator& t, const std::optional<std::string>& jet) {
    return t.translate(JetExpressionParser::parse(jet.value_or("")));
}

// Without an alias the text is returned unchanged.
std::string withAlias(std::string text, const std::optional<std::string>& alias) {
    return alias ? text + " AS " + sql::quotedIdentifier(*alias) : text;
}

// TOP n as a row limit after ORDER BY, in the forms both the engine and LibreOffice's own
// SQL parser read (neither TOP nor FIRST passes through the latter).
std::string rowLimit(SqlDialect dialect, const QueryParts& parts) {
    // Without the Top flag there is no limit.
    if (!parts.hasSelectFlag(SelectFlag::Top)) return {};
    // PERCENT is checked before the count, so "TOP 10 PERCENT" throws even though 10 is a valid
    // count.
    if (parts.hasSelectFlag(SelectFlag::Percent))
        throw UntranslatableExpression("TOP " + parts.topValue() +
                                       " PERCENT has no equivalent in the engine");
    const std::string n = parts.topValue();
    // Only plain digits pass: "5" gives " LIMIT 5", or " FETCH FIRST 5 ROWS ONLY" under Firebird;
    // "", "-1" and "5.5" throw.
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
        throw UntranslatableExpression("TOP " + n + " is not a row count");
    return dialect == SqlDialect::Firebird ? " FETCH FIRST " + n + " ROWS ONLY" : " LIMIT " + n;
}

std::string whereClause(const QueryParts& parts, const JetExpressionTranslator& t) {
    // A WHERE part without an expression writes nothing.
    const QueryPart* where = parts.single(QueryPartKind::Where);
    return where && where->expression ? " WHERE " + translated(t, where->expression) : "";
}

// Groupings are written in their stored order; HAVING is written whenever it has an expression,
// even with no GROUP BY.
std::string groupAndHaving(const QueryParts& parts, const JetExpressionTranslator& t) {
    std::vector<std::string> groups;
    for (const QueryPart* g : parts.groupings())
        groups.push_back(translated(t, g->expression));
    std::string text = groups.empty() ? "" : " GROUP BY " + joined(groups);
    const QueryPart* having = parts.single(QueryPartKind::Having);
    if (having && having->expression) text += " HAVING " + translated(t, having->expression);
    return text;
}

std::string orderClause(const QueryParts& parts, const JetExpressionTranslator& t) {
    std::vector<std::string> items;
    for (const QueryPart* p : parts.all(QueryPartKind::OrderBy)) {
        // Descending only when name1 is "D" in any letter case; an absent or other name1 sorts
        // ascending.
        const bool descending = p->name1 && strcasecmp(p->name1->c_str(), "D") == 0;
        items.push_back(translated(t, p->expression) + (descending ? " DESC" : ""));
    }
    return items.empty() ? "" : " ORDER BY " + joined(items);
}

// The data style a column's values show in: that of the field it shows unchanged, or that of
// the field a Sum, Avg, Min, Max, First or Last aggregates (its values are of the field's kind).
std::string shownStyle(const JetNode& value, JetNameResolver* resolver) {
    // Without a resolver (no catalog) no style is known.
    if (!resolver) return {};
    if (value.kind == JetNode::Kind::Name) {
        const ResolvedName r = resolver->resolve(value.parts);
        // A column holding numbers as text shows no style, because its values are text.
        return r.kind == ResolvedName::Kind::Column && !r.numberAsText ? r.dataStyle : "";
    }
    static const char* const keeping[] = {"Sum", "Avg", "Min", "Max", "First", "Last"};
    // Only a call of one bare name qualifies: Sum(Price) takes Price's style, while Sum(Price*2)
    // and Count(Price) give none.
    if (value.kind != JetNode::Kind::Call || value.children.size() != 1 ||
        value.children[0].kind != JetNode::Kind::Name)
        return {};
    for (const char* name : keeping)
        if (strcasecmp(value.text.c_str(), name) == 0)
            return shownStyle(value.children[0], resolver);
    return {};
}

// The output columns, each with the name queries that read this one know it by. Two lone
// columns of one name from different tables are named "Table.Column", as Jet names them; an
// expression without a name is "Expr1000", "Expr1001", ... as Jet names them.
struct OutputColumns {
    // The SQL of each output item, with its alias when it has one.
    std::vector<std::string> sql;
    // The names readers of this query resolve against, in output order.
    std::vector<ScopeColumn> names;
    // False once any column cannot be resolved, such as "*" or an unresolved name.
    bool known = true;
};

OutputColumns outputColumns(const QueryParts& parts, const JetExpressionTranslator& t,
                            JetNameResolver* resolver) {
    // First pass: for each lowercased last name part, count the unaliased plain names ending in
    // it. For Orders.ID and Customers.ID, both unaliased, uses["id"] is 2.
    std::vector<JetNode> values;
    std::map<std::string, int> uses;
    for (const QueryPart* c : parts.outputColumns()) {
        values.push_back(JetExpressionParser::parse(c->expression.value_or("")));
        const JetNode& v = values.back();
        if (!c->name1 && v.kind == JetNode::Kind::Name) ++uses[lowerName(v.parts.back())];
    }
    OutputColumns columns;
    // Same order as `values`, so index i pairs a part with its parsed value.
    const auto parts_ = parts.outputColumns();
    // Unnamed expressions are numbered from 1000 as Jet numbers them.
    int unnamed = 1000;
    for (size_t i = 0; i < values.size(); ++i) {
        std::optional<std::string> alias = parts_[i]->name1;
        const JetNode& v = values[i];
        // A plain name other than Table.* or *.
        const bool lone = v.kind == JetNode::Kind::Name && v.parts.back() != "*";
        // Only two-part names gain "Table.Column": Orders.ID and Customers.ID become "Orders.ID"
        // and "Customers.ID". A bare "ID" used twice keeps no alias.
        if (!alias && lone && v.parts.size() == 2 && uses[lowerName(v.parts.back())] > 1)
            alias = v.parts[0] + "." + v.parts[1];
        // Only with a resolver: the first unnamed expression becomes "Expr1000", the next
        // "Expr1001". Without a catalog an expression stays unaliased and its column counts as
        // unknown.
        if (!alias && !lone && v.kind != JetNode::Kind::Name && resolver)
            alias = "Expr" + std::to_string(unnamed++);
        // Only lone names are resolved, and only when a resolver exists.
        const ResolvedName r = lone && resolver ? resolver->resolve(v.parts) : ResolvedName{};
        // A column read from a derived table of joined tables keeps its own name.
        const bool renamed = !alias && r.kind == ResolvedName::Kind::Column && r.renamed;
        columns.sql.push_back(
            withAlias(t.translateColumn(v), renamed ? std::optional(r.column) : alias));
        if (alias) {
            // An aliased column is known by its alias both in Jet and in the document.
            columns.names.push_back({*alias, *alias});
            columns.names.back().dataStyle = shownStyle(v, resolver);
        } else if (lone) {
            // A lone name resolving to a column keeps its written last part as the Jet name and
            // the resolved document column, with its text flags and style. Any other lone name
            // makes the whole list unknown.
            if (r.kind == ResolvedName::Kind::Column)
                columns.names.push_back(
                    {v.parts.back(), r.column, r.textField, r.numberAsText, {}, r.dataStyle});
            else
                columns.known = false;
        } else {
            columns.known = false; // Table.* and *: left to the engine
        }
    }
    return columns;
}

// The keys of the tables and queries a join reads, those of joins inside it included.
void joinedTables(const TableSource& source, std::vector<std::string>& keys) {
    // A group unwraps to its inner join and a plain table adds its key. A join recurses over its
    // sides in order, so keys follow the FROM's left-to-right order.
    if (source.isGroup()) return joinedTables(*source.group, keys);
    if (!source.isJoin()) return keys.push_back(source.key());
    for (const TableSource& side : source.sides)
        joinedTables(side, keys);
}

// Declared PARAMETERS in declaration order; one without a name gives the empty string.
std::vector<std::string> parameterNames(const SavedQuery& query) {
    std::vector<std::string> names;
    for (const QueryPart* p : QueryParts(query).all(QueryPartKind::Parameter))
        names.push_back(p->name1.value_or(""));
    return names;
}

} // namespace

// `queries` is kept by reference, so the caller's vector must outlive the translator.
QueryTranslator::QueryTranslator(SqlDialect dialect, const std::vector<SavedQuery>& queries,
                                 ValueReader pivotValues, std::set<std::string> numbersAsText)
    : dialect_(dialect), queries_(queries), pivotValues_(std::move(pivotValues)),
      numbersAsText_(std::move(numbersAsText)) {}

// Case-insensitive linear search; the first match wins.
const SavedQuery* QueryTranslator::savedQuery(const std::string& name) const {
    for (const SavedQuery& q : queries_)
        if (strcasecmp(q.name.c_str(), name.c_str()) == 0) return &q;
    return nullptr;
}

TranslatedQuery QueryTranslator::translate(const SavedQuery& query) {
    // Cached by exact name; savedQuery passes the stored SavedQuery, so lookups by any letter case
    // hit the same entry.
    if (const auto done = translated_.find(query.name); done != translated_.end())
        return done->second;
    // A name already underway means a cycle: if A reads B and B reads A, the second translate(A)
    // throws.
    if (!underway_.insert(query.name).second)
        throw UntranslatableExpression("the query reads itself through other queries");
    // The guard removes the name on every exit, throws included, so a failed query does not stay
    // marked as underway.
    struct Done {
        std::set<std::string>& underway;
        const std::string& name;
        ~Done() { underway.erase(name); }
    } done{underway_, query.name};
    // The enclosing translation's parameters are set aside, so this query's set starts empty; they
    // are put back after a successful translation.
    const std::set<std::string> outer = std::exchange(usedParameters_, {});
    TranslatedQuery result;
    switch (query.kind) {
    case QueryKind::Select:
        result = translateSelect(query);
        break;
    case QueryKind::Union:
        result = translateUnion(query);
        break;
    case QueryKind::Crosstab:
        result = translateCrosstab(query);
        break;
    // Any other kind is refused.
    default:
        throw UntranslatableExpression(std::string("a ") + queryKindName(query.kind) +
                                       " query changes data or runs elsewhere");
    }
    // Taken from a set, so sorted and without duplicates.
    result.parameters.assign(usedParameters_.begin(), usedParameters_.end());
    usedParameters_ = outer;
    // Only results that did not throw are cached; a failing query is attempted again when asked
    // for.
    translated_[query.name] = result;
    return result;
}

JetExpressionTranslator QueryTranslator::expressions(const SavedQuery& query) {
    // A new translator per query, carrying that query's declared parameters.
    JetExpressionTranslator t(dialect_);
    t.setParameters(parameterNames(query));
    t.setNumbersAsText(numbersAsText_);
    // With renamed names, name references go through names_.reference and each part is quoted,
    // except "*", so Orders.* keeps a bare star.
    if (!names_.empty()) {
        t.setNameWriter([this](const std::vector<std::string>& parts) {
            std::string text;
            for (const std::string& part : names_.reference(parts))
                text +=
                    (text.empty() ? "" : ".") + (part == "*" ? part : sql::quotedIdentifier(part));
            return text;
        });
    }
    // Table names the expression translator writes go through tableReference, so saved queries
    // named there also become derived tables.
    t.setTableWriter([this](const std::vector<std::string>& name, const std::string& alias) {
        return tableReference(name, alias);
    });
    return t;
}

std::string QueryTranslator::tableReference(const std::vector<std::string>& name,
                                            const std::string& alias) {
    // Only single-part names can be saved queries. Queries are looked up before tables, so a query
    // wins over a table of the same name.
    const SavedQuery* other = name.size() == 1 ? savedQuery(name[0]) : nullptr;
    std::string text;
    if (other) {
        const TranslatedQuery inner = translate(*other);
        // Engines keep no order inside a derived table, except what TOP/FIRST needs.
        const bool keepOrder = QueryParts(*other).hasSelectFlag(SelectFlag::Top);
        // Without an alias the derived table takes the query's name.
        text = "(" + (keepOrder ? inner.text() : inner.select) + ") AS " +
               sql::quotedIdentifier(alias.empty() ? name[0] : alias);
        // The inner query's parameters become parameters of the query being translated, so its
        // statement runs on its own.
        for (const std::string& p : inner.parameters)
            usedParameters_.insert(p);
        return text;
    }
    const CatalogTable* table = name.size() == 1 ? catalog_.table(name[0]) : nullptr;
    // With a catalog, a single-part name that is neither query nor table throws. Without one any
    // name passes, and multi-part names are never checked.
    if (!catalog_.empty() && name.size() == 1 && !table) throw MissingSourceName(name[0]);
    // A catalog table is written under its document name. Otherwise the last part goes through
    // names_.table and earlier parts stay as written: {"A","B"} gives A followed by B's document
    // name.
    for (size_t i = 0; i < name.size(); ++i)
        text +=
            (i ? "." : "") + sql::quotedIdentifier(table                  ? table->document
                                                   : i + 1 == name.size() ? names_.table(name[i])
                                                                          : name[i]);
    return alias.empty() ? text : text + " AS " + sql::quotedIdentifier(alias);
}

ScopeSource QueryTranslator::scopeSource(const std::vector<std::string>& name,
                                         const std::string& alias) {
    ScopeSource source;
    // The key is the alias, else the last name part; the source stays unknown until found.
    source.key = alias.empty() ? name.back() : alias;
    source.written = source.key;
    source.known = false;
    // Multi-part names stay unknown with no columns.
    if (name.size() != 1) return source;
    if (const CatalogTable* table = catalog_.table(name[0])) {
        // Without an alias the SQL names the document's table; with one it names the alias.
        if (alias.empty()) source.written = table->document;
        source.known = true;
        // Each field is known by its source name, resolves to its document name, and carries its
        // text flags and data style.
        for (const CatalogField& f : table->fields)
            source.columns.push_back({f.source,
                                      f.document,
                                      f.text,
                                      f.numberAsText,
                                      {},
                                      catalog_.dataStyle(table->document, f.document)});
        return source;
    }
    if (const SavedQuery* other = savedQuery(name[0])) {
        // Translating (or taking from the cache) the other query supplies its output columns; they
        // are known only if they were known there.
        const TranslatedQuery inner = translate(*other);
        source.known = inner.columnsKnown;
        source.columns = inner.columns;
        return source;
    }
    throw MissingSourceName(name[0]);
}

std::unique_ptr<QueryScope> QueryTranslator::scope(const SavedQuery& query,
                                                   JetExpressionTranslator& t) {
    // Without a catalog there is no scope, and names are written without being resolved.
    if (catalog_.empty()) return nullptr;
    const QueryParts parts(query);
    // The alias lookup keeps `t` by reference; callers declare the scope after `t`, so the scope
    // is destroyed first.
    auto scope = std::make_unique<QueryScope>(
        [this](const std::vector<std::string>& name, const std::string& alias) {
            return scopeSource(name, alias);
        },
        [&t, parts](const std::string& alias) -> std::optional<std::string> {
            for (const QueryPart* c : parts.outputColumns())
                if (c->name1 && lowerName(*c->name1) == lowerName(alias))
                    return t.translate(JetExpressionParser::parse(c->expression.value_or("")));
            return std::nullopt;
        });
    // The outer FROM becomes the first level, and `t` resolves names through this scope from now
    // on.
    scope->push(varrowmere::fromClause(parts));
    t.setResolver(scope.get());
    return scope;
}

std::string QueryTranslator::fromClause(const SavedQuery& query, const JetExpressionTranslator& t,
                                        QueryScope* scope) {
    TableSourceWriter writer;
    int groups = 0;
    writer.table = [&](const TableSource& source) {
        // Groups are numbered per FROM from 1, giving "Joined1", "Joined2", ...
        if (source.isGroup()) return joinedGroup(*source.group, writer, scope, ++groups);
        if (!source.database.empty())
            throw UntranslatableExpression("the table " + source.table +
                                           " lives in another database");
        return tableReference({source.table}, source.alias);
    };
    writer.condition = [&t](const std::string& condition) {
        return t.translate(JetExpressionParser::parse(condition));
    };
    // Joins are parenthesised for every dialect but HSQLDB.
    writer.parenthesise = dialect_ != SqlDialect::Hsqldb;
    std::vector<std::string> list;
    // Under HSQLDB each item is first reshaped by joinChain; other dialects write it as it is.
    for (const TableSource& source : varrowmere::fromClause(QueryParts(query)))
        list.push_back(writeTableSource(
            dialect_ == SqlDialect::Hsqldb ? joinChain(source, scope != nullptr) : source, writer));
    // The query reads another database when it names one (IN 'file' or a connect string);
    // Access writes the part empty for queries that read only their own file.
    const QueryPart* remote = QueryParts(query).single(QueryPartKind::RemoteDatabase);
    // A remote-database part counts only when its name or expression is non-empty.
    if (remote && ((remote->name1 && !remote->name1->empty()) ||
                   (remote->expression && !remote->expression->empty())))
        throw UntranslatableExpression("the query reads another database");
    // A query without tables reads the dialect's one-row source.
    return list.empty() ? oneRowSource(dialect_) : " FROM " + joined(list);
}

std::string QueryTranslator::joinedGroup(const TableSource& join, const TableSourceWriter& writer,
                                         QueryScope* scope, int number) {
    const std::string name = "Joined" + std::to_string(number);
    // The join itself is written while its tables are read under their own names.
    const std::string from = writeTableSource(join, writer);
    std::vector<std::string> keys;
    joinedTables(join, keys);
    std::vector<ScopeSource*> sources;
    std::map<std::string, int> uses;
    for (const std::string& key : keys) {
        // Every table of the group must be in scope with known columns; without a scope this
        // always throws.
        ScopeSource* source = scope ? scope->source(key) : nullptr;
        if (!source || !source->known)
            throw UntranslatableExpression("HSQLDB 1.8 cannot join two joined groups of tables, "
                                           "and the columns of " +
                                           key + " are not known");
        sources.push_back(source);
        // Document names are counted lowercased across all the group's tables.
        for (const ScopeColumn& c : source->columns)
            ++uses[lowerName(c.document)];
    }
    // Each column under its own name, or "Table.Column" where two tables share the name.
    std::vector<std::string> columns;
    for (ScopeSource* source : sources) {
        for (ScopeColumn& c : source->columns) {
            // A column already read through a derived table keeps its first own name.
            const std::string own = c.original.empty() ? c.document : c.original;
            // If Orders and Customers both hold ID, uses["id"] is 2, giving "Orders"."ID" AS
            // "Orders.ID" and "Customers"."ID" AS "Customers.ID". Name, held only by Customers,
            // stays "Name". The prefix is the source's key: its alias, else its name.
            const std::string as =
                uses[lowerName(c.document)] > 1 ? source->key + "." + own : c.document;
            columns.push_back(sql::quotedIdentifier(source->written) + "." +
                              sql::quotedIdentifier(c.document) + " AS " +
                              sql::quotedIdentifier(as));
            // The scope column now resolves to the derived table's column, while `original` keeps
            // the column's own name.
            c.original = own;
            c.document = as;
        }
        // Later expressions write this source's columns against Joined<number>.
        source->written = name;
        source->grouped = true;
    }
    return "(SELECT " + joined(columns) + " FROM " + from + ") AS " + sql::quotedIdentifier(name);
}

TranslatedQuery QueryTranslator::translateSelect(const SavedQuery& query) {
    const QueryParts parts(query);
    JetExpressionTranslator t = expressions(query);
    const std::unique_ptr<QueryScope> names = scope(query, t);
    std::string text = "SELECT ";
    if (parts.hasSelectFlag(SelectFlag::Distinct)) text += "DISTINCT ";
    // DISTINCTROW leaves out rows that repeat a whole source row: the rows of a select over
    // tables with keys are already distinct in that sense.
    // The tables first: a join written as a derived table renames the columns read through it.
    const std::string from = fromClause(query, t, names.get());
    // Resolved after FROM, so columns see the names a derived join gave them.
    OutputColumns columns = outputColumns(parts, t, names.get());
    // The AllColumns flag adds "*", whose columns are not known here.
    if (parts.hasSelectFlag(SelectFlag::AllColumns)) {
        columns.sql.push_back("*");
        columns.known = false;
    }
    text += joined(columns.sql) + from + whereClause(parts, t) + groupAndHaving(parts, t);
    // select, ORDER BY, row limit; parameters are filled in by translate().
    TranslatedQuery result{text, orderClause(parts, t), rowLimit(dialect_, parts), {}, {}, {}};
    result.columns = std::move(columns.names);
    // Known only when a scope existed and every column resolved.
    result.columnsKnown = columns.known && names;
    if (names) result.missingFields = names->missingFields();
    // Parameters these expressions used join the set translate() collects for this query.
    for (const std::string& p : t.parametersUsed())
        usedParameters_.insert(p);
    return result;
}

TranslatedQuery QueryTranslator::translateUnion(const SavedQuery& query) {
    const QueryParts parts(query);
    JetExpressionTranslator t = expressions(query);
    // Each side brings its own tables into scope (QueryScope::enter).
    std::unique_ptr<QueryScope> names;
    // The scope starts empty and needs no alias lookup; each side's select enters its own tables.
    if (!catalog_.empty()) {
        names = std::make_unique<QueryScope>(
            [this](const std::vector<std::string>& name, const std::string& alias) {
                return scopeSource(name, alias);
            },
            QueryScope::AliasLookup{});
        t.setResolver(names.get());
    }
    // Only the join between the two sides depends on this flag; joins inside a side follow each
    // select's own flag.
    const std::string all = parts.hasSelectFlag(UnionDistinctFlag) ? " UNION " : " UNION ALL ";
    std::string text;
    for (int side = 1; side <= 2; ++side) {
        if (side == 2) text += all;
        // A side may itself be a union of several selects.
        bool first = true;
        for (const auto& [select, unionAll] :
             JetExpressionParser::parseUnion(parts.unionSide(side))) {
            if (!first) text += unionAll ? " UNION ALL " : " UNION ";
            text += t.translateSelect(select);
            first = false;
        }
    }
    // A union is ordered by its columns' positions (Firebird takes no names there).
    const auto sides = JetExpressionParser::parseUnion(parts.unionSide(1));
    const JetSelect& first = sides.front().first;
    std::vector<std::string> order;
    for (const QueryPart* p : parts.all(QueryPartKind::OrderBy)) {
        const JetNode value = JetExpressionParser::parse(p->expression.value_or(""));
        std::string item;
        // A match by alias, else by last name part, in any letter case; the first match wins. With
        // "SELECT Name, City AS Town", ORDER BY Town gives "2".
        for (size_t i = 0; i < first.columns.size() && item.empty(); ++i) {
            const JetSelectColumn& c = first.columns[i];
            const std::string name = !c.alias.empty()                      ? c.alias
                                     : c.value.kind == JetNode::Kind::Name ? c.value.parts.back()
                                                                           : "";
            if (value.kind == JetNode::Kind::Name &&
                strcasecmp(name.c_str(), value.parts.back().c_str()) == 0)
                item = std::to_string(i + 1);
        }
        // An item naming no output column is translated as an expression.
        if (item.empty()) item = t.translate(value);
        const bool descending = p->name1 && strcasecmp(p->name1->c_str(), "D") == 0;
        order.push_back(item + (descending ? " DESC" : ""));
    }
    // A union has no row limit and its columns are never known to readers.
    TranslatedQuery result{
        text,  order.empty() ? "" : " ORDER BY " + joined(order),          {}, {}, {},
        false, names ? names->missingFields() : std::vector<std::string>{}};
    for (const std::string& p : t.parametersUsed())
        usedParameters_.insert(p);
    return result;
}

TranslatedQuery QueryTranslator::translateCrosstab(const SavedQuery& query) {
    const QueryParts parts(query);
    JetExpressionTranslator t = expressions(query);
    const std::unique_ptr<QueryScope> names = scope(query, t);
    const QueryPart* transform = parts.transform();
    const QueryPart* pivot = parts.pivot();
    if (!transform || !pivot) parts.fail("its TRANSFORM or PIVOT part is missing");
    const JetNode value = JetExpressionParser::parse(transform->expression.value_or(""));
    // TRANSFORM must be one aggregate of one argument, such as Sum(Amount) or Count(*).
    if (value.kind != JetNode::Kind::Call || value.children.size() != 1)
        throw UntranslatableExpression("the crosstab value is not one aggregate of one value");
    JetNode heading = JetExpressionParser::parse(pivot->expression.value_or(""));
    std::vector<JetNode> listed;
    // PIVOT x IN (a, b) takes x as the heading and a, b as the columns; NOT IN or IN (subquery)
    // take the columns from the data.
    if (heading.kind == JetNode::Kind::In && !heading.negated &&
        heading.children[1].kind != JetNode::Kind::Subquery) {
        listed.assign(heading.children.begin() + 1, heading.children.end());
        heading = JetNode(heading.children[0]);
    }
    const std::string from = fromClause(query, t, names.get()), where = whereClause(parts, t);
    if (listed.empty()) {
        if (!pivotValues_) throw UntranslatableExpression("the crosstab's columns are not listed");
        // Distinct heading values are read under the same FROM and WHERE, so only headings rows
        // actually reach become columns.
        for (const std::string& found :
             pivotValues_("SELECT DISTINCT " + t.translate(heading) + from + where)) {
            JetNode text;
            text.kind = JetNode::Kind::Text;
            text.text = found;
            listed.push_back(std::move(text));
        }
    }
    OutputColumns headings = outputColumns(parts, t, names.get());
    std::vector<std::string> columns = headings.sql;
    // One column per heading: the aggregate of the values of the rows under that heading.
    for (const JetNode& v : listed) {
        JetNode one;
        one.kind = JetNode::Kind::Number;
        one.text = "1";
        JetNode test;
        test.kind = JetNode::Kind::Binary;
        test.text = "=";
        test.children = {heading, v};
        JetNode choice;
        choice.kind = JetNode::Kind::Call;
        choice.text = "IIf";
        // Count(*) has no value to test, so it counts 1 for each row under the heading.
        const bool star = value.children[0].kind == JetNode::Kind::Star;
        // The aggregate wraps IIf(heading = v, value, default node), so only rows under heading v
        // contribute to that column.
        choice.children = {test, star ? one : value.children[0], JetNode()};
        JetNode aggregate = value;
        aggregate.children = {choice};
        // Each column is named after the heading value's text, and readers know it by that same
        // text.
        columns.push_back(t.translate(aggregate) + " AS " + sql::quotedIdentifier(v.text));
        headings.names.push_back({v.text, v.text});
    }
    std::string text = "SELECT " + joined(columns) + from + where + groupAndHaving(parts, t);
    // Access shows a crosstab's rows in the order of their row headings.
    std::string order = orderClause(parts, t);
    // Without an ORDER BY the rows are ordered by the row-heading expressions, as Access shows
    // them.
    if (order.empty()) {
        std::vector<std::string> groups;
        for (const QueryPart* g : parts.groupings())
            groups.push_back(translated(t, g->expression));
        if (!groups.empty()) order = " ORDER BY " + joined(groups);
    }
    // A crosstab carries no row limit.
    TranslatedQuery result{text,
                           order,
                           {},
                           {},
                           std::move(headings.names),
                           headings.known && names,
                           names ? names->missingFields() : std::vector<std::string>{}};
    for (const std::string& p : t.parametersUsed())
        usedParameters_.insert(p);
    return result;
}

} // namespace varrowmere
