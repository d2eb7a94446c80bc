#pragma once
// Carries a file's saved queries into its document: each select, union and crosstab query is
// translated, checked by the document's engine (prepared, parameters as Null: the engine reads
// and plans it without running it over the rows) and stored as a Base query only when the
// engine takes it. Everything else is said in one note per query: action,
// data-definition and pass-through queries with their Jet SQL, queries that cannot be
// translated or that the engine refuses with the reason; the hidden queries of forms and
// reports are counted in one line.

#include "BaseDocument.h"
#include "RenamedNames.h"
#include "SavedQuery.h"
#include "SqlDialect.h"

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
    std::string reason;     // why it was not carried
};

class QueryCarrier {
  public:
    // `numbersAsText`: columns that hold numbers as text (see JetExpressionTranslator).
    // `names`: the tables and columns the document names differently from the source.
    explicit QueryCarrier(SqlDialect dialect, std::set<std::string> numbersAsText = {},
                          RenamedNames names = {})
        : dialect_(dialect), numbersAsText_(std::move(numbersAsText)), names_(std::move(names)) {}

    // The translated statement of every query that can be carried (by name, in file order),
    // without the engine's check: what the SQL Preview lists. `statement` reads a crosstab's
    // pivot values; a query that cannot be translated is left out.
    std::vector<std::pair<std::string, std::string>> translations(
        const std::vector<SavedQuery>& queries, Statement& statement) const;
    // Statements to store instead of the translations (edited in the SQL Preview), by name.
    void setEditedTexts(std::map<std::string, std::string> edited) { edited_ = std::move(edited); }

    // Translates and tries every query, adds those that run to `document` in their file
    // order, and returns every query's outcome (hidden form and report queries left out).
    std::vector<QueryOutcome> carry(const std::vector<SavedQuery>& queries, BaseDocument& document);
    // How many hidden queries of forms and reports the last carry() passed over.
    int formQueriesPassedOver() const { return formQueries_; }

    // The run's notes for the outcomes: one per query not carried, one for form queries.
    std::vector<std::string> notes(const std::vector<QueryOutcome>& outcomes) const;

    // The statement with each named parameter (:Name) replaced by Null, for the engine to check.
    static std::string withParametersAsNull(const std::string& sql);

  private:
    SqlDialect dialect_;
    std::set<std::string> numbersAsText_;
    RenamedNames names_;
    std::map<std::string, std::string> edited_;
    int formQueries_ = 0;
};

} // namespace varrowmere
