#pragma once
// A Jet (Access) expression as a tree: literals, names (Table.Field, Table!Field,
// Forms!Form!Control), operators, function calls, BETWEEN, IN, LIKE, IS NULL and subqueries.
// JetExpressionParser builds it from text; JetExpressionTranslator writes it in a dialect.

#include "convert/jetsql/TableSource.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace varrowmere {

// Expression text that is not a Jet expression. what() says where and why.
class JetSyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct JetSelect;

struct JetNode {
    enum class Kind : uint8_t {
        Number,   // text: as written
        Text,     // text: the value, quotes removed
        Date,     // text: ISO form, "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"
        Boolean,  // text: "TRUE" or "FALSE" (True/False/Yes/No/On/Off)
        Null,
        Name,     // parts: the names between "." and "!"
        Star,     // "*" (Count(*), Table.*)
        Unary,    // text: "-", "+", "NOT"; children: operand
        Binary,   // text: operator in upper case; children: left, right
        Call,     // text: function name as written; children: arguments
        Between,  // children: value, low, high; negated for NOT BETWEEN
        In,       // children: value, then the list (or one Subquery)
        Like,     // children: value, pattern
        IsNull,   // children: value; negated for IS NOT NULL
        Subquery, // select
        Exists,   // select
    };
    Kind kind = Kind::Null;
    std::string text;
    std::vector<std::string> parts;
    std::vector<JetNode> children;
    bool negated = false;
    std::shared_ptr<const JetSelect> select;
};

struct JetSelectColumn {
    JetNode value;
    std::string alias;
};

// A subquery: SELECT [DISTINCT] [TOP n] columns FROM tables [WHERE] [GROUP BY] [HAVING]
// [ORDER BY].
struct JetSelect {
    bool distinct = false;
    std::string top;
    std::vector<JetSelectColumn> columns;
    std::vector<TableSource> from; // the items between commas, each a table or a join tree
    std::unique_ptr<JetNode> where;
    std::vector<JetNode> groupBy;
    std::unique_ptr<JetNode> having;
    std::vector<std::pair<JetNode, bool>> orderBy; // value, descending
};

} // namespace varrowmere
