#pragma once
// Names in a saved query resolved the Jet way: letter case ignored, against the tables and
// queries the query reads (by their aliases), their fields and output columns, and the query's
// own output columns by their aliases. A name that resolves to nothing is a parameter whose
// prompt is its text, as Access asks for it. Subqueries bring their tables into scope in front
// of the outer query's.

#include "convert/jetsql/JetExpressionTranslator.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varrowmere {

struct ScopeColumn {
    std::string jet;      // the name Access queries use
    std::string document; // the column's name in the document
    bool text = false;
    bool numberAsText = false;
    // Read through a derived table of joined tables: the column's name in its own table
    // (`document` is then the derived table's column).
    std::string original = {};
    std::string dataStyle = {}; // the document's data style its values show in, or empty
};

// A table, query or derived table a query reads.
struct ScopeSource {
    std::string key;     // the name expressions use: its alias, else its name
    std::string written; // its name in SQL (the alias as declared, else the document's name)
    bool known = true;   // whether its columns are known
    std::vector<ScopeColumn> columns;
    // Read through a derived table of joined tables (see JoinChain): `written` names the
    // derived table, the columns' document names are its columns, and Table.* lists them.
    bool grouped = false;
};

class QueryScope : public JetNameResolver {
  public:
    // What a table or query of a subquery's FROM is (throws when the file holds none).
    using SourceLookup =
        std::function<ScopeSource(const std::vector<std::string>& name, const std::string& alias)>;
    // The SQL of the query's output column of that alias (nullopt: none), for names that
    // stand for another output column.
    using AliasLookup = std::function<std::optional<std::string>(const std::string& alias)>;

    QueryScope(SourceLookup sources, AliasLookup aliases)
        : sources_(std::move(sources)), aliases_(std::move(aliases)) {}

    // The tables of a FROM clause (each item a table or a join tree) come into scope.
    void push(const std::vector<TableSource>& from);
    void push(std::vector<ScopeSource> sources) { levels_.push_back(std::move(sources)); }
    void pop() { levels_.pop_back(); }
    // The source known by `key` (letter case ignored) among the innermost tables; null when
    // none is.
    ScopeSource* source(const std::string& key);

    ResolvedName resolve(const std::vector<std::string>& parts) override;
    // Names of a field that the table or query named with it does not hold ("Orders.Nothing"),
    // in order of first use: Access asks for them as parameters, and the query is broken there.
    const std::vector<std::string>& missingFields() const { return missingFields_; }
    void enter(const JetSelect& select) override;
    void leave() override { pop(); }

  private:
    void addSources(const TableSource& source, std::vector<ScopeSource>& sources);
    ResolvedName qualified(const std::vector<std::string>& parts);
    ResolvedName single(const std::string& name);

    SourceLookup sources_;
    AliasLookup aliases_;
    std::vector<std::vector<ScopeSource>> levels_; // outermost first
    std::set<std::string> aliasesUnderway_;        // to stop an alias that names itself
    std::vector<std::string> missingFields_;
};

} // namespace varrowmere
