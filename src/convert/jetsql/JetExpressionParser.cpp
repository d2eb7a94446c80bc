/*
 * Turns Jet SQL expression and SELECT text into JetNode and JetSelect trees by recursive descent
 * over the token list jetTokens produces. Each static entry point builds a parser and calls one
 * grammar method, and all but parseRule and parse then allow optional outer punctuation; every one
 * finishes with expectEnd, so leftover tokens raise JetSyntaxError. The grammar methods call each
 * other from loosest to tightest binding: binaryLevel over LooseLevels, then notLevel, comparison,
 * concatenation, additive, modulo, integerDivision, multiplicative, unary, power and primary. The
 * state they share is the cursor at_ and column_, the column node a rule's comparisons fall back
 * on; expressionList and select clear column_ for their span and restore it afterwards.
 * jetDateLiteral normalises #date# literal text into ISO form.
 */
#include "convert/jetsql/JetExpressionParser.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace varrowmere {

namespace {

// Builds a childless node; kinds such as Null and Star are left with empty text.
JetNode leaf(JetNode::Kind kind, std::string text = {}) {
    JetNode node;
    node.kind = kind;
    node.text = std::move(text);
    return node;
}

// Operators keep their canonical spelling in text and their operands in children, in source order.
JetNode combined(JetNode::Kind kind, std::string text, std::vector<JetNode> children) {
    JetNode node = leaf(kind, std::move(text));
    node.children = std::move(children);
    return node;
}

// Goes through unsigned char so bytes above 0x7F never reach toupper as negative values.
std::string upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The literal kinds; comparison uses this to decide whether a lone term in a rule is compared with
// the column.
bool isValue(const JetNode& node) {
    using K = JetNode::Kind;
    return node.kind == K::Number || node.kind == K::Text || node.kind == K::Date ||
           node.kind == K::Boolean || node.kind == K::Null;
}

// Binary operator levels from the loosest.
const std::vector<std::vector<const char*>> LooseLevels = {
    {"Imp"}, {"Eqv"}, {"Xor"}, {"Or"}, {"And"}};

} // namespace

// The whole text is tokenised up front; peek clamps every read to the last token, which fail and
// expectEnd treat as the End marker.
JetExpressionParser::JetExpressionParser(const std::string& text, const JetNode* column)
    : text_(text), tokens_(jetTokens(text)), column_(column) {}

// With no column, a comparison needs both operands, so ">0" fails here while parseRule accepts it.
JetNode JetExpressionParser::parse(const std::string& text) {
    JetExpressionParser parser(text, nullptr);
    JetNode node = parser.expression();
    parser.expectEnd();
    return node;
}

// The column becomes a one-part Name node on this stack frame; the parser only points at it, and
// comparison copies *column_ into the tree, so the returned node never refers back to self.
JetNode JetExpressionParser::parseRule(const std::string& text, const std::string& column) {
    JetNode self = leaf(JetNode::Kind::Name);
    self.parts = {column};
    JetExpressionParser parser(text, &self);
    JetNode node = parser.expression();
    parser.expectEnd();
    return node;
}

// The outer parentheses and the trailing semicolon are optional: accept leaves the cursor alone
// when they are absent.
JetSelect JetExpressionParser::parseSelect(const std::string& text) {
    JetExpressionParser parser(text, nullptr);
    parser.accept("(");
    JetSelect result = parser.select();
    parser.accept(")");
    parser.accept(";");
    parser.expectEnd();
    return result;
}

// all holds the keyword seen before each select, so the first pair always carries false; "A Union
// All B Union C" yields (A,false), (B,true), (C,false).
std::vector<std::pair<JetSelect, bool>> JetExpressionParser::parseUnion(const std::string& text) {
    JetExpressionParser parser(text, nullptr);
    std::vector<std::pair<JetSelect, bool>> selects;
    bool all = false;
    for (;;) {
        const bool open = parser.accept("(");
        selects.emplace_back(parser.select(), all);
        // Parentheses are matched per select, so "(Select ...) Union Select ..." reads both sides.
        if (open) parser.expect(")");
        if (!parser.accept("Union")) break;
        all = parser.accept("All");
    }
    parser.accept(";");
    parser.expectEnd();
    return selects;
}

// Lookahead past the end returns the last token, so no read leaves the vector.
const JetToken& JetExpressionParser::peek(size_t ahead) const {
    return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
}

// The cursor stops on the last token; taking again at the end keeps returning it.
JetToken JetExpressionParser::take() {
    JetToken token = peek();
    if (at_ + 1 < tokens_.size()) ++at_;
    return token;
}

// One call serves keywords and symbols alike; the token is consumed only on a match.
bool JetExpressionParser::accept(const char* word) {
    const JetToken& token = peek();
    if (!(token.is(word) || token.isSymbol(word))) return false;
    take();
    return true;
}

void JetExpressionParser::expect(const char* word) {
    if (!accept(word)) fail(std::string("expected ") + word);
}

// Positions are reported one-based, and the message quotes the whole source text.
void JetExpressionParser::fail(const std::string& why) const {
    const JetToken& token = peek();
    const std::string found = token.kind == JetToken::Kind::End ? "the end" : "'" + token.text + "'";
    throw JetSyntaxError(why + ", found " + found + " at " + std::to_string(token.position + 1) +
                         " in: " + text_);
}

void JetExpressionParser::expectEnd() {
    if (peek().kind != JetToken::Kind::End) fail("expected the end of the expression");
}

JetNode JetExpressionParser::expression() {
    // Level 0 is Imp, the loosest operator.
    return binaryLevel(0);
}

// Each level parses its left operand at the next tighter level and folds repeats leftwards, so "a
// Or b Or c" becomes Or(Or(a,b),c); past And it hands over to notLevel. Only the first word of
// each level's list is matched.
JetNode JetExpressionParser::binaryLevel(int level) {
    if (level == int(LooseLevels.size())) return notLevel();
    JetNode left = binaryLevel(level + 1);
    const char* op = LooseLevels[size_t(level)].front();
    while (accept(op))
        left = combined(JetNode::Kind::Binary, upper(op), {std::move(left), binaryLevel(level + 1)});
    return left;
}

// Not binds looser than comparisons, so "Not a = b" is NOT(a = b); repeated Not nests.
JetNode JetExpressionParser::notLevel() {
    if (accept("Not")) return combined(JetNode::Kind::Unary, "NOT", {notLevel()});
    return comparison();
}

// The second token of lookahead tells "Not Like", "Not Between" and "Not In" from a Not that
// begins a new operand, which is left to notLevel.
bool JetExpressionParser::startsComparison() const {
    const JetToken& t = peek();
    for (const char* s : {"=", "<>", "<", ">", "<=", ">="})
        if (t.isSymbol(s)) return true;
    if (t.is("Like") || t.is("Is") || t.is("Between") || t.is("In")) return true;
    return t.is("Not") && (peek(1).is("Like") || peek(1).is("Between") || peek(1).is("In"));
}

JetNode JetExpressionParser::comparison() {
    // A rule's comparison may leave out its left operand: the column.
    if (column_ && startsComparison()) return comparisonTail(*column_);
    JetNode left = concatenation();
    if (!startsComparison()) {
        // In a rule a lone non-Null literal becomes column = literal, so "\"A\" Or \"B\"" reads as
        // column = 'A' Or column = 'B'; Null is kept as written.
        if (column_ && isValue(left) && left.kind != JetNode::Kind::Null)
            return combined(JetNode::Kind::Binary, "=", {*column_, std::move(left)});
        return left;
    }
    return comparisonTail(std::move(left));
}

// Comparisons chain left to right, each result becoming the next one's left operand. Is builds
// IsNull, negated by "Is Not Null"; the others take an optional leading Not stored in negated. In
// takes a subquery when its list opens with Select, otherwise expressions placed after the left
// operand.
JetNode JetExpressionParser::comparisonTail(JetNode left) {
    while (startsComparison()) {
        if (accept("Is")) {
            JetNode node = combined(JetNode::Kind::IsNull, "", {std::move(left)});
            node.negated = accept("Not");
            expect("Null");
            left = std::move(node);
            continue;
        }
        const bool negated = accept("Not");
        JetNode node;
        // Both bounds are read at concatenation level, so this And closes the low bound instead of
        // being taken as a logical And.
        if (accept("Between")) {
            JetNode low = concatenation();
            expect("And");
            node = combined(JetNode::Kind::Between, "", {std::move(left), std::move(low),
                                                         concatenation()});
        } else if (accept("In")) {
            expect("(");
            node = combined(JetNode::Kind::In, "", {std::move(left)});
            if (peek().is("Select")) {
                JetNode sub = leaf(JetNode::Kind::Subquery);
                sub.select = std::make_shared<JetSelect>(select());
                node.children.push_back(std::move(sub));
            } else {
                for (JetNode& item : expressionList())
                    node.children.push_back(std::move(item));
            }
            expect(")");
        } else if (accept("Like")) {
            node = combined(JetNode::Kind::Like, "", {std::move(left), concatenation()});
        } else {
            // Only the six symbols startsComparison accepts can reach here, since every keyword
            // case is handled above; the symbol's text is kept as written.
            const std::string op = take().text;
            node = combined(JetNode::Kind::Binary, op, {std::move(left), concatenation()});
        }
        node.negated = negated;
        left = std::move(node);
    }
    return left;
}

// & binds looser than + and - and tighter than every comparison.
JetNode JetExpressionParser::concatenation() {
    JetNode left = additive();
    while (accept("&"))
        left = combined(JetNode::Kind::Binary, "&", {std::move(left), additive()});
    return left;
}

JetNode JetExpressionParser::additive() {
    JetNode left = modulo();
    while (peek().isSymbol("+") || peek().isSymbol("-")) {
        const std::string op = take().text;
        left = combined(JetNode::Kind::Binary, op, {std::move(left), modulo()});
    }
    return left;
}

// Mod binds looser than \, which binds looser than * and /.
JetNode JetExpressionParser::modulo() {
    JetNode left = integerDivision();
    while (accept("Mod"))
        left = combined(JetNode::Kind::Binary, "MOD", {std::move(left), integerDivision()});
    return left;
}

JetNode JetExpressionParser::integerDivision() {
    JetNode left = multiplicative();
    while (accept("\\"))
        left = combined(JetNode::Kind::Binary, "\\", {std::move(left), multiplicative()});
    return left;
}

JetNode JetExpressionParser::multiplicative() {
    JetNode left = unary();
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const std::string op = take().text;
        left = combined(JetNode::Kind::Binary, op, {std::move(left), unary()});
    }
    return left;
}

// Signs sit between multiplication and ^, so "-2^2" parses as -(2^2); "--x" nests two Unary nodes.
JetNode JetExpressionParser::unary() {
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
        const std::string op = take().text;
        return combined(JetNode::Kind::Unary, op, {unary()});
    }
    return power();
}

// ^ folds left and takes a primary on its right: "2^3^2" gives (2^3)^2.
JetNode JetExpressionParser::power() {
    JetNode left = primary();
    while (accept("^"))
        left = combined(JetNode::Kind::Binary, "^", {std::move(left), primary()});
    return left;
}

// Dispatches on the token kind; Word tokens fall through to the keyword checks and then to a call
// or a name. The Symbol and End cases end in fail, which never returns.
JetNode JetExpressionParser::primary() {
    const JetToken token = peek();
    switch (token.kind) {
    case JetToken::Kind::Number: take(); return leaf(JetNode::Kind::Number, token.text);
    case JetToken::Kind::Text: take(); return leaf(JetNode::Kind::Text, token.text);
    case JetToken::Kind::Date:
        take();
        return leaf(JetNode::Kind::Date, jetDateLiteral(token.text));
    case JetToken::Kind::Bracketed: take(); return name(token.text);
    case JetToken::Kind::Symbol:
        if (token.isSymbol("(")) return parenthesised();
        if (accept("*")) return leaf(JetNode::Kind::Star);
        fail("expected a value");
    case JetToken::Kind::Word: break;
    case JetToken::Kind::End: fail("expected a value");
    }
    // True, Yes and On all give the Boolean TRUE; False, No and Off give FALSE.
    for (const char* yes : {"True", "Yes", "On"})
        if (accept(yes)) return leaf(JetNode::Kind::Boolean, "TRUE");
    for (const char* no : {"False", "No", "Off"})
        if (accept(no)) return leaf(JetNode::Kind::Boolean, "FALSE");
    if (accept("Null")) return leaf(JetNode::Kind::Null);
    if (accept("Exists")) {
        expect("(");
        JetNode node = leaf(JetNode::Kind::Exists);
        node.select = std::make_shared<JetSelect>(select());
        expect(")");
        return node;
    }
    // Any other word is consumed; a following "(" makes it a call, with no children when ")" comes
    // at once.
    take();
    if (peek().isSymbol("(")) {
        take();
        JetNode call = leaf(JetNode::Kind::Call, token.text);
        if (!accept(")")) {
            call.children = expressionList();
            expect(")");
        }
        return call;
    }
    return name(token.text);
}

// Collects parts separated by "." or "!", dropping the separators, so "Forms!F!C" gives three
// parts; a later part may be a word, a bracketed name or "*" as in "T.*".
JetNode JetExpressionParser::name(std::string first) {
    JetNode node = leaf(JetNode::Kind::Name);
    node.parts.push_back(std::move(first));
    while (peek().isSymbol(".") || peek().isSymbol("!")) {
        const JetToken& next = peek(1);
        if (next.kind == JetToken::Kind::Word || next.kind == JetToken::Kind::Bracketed ||
            next.isSymbol("*")) {
            take();
            node.parts.push_back(take().text);
        } else {
            fail("expected a name after '" + peek().text + "'");
        }
    }
    return node;
}

// A parenthesised Select becomes a Subquery node; anything else returns the inner expression
// alone, since the tree itself carries the grouping.
JetNode JetExpressionParser::parenthesised() {
    expect("(");
    JetNode node;
    if (peek().is("Select")) {
        node = leaf(JetNode::Kind::Subquery);
        node.select = std::make_shared<JetSelect>(select());
    } else {
        node = expression();
    }
    expect(")");
    return node;
}

std::vector<JetNode> JetExpressionParser::expressionList() {
    // Arguments and list items are values, never conditions on a rule's column.
    const JetNode* column = std::exchange(column_, nullptr);
    std::vector<JetNode> list;
    do {
        list.push_back(expression());
    } while (accept(","));
    // Restored so terms after the list still compare with the rule's column.
    column_ = column;
    return list;
}

// Clears column_ so a rule's column never applies inside a subquery. After the column list each
// clause is optional but must come in this order: From, Where, Group By, Having, Order By.
JetSelect JetExpressionParser::select() {
    const JetNode* column = std::exchange(column_, nullptr);
    JetSelect s;
    expect("Select");
    if (accept("Distinct") || accept("DistinctRow")) s.distinct = true;
    accept("All");
    if (accept("Top")) {
        // The next token is kept as written as the row count.
        s.top = take().text;
        if (accept("Percent")) fail("TOP PERCENT in a subquery cannot be carried");
    }
    do {
        // An alias is taken after As, or when the next token is bracketed or a word that starts no
        // clause, so "Price Total" names the column Price as Total.
        JetSelectColumn column{expression(), {}};
        const JetToken& next = peek();
        bool clause = false;
        for (const char* word : {"From", "Where", "Group", "Having", "Order", "Union", "Into"})
            clause = clause || next.is(word);
        if (accept("As") || next.kind == JetToken::Kind::Bracketed ||
            (next.kind == JetToken::Kind::Word && !clause))
            column.alias = take().text;
        s.columns.push_back(std::move(column));
    } while (accept(","));
    if (accept("From")) {
        do {
            s.from.push_back(fromItem());
        } while (accept(","));
    }
    if (accept("Where")) s.where = std::make_unique<JetNode>(expression());
    if (accept("Group")) {
        expect("By");
        s.groupBy = expressionList();
    }
    if (accept("Having")) s.having = std::make_unique<JetNode>(expression());
    if (accept("Order")) {
        expect("By");
        do {
            JetNode value = expression();
            // Asc is accepted and dropped, since ascending is what a false flag means.
            const bool descending = accept("Desc");
            if (!descending) accept("Asc");
            s.orderBy.emplace_back(std::move(value), descending);
        } while (accept(","));
    }
    column_ = column;
    return s;
}

// Returns an empty alias when the next word starts a clause or join, so "From T Where ..." does
// not take Where as an alias.
std::string JetExpressionParser::tableAlias() {
    if (accept("As") || peek().kind == JetToken::Kind::Bracketed) return take().text;
    const JetToken& t = peek();
    if (t.kind != JetToken::Kind::Word) return {};
    for (const char* word : {"Where", "Group", "Having", "Order", "Union", "Inner", "Left", "Right",
                             "Join", "On", "In"})
        if (t.is(word)) return {};
    return take().text;
}

// A table, a query, a derived table, or a parenthesised join.
TableSource JetExpressionParser::fromPrimary() {
    if (accept("(")) {
        // A parenthesised Select is a derived table whose alias follows the ")"; other parentheses
        // wrap a nested FROM item.
        if (peek().is("Select")) {
            TableSource derived;
            derived.derived = std::make_shared<JetSelect>(select());
            expect(")");
            derived.alias = tableAlias();
            return derived;
        }
        TableSource inner = fromItem();
        expect(")");
        return inner;
    }
    const JetToken first = take();
    if (first.kind != JetToken::Kind::Word && first.kind != JetToken::Kind::Bracketed)
        fail("expected a table name");
    // The last part is the table and earlier parts are joined with dots into database: "a.b.T"
    // gives database "a.b" and table "T".
    std::vector<std::string> parts = name(first.text).parts;
    TableSource table;
    table.table = parts.back();
    parts.pop_back();
    for (const std::string& p : parts)
        table.database += (table.database.empty() ? "" : ".") + p;
    table.alias = tableAlias();
    return table;
}

// One item of FROM: a table and the tables joined to it, nested as written.
TableSource JetExpressionParser::fromItem() {
    // Joins fold left: "A Inner Join B On x Left Join C On y" becomes Left(Inner(A,B),C). Outer is
    // optional and carries no meaning of its own.
    TableSource left = fromPrimary();
    for (;;) {
        JoinKind kind = JoinKind::None;
        if (accept("Inner")) kind = JoinKind::Inner;
        else if (accept("Left")) kind = JoinKind::Left;
        else if (accept("Right")) kind = JoinKind::Right;
        else break;
        accept("Outer");
        expect("Join");
        TableSource right = fromPrimary();
        expect("On");
        // The condition is kept as Jet text, as the saved query's JOIN parts keep theirs.
        const size_t start = peek().position;
        expression();
        // At the End token the slice runs to the end of the text.
        const size_t end = peek().kind == JetToken::Kind::End ? text_.size() : peek().position;
        TableSource join;
        join.join = kind;
        join.on = {text_.substr(start, end - start)};
        join.sides = {std::move(left), std::move(right)};
        left = std::move(join);
    }
    return left;
}

namespace {

// The extra %c must stay unmatched for the count to be 3, so any character after the third number
// rejects the format.
bool readNumbers(const std::string& text, const char* format, int* a, int* b, int* c) {
    char rest = 0;
    return std::sscanf(text.c_str(), format, a, b, c, &rest) == 3;
}

} // namespace

// Splits at the first space or "T"; the date is tried as y-m-d, then as m/d/y. Two-digit years
// below 30 become 20xx and others below 100 become 19xx: "1/2/29" gives 2029-01-02 and "1/2/85"
// gives 1985-01-02.
std::string jetDateLiteral(const std::string& text) {
    const size_t space = text.find_first_of(" T");
    const std::string datePart = text.substr(0, space);
    int year = 0, month = 0, day = 0;
    if (readNumbers(datePart, "%d-%d-%d%c", &year, &month, &day)) {
    } else if (readNumbers(datePart, "%d/%d/%d%c", &month, &day, &year)) {
        if (year < 30) year += 2000;
        else if (year < 100) year += 1900;
    } else {
        throw JetSyntaxError("Not a date: #" + text + "#");
    }
    if (month < 1 || month > 12 || day < 1 || day > 31)
        throw JetSyntaxError("Not a date: #" + text + "#");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    if (space == std::string::npos) return buffer;
    int hour = 0, minute = 0, second = 0;
    const std::string timePart = text.substr(space + 1);
    // Hours and minutes are required and seconds default to 0. AM or PM anywhere in the time
    // adjusts the hour: "3:05 PM" gives 15:05:00 and "12:00 AM" gives 00:00:00.
    if (std::sscanf(timePart.c_str(), "%d:%d:%d", &hour, &minute, &second) < 2)
        throw JetSyntaxError("Not a time: #" + text + "#");
    const std::string suffix = upper(timePart);
    if (suffix.find("PM") != std::string::npos && hour < 12) hour += 12;
    if (suffix.find("AM") != std::string::npos && hour == 12) hour = 0;
    char withTime[48];
    std::snprintf(withTime, sizeof withTime, "%s %02d:%02d:%02d", buffer, hour, minute, second);
    return withTime;
}

} // namespace varrowmere
