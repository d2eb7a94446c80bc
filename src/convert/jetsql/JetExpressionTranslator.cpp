/*
 * Renders JetNode and JetSelect trees as SQL text for a target SqlDialect. translate dispatches on
 * node kind and sends operators, names, LIKE patterns and selects to helpers that add the casts
 * and rewrites Jet's meaning needs. A name is checked first against declared parameters, then
 * against the optional resolver_, and otherwise written through nameWriter_ or default quoting;
 * each parameter met is recorded in parametersUsed_. translateSelect brackets its work in resolver
 * enter and leave calls, so a subquery's names resolve against its own tables first. Operators and
 * patterns with no counterpart raise UntranslatableExpression.
 */
#include "convert/jetsql/JetExpressionTranslator.h"

#include "convert/jetsql/JetExpressionParser.h"
#include "convert/jetsql/JoinChain.h"
#include "convert/values/SqlText.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace varrowmere {

namespace {

using Kind = JetNode::Kind;

bool sameText(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Part counts must match exactly, so "T.C" never equals "C"; each part compares without case.
bool sameParts(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameText(a[i], b[i])) return false;
    return true;
}

// A Base parameter name: letters (other scripts' too), digits and "_"; the prompt's other
// characters become "_", none at its ends.
std::string parameterWord(const std::string& name) {
    std::string word;
    for (unsigned char c : name)
        word += std::isalnum(c) || c == '_' || c >= 0x80 ? char(c) : '_';
    const size_t first = word.find_first_not_of('_');
    if (first == std::string::npos) return "Parameter";
    word = word.substr(first, word.find_last_not_of('_') - first + 1);
    return std::isdigit(static_cast<unsigned char>(word[0])) ? "P" + word : word;
}

bool isAtom(const JetNode& node) {
    // Mod and ^ are written as function calls.
    if (node.kind == Kind::Binary && (node.text == "MOD" || node.text == "^")) return true;
    // Literals, names, calls, subqueries and Exists need no parentheses as an operand.
    return node.kind != Kind::Binary && node.kind != Kind::Between && node.kind != Kind::In &&
           node.kind != Kind::Like && node.kind != Kind::IsNull && node.kind != Kind::Unary;
}

// Each part is quoted and the parts are joined with dots; a "*" part stays bare so "T.*" keeps its
// meaning.
std::string defaultName(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) text += '.';
        text += parts[i] == "*" ? "*" : sql::quotedIdentifier(parts[i]);
    }
    return text;
}

} // namespace

// Each declared text is parsed, so "[Forms]![F]![C]" and "Forms!F!C" store the same parts; text
// that parses to anything but a name is stored whole as one part.
void JetExpressionTranslator::setParameters(const std::vector<std::string>& declared) {
    parameters_.clear();
    for (const std::string& text : declared) {
        try {
            const JetNode node = JetExpressionParser::parse(text);
            if (node.kind == Kind::Name) parameters_.push_back(node.parts);
            else parameters_.push_back({text});
        } catch (const JetSyntaxError&) {
            parameters_.push_back({text}); // "User Name": a name with blanks, unbracketed
        }
    }
}

// Names are lowercased here and name() lowercases before its lookup, so the match ignores ASCII
// case.
void JetExpressionTranslator::setNumbersAsText(const std::set<std::string>& columns) {
    numbersAsText_.clear();
    for (std::string name : columns) {
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        numbersAsText_.insert(name);
    }
}

// A select-list item that resolves to a stored column is written without the number cast name()
// would add, so the output column keeps its stored type. Non-names, parameters and resolver kinds
// other than Column and AsWritten go through translate.
std::string JetExpressionTranslator::translateColumn(const JetNode& node) const {
    if (node.kind != Kind::Name || !parameterName(node.parts).empty()) return translate(node);
    if (resolver_) {
        const ResolvedName r = resolver_->resolve(node.parts);
        if (r.kind == ResolvedName::Kind::Column) return r.text; // as stored, no number reading
        if (r.kind != ResolvedName::Kind::AsWritten) return translate(node);
    }
    // Unresolved names here skip the numbersAsText_ cast and the Form check that name() applies.
    return nameWriter_ ? nameWriter_(node.parts) : defaultName(node.parts);
}

// A name is a parameter when it matches a declared one part by part, or when it is a Forms or
// Reports reference of three or more parts; either way the word comes from its last part. An empty
// result means no parameter.
std::string JetExpressionTranslator::parameterName(const std::vector<std::string>& parts) const {
    for (const auto& declared : parameters_)
        if (sameParts(declared, parts)) return parameterWord(parts.back());
    if (parts.size() >= 3 && (sameText(parts[0], "Forms") || sameText(parts[0], "Reports")))
        return parameterWord(parts.back());
    return {};
}

// Wrapping every non-atom keeps the tree's grouping in the SQL whatever the target's own
// precedence.
std::string JetExpressionTranslator::operand(const JetNode& node) const {
    const std::string text = translate(node);
    return isAtom(node) ? text : "(" + text + ")";
}

std::string JetExpressionTranslator::translate(const JetNode& node) const {
    switch (node.kind) {
    case Kind::Number: return node.text;
    case Kind::Text: {
        std::string out;
        sql::appendTextLiteral(out, node.text);
        return out;
    }
    case Kind::Date: {
        // Both engines read the cast; LibreOffice's own SQL parser (which Base queries pass
        // through) does not read DATE '...'.
        const bool time = node.text.size() > 10;
        return "CAST('" + node.text + (time ? "' AS TIMESTAMP)" : "' AS DATE)");
    }
    case Kind::Boolean: return node.text;
    case Kind::Null: return "NULL";
    case Kind::Name: return name(node);
    case Kind::Star: return "*";
    case Kind::Unary:
        if (node.text == "NOT") return "NOT " + operand(node.children[0]);
        if (node.text == "+") return operand(node.children[0]); // a unary plus changes nothing
        return node.text + operand(node.children[0]);
    case Kind::Binary: return binary(node);
    case Kind::Call: return call(node);
    case Kind::Between:
        return operand(node.children[0]) + (node.negated ? " NOT BETWEEN " : " BETWEEN ") +
               operand(node.children[1]) + " AND " + operand(node.children[2]);
    // A single Subquery child replaces the list built above with its SELECT text, so the result is
    // "x IN (SELECT ...)".
    case Kind::In: {
        std::string list;
        for (size_t i = 1; i < node.children.size(); ++i)
            list += (i > 1 ? ", " : "") + translate(node.children[i]);
        if (node.children.size() == 2 && node.children[1].kind == Kind::Subquery)
            list = translateSelect(*node.children[1].select);
        return operand(node.children[0]) + (node.negated ? " NOT IN (" : " IN (") + list + ")";
    }
    case Kind::Like: return like(node);
    case Kind::IsNull:
        return operand(node.children[0]) + (node.negated ? " IS NOT NULL" : " IS NULL");
    case Kind::Subquery: return "(" + translateSelect(*node.select) + ")";
    case Kind::Exists: return "EXISTS (" + translateSelect(*node.select) + ")";
    }
    throw UntranslatableExpression("an expression of unknown kind");
}

std::string JetExpressionTranslator::binary(const JetNode& node) const {
    const std::string& op = node.text;
    const JetNode& left = node.children[0];
    const JetNode& right = node.children[1];
    if (op == "&") return concatenated(node);
    if (op == "XOR" || op == "EQV" || op == "IMP")
        throw UntranslatableExpression("the operator " + op + " has no equivalent");
    if (op == "MOD") return "MOD(" + translate(left) + ", " + translate(right) + ")";
    if (op == "^") return "POWER(" + translate(left) + ", " + translate(right) + ")";
    // standardForms picks the dialect's spelling of the double type.
    const char* wide = standardForms(dialect_) ? "DOUBLE PRECISION" : "DOUBLE";
    if (op == "\\")
        return "CAST(" + translate(left) + " AS BIGINT) / CAST(" + translate(right) + " AS BIGINT)";
    // Jet reads the numbers Text fields hold where it computes with them.
    auto number = [&](const JetNode& n) {
        return isTextColumn(n) ? "CAST(" + translate(n) + " AS " + wide + ")" : operand(n);
    };
    // Jet divides in floating point; the engines divide integers as integers.
    if (op == "/") return "CAST(" + translate(left) + " AS " + wide + ") / " + number(right);
    if (op == "-" || op == "*") return number(left) + " " + op + " " + number(right);
    // A Text field plus a number adds: Jet reads the number the text holds.
    if (op == "+" && (left.kind == Kind::Number || right.kind == Kind::Number))
        return number(left) + " + " + number(right);
    // + of a text literal joins texts (and gives Null for a Null operand, as || does).
    auto isText = [](const JetNode& n) {
        return n.kind == Kind::Text ||
               (n.kind == Kind::Unary && n.text == "+" && n.children[0].kind == Kind::Text);
    };
    if (op == "+" && (isText(left) || isText(right)))
        return textOperand(left) + " || " + textOperand(right);
    return operand(left) + " " + op + " " + operand(right);
}

// Text literals and unary-plus terms are written as they stand; anything else is cast to a VARCHAR
// whose length depends on the dialect.
std::string JetExpressionTranslator::textOperand(const JetNode& node) const {
    if (node.kind == Kind::Text || (node.kind == Kind::Unary && node.text == "+"))
        return translate(node);
    const char* type = dialect_ == SqlDialect::Firebird   ? "VARCHAR(8191)"
                       : dialect_ == SqlDialect::Postgres ? "VARCHAR(10485760)"
                                                          : "VARCHAR(32767)";
    return "CAST(" + translate(node) + " AS " + type + ")";
}

std::string JetExpressionTranslator::concatenated(const JetNode& node) const {
    // & reads Null as an empty text; the whole is Null only when every operand is.
    std::string text;
    std::vector<const JetNode*> items;
    // Walks the & chain with an explicit stack, pushing the right child first so operands come out
    // left to right: a & 'x' gives COALESCE(CAST(a AS ...), '') || 'x'.
    std::vector<const JetNode*> pending{&node};
    while (!pending.empty()) {
        const JetNode* n = pending.back();
        pending.pop_back();
        if (n->kind == Kind::Binary && n->text == "&") {
            pending.push_back(&n->children[1]);
            pending.push_back(&n->children[0]);
        } else {
            items.push_back(n);
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) text += " || ";
        text += items[i]->kind == Kind::Text ? translate(*items[i])
                                             : "COALESCE(" + textOperand(*items[i]) + ", '')";
    }
    return text;
}

std::string JetExpressionTranslator::like(const JetNode& node) const {
    const JetNode& pattern = node.children[1];
    const std::string value = operand(node.children[0]) + (node.negated ? " NOT LIKE " : " LIKE ");
    if (pattern.kind != Kind::Text) {
        return value + "REPLACE(REPLACE(" + translate(pattern) + ", '*', '%'), '?', '_')";
    }
    std::string converted;
    bool escaped = false;
    const std::string& p = pattern.text;
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '*') converted += '%';
        else if (c == '?') converted += '_';
        else if (c == '#')
            throw UntranslatableExpression("the LIKE pattern \"" + p + "\" matches digits (#)");
        else if (c == '[') {
            const size_t close = p.find(']', i);
            if (close == i + 2 && (p[i + 1] == '*' || p[i + 1] == '?' || p[i + 1] == '#' ||
                                   p[i + 1] == '[')) {
                converted += p[i + 1];
                i = close;
            } else {
                throw UntranslatableExpression("the LIKE pattern \"" + p +
                                               "\" has a character list");
            }
        } else if (c == '%' || c == '_' || c == '\\') {
            converted += '\\';
            converted += c;
            escaped = true;
        } else {
            converted += c;
        }
    }
    std::string literal;
    sql::appendTextLiteral(literal, converted);
    return value + literal + (escaped ? " ESCAPE '\\'" : "");
}

// Each distinct word is recorded once in parametersUsed_, in first-use order, and the placeholder
// is the word after a colon.
std::string JetExpressionTranslator::parameter(const std::string& prompt) const {
    const std::string word = parameterWord(prompt);
    if (std::find(parametersUsed_.begin(), parametersUsed_.end(), word) == parametersUsed_.end())
        parametersUsed_.push_back(word);
    return ":" + word;
}

// Only a resolved stored Text column counts; without a resolver nothing is treated as text.
bool JetExpressionTranslator::isTextColumn(const JetNode& node) const {
    if (!resolver_ || node.kind != Kind::Name || !parameterName(node.parts).empty()) return false;
    const ResolvedName r = resolver_->resolve(node.parts);
    return r.kind == ResolvedName::Kind::Column && r.textField;
}

// Declared parameters win, then the resolver's verdict; a resolved Expression is parenthesised so
// it stays one operand. Unresolved names of more than two parts, or with Form as the second part,
// throw. Names whose last part is in numbersAsText_ are cast to the double type.
std::string JetExpressionTranslator::name(const JetNode& node) const {
    const std::string declared = parameterName(node.parts);
    if (!declared.empty()) return parameter(declared);
    const char* wide = standardForms(dialect_) ? "DOUBLE PRECISION" : "DOUBLE";
    if (resolver_) {
        const ResolvedName r = resolver_->resolve(node.parts);
        switch (r.kind) {
        case ResolvedName::Kind::Column:
            return r.numberAsText ? "CAST(" + r.text + " AS " + wide + ")" : r.text;
        case ResolvedName::Kind::Parameter:
            return parameter(r.text);
        case ResolvedName::Kind::Expression:
            return "(" + r.text + ")";
        case ResolvedName::Kind::AsWritten:
            break;
        }
    }
    if (node.parts.size() > 2 || (node.parts.size() == 2 && sameText(node.parts[1], "Form")))
        throw UntranslatableExpression("the reference " + defaultName(node.parts) +
                                       " names no table column");
    const std::string written = nameWriter_ ? nameWriter_(node.parts) : defaultName(node.parts);
    std::string column = node.parts.back();
    for (char& c : column)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!numbersAsText_.count(column)) return written;
    return "CAST(" + written + " AS " + wide + ")";
}

// Firebird reads its one-row system table, Postgres needs no FROM, and HSQLDB gets an aggregate
// subquery, which always yields one row.
std::string oneRowSource(SqlDialect dialect) {
    switch (dialect) {
    case SqlDialect::Firebird: return " FROM RDB$DATABASE";
    case SqlDialect::Postgres: return {};
    case SqlDialect::Hsqldb: break;
    }
    return " FROM (SELECT COUNT(*) FROM INFORMATION_SCHEMA.SYSTEM_USERS) AS \"One row\"";
}

std::string JetExpressionTranslator::fromClause(const JetSelect& s) const {
    // Jet reads a SELECT without FROM as one row; the engines want a table to read it from.
    if (s.from.empty()) return oneRowSource(dialect_);
    // Derived tables get the alias "Derived" when none is written; named tables go to
    // tableWriter_, else nameWriter_, else default quoting. The condition callback re-parses the
    // Jet ON text fromItem kept and translates it.
    TableSourceWriter writer{
        [this](const TableSource& table) {
            const std::string alias = table.alias.empty() && table.derived ? "Derived" : table.alias;
            if (table.derived)
                return "(" + translateSelect(*table.derived) + ") AS " +
                       sql::quotedIdentifier(alias);
            std::vector<std::string> name = {table.table};
            if (!table.database.empty()) name.insert(name.begin(), table.database);
            if (tableWriter_) return tableWriter_(name, alias);
            const std::string text = nameWriter_ ? nameWriter_(name) : defaultName(name);
            return alias.empty() ? text : text + " AS " + sql::quotedIdentifier(alias);
        },
        [this](const std::string& condition) {
            return translate(JetExpressionParser::parse(condition));
        }};
    // HSQLDB 1.8 reads joins only as a chain (see JoinChain).
    writer.parenthesise = dialect_ != SqlDialect::Hsqldb;
    // FROM items stay comma-separated; for HSQLDB each is first rewritten by joinChain.
    std::string text;
    for (size_t i = 0; i < s.from.size(); ++i)
        text += (i ? ", " : " FROM ") +
                writeTableSource(dialect_ == SqlDialect::Hsqldb ? joinChain(s.from[i]) : s.from[i],
                                 writer);
    return text;
}

std::string JetExpressionTranslator::translateSelect(const JetSelect& s) const {
    // The subquery's own tables come first when its names are resolved.
    struct Scope {
        JetNameResolver* resolver;
        Scope(JetNameResolver* r, const JetSelect& s) : resolver(r) {
            if (resolver) resolver->enter(s);
        }
        ~Scope() {
            if (resolver) resolver->leave();
        }
    } scope(resolver_, s);
    std::string text = "SELECT ";
    // Row limits differ by dialect: FIRST n for Firebird, TOP n for HSQLDB, and LIMIT n at the end
    // for Postgres.
    if (!s.top.empty() && dialect_ != SqlDialect::Postgres)
        text += dialect_ == SqlDialect::Firebird ? "FIRST " + s.top + " " : "TOP " + s.top + " ";
    if (s.distinct) text += "DISTINCT ";
    for (size_t i = 0; i < s.columns.size(); ++i) {
        // Select-list items go through translateColumn; every other clause uses translate.
        text += (i ? ", " : "") + translateColumn(s.columns[i].value);
        if (!s.columns[i].alias.empty()) text += " AS " + sql::quotedIdentifier(s.columns[i].alias);
    }
    text += fromClause(s);
    if (s.where) text += " WHERE " + translate(*s.where);
    for (size_t i = 0; i < s.groupBy.size(); ++i)
        text += (i ? ", " : " GROUP BY ") + translate(s.groupBy[i]);
    if (s.having) text += " HAVING " + translate(*s.having);
    for (size_t i = 0; i < s.orderBy.size(); ++i)
        text += (i ? ", " : " ORDER BY ") + translate(s.orderBy[i].first) +
                (s.orderBy[i].second ? " DESC" : "");
    if (!s.top.empty() && dialect_ == SqlDialect::Postgres) text += " LIMIT " + s.top;
    return text;
}

// Parses and translates in one step with a translator built from the dialect alone.
std::string translateJetExpression(const std::string& text, SqlDialect dialect) {
    return JetExpressionTranslator(dialect).translate(JetExpressionParser::parse(text));
}

std::string translateJetRule(const std::string& rule, const std::string& column,
                             SqlDialect dialect) {
    return JetExpressionTranslator(dialect).translate(JetExpressionParser::parseRule(rule, column));
}

} // namespace varrowmere
