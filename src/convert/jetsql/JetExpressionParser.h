#pragma once
// Reads Jet expression text into a JetNode tree, with Jet's operator precedence:
// ^, unary -, * /, \, Mod, + -, &, comparisons (= <> < > <= >= Like Is Between In), Not, And,
// Or, Xor, Eqv, Imp.

#include "convert/jetsql/JetExpression.h"
#include "convert/jetsql/JetLexer.h"

#include <string>
#include <vector>

namespace varrowmere {

class JetExpressionParser {
  public:
    // A whole expression. Throws JetSyntaxError.
    static JetNode parse(const std::string& text);
    // A rule about one column, as validation rules are written (">0", "Between 1 And 10",
    // "In (\"A\",\"B\")", "Is Null Or >=Date()", "\"A\" Or \"B\""): where a comparison's left
    // operand is left out, or a term is a lone value, the column stands in.
    static JetNode parseRule(const std::string& text, const std::string& column);
    // A SELECT statement (a subquery, one side of a union). Throws JetSyntaxError.
    static JetSelect parseSelect(const std::string& text);
    // SELECTs joined by UNION [ALL]: each select, and whether it joins with ALL (false for
    // the first). Throws JetSyntaxError.
    static std::vector<std::pair<JetSelect, bool>> parseUnion(const std::string& text);

  private:
    JetExpressionParser(const std::string& text, const JetNode* column);

    JetNode expression();
    JetNode binaryLevel(int level);
    JetNode notLevel();
    JetNode comparison();
    JetNode comparisonTail(JetNode left);
    JetNode concatenation();
    JetNode additive();
    JetNode modulo();
    JetNode integerDivision();
    JetNode multiplicative();
    JetNode unary();
    JetNode power();
    JetNode primary();
    JetNode name(std::string first);
    JetNode parenthesised();
    JetSelect select();
    TableSource fromItem();
    TableSource fromPrimary();
    std::string tableAlias();
    std::vector<JetNode> expressionList();
    bool startsComparison() const;

    const JetToken& peek(size_t ahead = 0) const;
    JetToken take();
    bool accept(const char* keywordOrSymbol);
    void expect(const char* keywordOrSymbol);
    [[noreturn]] void fail(const std::string& why) const;
    void expectEnd();

    std::string text_;
    std::vector<JetToken> tokens_;
    size_t at_ = 0;
    const JetNode* column_ = nullptr;
};

// A #date# literal's text as "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (Jet reads m/d/y and y-m-d).
// Throws JetSyntaxError.
std::string jetDateLiteral(const std::string& text);

} // namespace varrowmere
