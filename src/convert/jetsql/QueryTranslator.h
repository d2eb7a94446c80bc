#pragma once
// Saved select, union and crosstab queries written in the SQL of the document's engine.
// A query that reads another saved query carries that query's statement as a derived table
// under its name, so every translated statement runs on its own. A crosstab becomes one
// column per pivot value: the values of its IN list, or the values the caller finds in the
// data. References to parameters and form controls become Base's named parameters (:Name).

#include "convert/jetsql/JetExpressionTranslator.h"
#include "convert/jetsql/QueryCatalog.h"
#include "convert/jetsql/QueryScope.h"
#include "convert/jetsql/RenamedNames.h"
#include "convert/jetsql/SavedQuery.h"
#include "convert/values/SqlDialect.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace varrowmere {

struct TranslatedQuery {
    std::string select;                  // the statement without its ORDER BY
    std::string orderBy;                 // " ORDER BY ..." or empty
    std::string limit;                   // the row limit of TOP n, after the ORDER BY, or empty
    std::vector<std::string> parameters; // the named parameters used, without ":"
    std::vector<ScopeColumn> columns;    // its output columns, for queries that read it
    bool columnsKnown = false;
    // Fields named with a table or query that does not hold them (see QueryScope).
    std::vector<std::string> missingFields;
    std::string text() const { return select + orderBy + limit; }
};

// A query that reads a table or query the file does not hold: it fails in Access itself.
// what() names the missing table or query.
class MissingSourceName : public std::runtime_error {
  public:
    explicit MissingSourceName(const std::string& name)
        : std::runtime_error("it reads \"" + name + "\", which is no table or query of the file"),
          name_(name) {}
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

class QueryTranslator {
  public:
    // The values a crosstab's pivot takes in the data: runs a statement of one column and
    // returns its values as SQL literals. May throw; the crosstab is then not translated.
    using ValueReader = std::function<std::vector<std::string>(const std::string& sql)>;

    // `queries`: every saved query of the file, so that queries read by others are found.
    // `numbersAsText`: columns that hold numbers as text (see JetExpressionTranslator).
    QueryTranslator(SqlDialect dialect, const std::vector<SavedQuery>& queries,
                    ValueReader pivotValues = {}, std::set<std::string> numbersAsText = {});

    // The names the document gives tables and columns that differ from the source's: the
    // translations use them. Set before the first translate().
    void setRenamedNames(RenamedNames names) { names_ = std::move(names); }
    // The file's tables with their fields as the document holds them: names are then
    // resolved the Jet way (see QueryScope), and a table or query the file does not hold is a
    // MissingSourceName. Set before the first translate().
    void setCatalog(QueryCatalog catalog) { catalog_ = std::move(catalog); }

    // Throws UntranslatableExpression, JetSyntaxError, QueryFormatError or MissingSourceName.
    TranslatedQuery translate(const SavedQuery& query);

  private:
    const SavedQuery* savedQuery(const std::string& name) const;
    TranslatedQuery translateSelect(const SavedQuery& query);
    TranslatedQuery translateUnion(const SavedQuery& query);
    TranslatedQuery translateCrosstab(const SavedQuery& query);
    JetExpressionTranslator expressions(const SavedQuery& query);
    // A table name in FROM: the table, or another query's statement as a derived table.
    std::string tableReference(const std::vector<std::string>& name, const std::string& alias);
    std::string fromClause(const SavedQuery& query, const JetExpressionTranslator& expressions,
                           QueryScope* scope);
    // A join HSQLDB 1.8 cannot chain, as the derived table "Joined<number>" of its tables'
    // columns; the scope then reads those tables through it (see JoinChain).
    std::string joinedGroup(const TableSource& join, const TableSourceWriter& writer,
                            QueryScope* scope, int number);
    // What a table or query the query reads is, for resolving names.
    ScopeSource scopeSource(const std::vector<std::string>& name, const std::string& alias);
    // The tables of the query's FROM in scope of its expressions (when there is a catalog).
    std::unique_ptr<QueryScope> scope(const SavedQuery& query, JetExpressionTranslator& t);

    SqlDialect dialect_;
    const std::vector<SavedQuery>& queries_;
    ValueReader pivotValues_;
    std::set<std::string> numbersAsText_;
    RenamedNames names_;
    QueryCatalog catalog_;
    std::map<std::string, TranslatedQuery> translated_; // by query name
    std::set<std::string> underway_;                    // to refuse queries that read themselves
    std::set<std::string> usedParameters_;
};

} // namespace varrowmere
