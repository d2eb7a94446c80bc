#pragma once
// Carries a file's saved queries into its document: each select, union and crosstab query is
// translated, checked by the document's engine (prepared, parameters as Null: the engine reads
// and plans it without running it over the rows) and stored as a Base query only when the
// engine takes it. Everything else is said in one note per query: action,
// data-definition and pass-through queries with their Jet SQL, queries that cannot be
// translated or that the engine refuses with the reason; the hidden queries of forms and
// reports are counted in one line.

#include "convert/jetsql/QueryCatalog.h"
#include "convert/jetsql/RenamedNames.h"
#include "convert/jetsql/SavedQuery.h"
#include "convert/run/BaseDocument.h"
#include "convert/values/SqlDialect.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace varrowmere {

// What became of one saved query.
struct QueryOutcome {
    std::string name;
    QueryKind kind = QueryKind::Unknown;
    bool carried = false;
    std::string jetSql;     // as Access readers print it (empty when it cannot be rebuilt)
    std::string translated; // the statement in the engine's SQL, when there is one
    std::string reason;     // why it was not carried, or why a carried one is broken in Access
    // It reads a table or query the file does not hold (not carried), or a field its table
    // does not hold (carried, the field a parameter, as Access asks for it): it fails in Access
    // itself.
    bool brokenInAccess = false;
};

// One line of the run's notes about the queries.
struct QueryNote {
    bool brokenInAccess = false; // about a query that fails in Access itself
    std::string text;
};

class QueryCarrier {
  public:
    // `numbersAsText`: columns that hold numbers as text (see JetExpressionTranslator).
    // `names`: the tables and columns the document names differently from the source.
    // `catalog`: the tables and fields as the document holds them; with it, names are
    // resolved the Jet way (QueryScope) and queries reading what the file lacks are told apart.
    explicit QueryCarrier(SqlDialect dialect, std::set<std::string> numbersAsText = {},
                          RenamedNames names = {}, QueryCatalog catalog = {})
        : dialect_(dialect), numbersAsText_(std::move(numbersAsText)), names_(std::move(names)),
          catalog_(std::move(catalog)) {}

    // The translated statement of every query that can be carried (by name, in file order),
    // without the engine's check: what the SQL Preview lists. `statement` reads a crosstab's
    // pivot values; a query that cannot be translated is left out.
    std::vector<std::pair<std::string, std::string>>
    translations(const std::vector<SavedQuery>& queries, Statement& statement) const;
    // Statements to store instead of the translations (edited in the SQL Preview), by name.
    void setEditedTexts(std::map<std::string, std::string> edited) { edited_ = std::move(edited); }

    // Translates and tries every query, adds those that run to `document` in their file
    // order, and returns every query's outcome (hidden form and report queries left out).
    std::vector<QueryOutcome> carry(const std::vector<SavedQuery>& queries, BaseDocument& document);
    // The run's notes for the outcomes: one per query not carried or broken in Access, one for
    // form queries.
    std::vector<QueryNote> notes(const std::vector<QueryOutcome>& outcomes) const;

    // The statement with each named parameter (:Name) replaced by Null, for the engine to check.
    static std::string withParametersAsNull(const std::string& sql);

  private:
    SqlDialect dialect_;
    std::set<std::string> numbersAsText_;
    RenamedNames names_;
    QueryCatalog catalog_;
    std::map<std::string, std::string> edited_;
    int formQueries_ = 0;
};

} // namespace varrowmere
