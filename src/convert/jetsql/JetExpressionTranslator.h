#pragma once
// Writes a Jet expression in the SQL of the document's engine (HSQLDB 1.8 or Firebird 3):
// "double-quoted" names, 'text', typed date literals, & as || with Null read as empty text,
// LIKE patterns with % and _, IIf as CASE, Nz as COALESCE, conversion, date, text and
// aggregate functions by their engine's names. References to query parameters and form
// controls become named parameters (:Name) that Base asks for.

#include "convert/jetsql/JetExpression.h"
#include "convert/values/SqlDialect.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace varrowmere {

// A Jet expression that has no equivalent in the engine's SQL. what() says which part and why.
class UntranslatableExpression : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a name in an expression stands for, found against the tables the query reads.
struct ResolvedName {
    enum class Kind : uint8_t {
        AsWritten,  // not resolved (a table whose columns are not known): written as named
        Column,     // text: the column in SQL, qualified as needed
        Parameter,  // text: the prompt (a name Access cannot resolve is a parameter it asks for)
        Expression, // text: the SQL of another output column of the query, named by its alias
    };
    Kind kind = Kind::AsWritten;
    std::string text;
    std::string column;        // Column: the document's name of the column, unquoted
    bool renamed = false;      // Column: read under another name than `column` (a derived table's)
    bool textField = false;    // Column: a Text or Memo field
    bool numberAsText = false; // Column: a number field held as text
    std::string dataStyle;     // Column: the document's data style its values show in, or empty
};

// Resolves names against the tables of the query and of the subqueries being translated.
class JetNameResolver {
  public:
    virtual ~JetNameResolver() = default;
    virtual ResolvedName resolve(const std::vector<std::string>& parts) = 0;
    // A subquery's tables come into scope (its FROM), and leave it after the subquery.
    virtual void enter(const JetSelect& select) = 0;
    virtual void leave() = 0;
};

class JetExpressionTranslator {
  public:
    explicit JetExpressionTranslator(SqlDialect dialect) : dialect_(dialect) {}

    // Names declared as parameters (as PARAMETERS writes them, "[Beginning Date]",
    // "Forms![Sales by Year Dialog]!BeginningDate"). References to form and report controls
    // are parameters without being declared.
    void setParameters(const std::vector<std::string>& declared);
    // How a name (its parts between "." and "!") is written in the document; by default each
    // part double-quoted, joined by ".".
    void setNameWriter(std::function<std::string(const std::vector<std::string>&)> writer) {
        nameWriter_ = std::move(writer);
    }

    // Columns (by name, letter case ignored) that hold numbers as text: wherever the
    // expression computes or compares with them they are read as numbers.
    void setNumbersAsText(const std::set<std::string>& columns);

    // Throws UntranslatableExpression.
    std::string translate(const JetNode& node) const;
    // An output column: a lone column is written as it is stored (no number reading).
    std::string translateColumn(const JetNode& node) const;
    std::string translateSelect(const JetSelect& select) const;
    // The Base parameter name (without ":") a name stands for; empty when it is no parameter.
    std::string parameterName(const std::vector<std::string>& parts) const;

    // How a table named in a subquery's FROM is written; by default as a name.
    void setTableWriter(
        std::function<std::string(const std::vector<std::string>&, const std::string&)> writer) {
        tableWriter_ = std::move(writer);
    }
    // Names are resolved by `resolver` (kept by the caller) where one is set: letter case as
    // the document has it, names nothing resolves to as parameters.
    void setResolver(JetNameResolver* resolver) { resolver_ = resolver; }
    // Whether a value is a Text field's column (Jet reads numbers out of it in aggregates).
    bool isTextColumn(const JetNode& node) const;
    // The named parameters the translations so far have used, in order of first use.
    const std::vector<std::string>& parametersUsed() const { return parametersUsed_; }

    SqlDialect dialect() const { return dialect_; }

  private:
    std::string operand(const JetNode& node) const;
    std::string binary(const JetNode& node) const;
    std::string concatenated(const JetNode& node) const;
    std::string textOperand(const JetNode& node) const;
    std::string like(const JetNode& node) const;
    std::string name(const JetNode& node) const;
    std::string call(const JetNode& node) const;
    std::string parameter(const std::string& prompt) const;
    std::string fromClause(const JetSelect& select) const;

    SqlDialect dialect_;
    std::vector<std::vector<std::string>> parameters_;
    std::function<std::string(const std::vector<std::string>&)> nameWriter_;
    std::function<std::string(const std::vector<std::string>&, const std::string&)> tableWriter_;
    JetNameResolver* resolver_ = nullptr;
    mutable std::vector<std::string> parametersUsed_;
    std::set<std::string> numbersAsText_; // lower case
};

// " FROM " a table of one row for a SELECT without tables (empty where the engine needs none).
std::string oneRowSource(SqlDialect dialect);
// A whole Jet expression in the engine's SQL. Throws JetSyntaxError, UntranslatableExpression.
std::string translateJetExpression(const std::string& text, SqlDialect dialect);
// A rule about one column (a validation rule: ">0", "Between 1 And 10", "In (\"A\",\"B\")",
// "Like \"???\"", "Is Null Or >=Date()") as a condition on that column, e.g. for a CHECK
// constraint. `column` is the column's name in the document. Throws JetSyntaxError,
// UntranslatableExpression.
std::string translateJetRule(const std::string& rule, const std::string& column,
                             SqlDialect dialect);

} // namespace varrowmere
