/*
 * Rebuilds a saved query's Jet SQL text from its parts. jetSql returns data-definition and
 * pass-through text as stored. For other kinds it puts a PARAMETERS clause first, lets
 * statementBody pick a builder by query kind, then adds WITH OWNERACCESS OPTION and the closing
 * semicolon. The builders read parts through QueryParts, whose fail throws QueryFormatError, and
 * write names through jetName. The FROM list comes from fromClause and is printed by
 * writeTableSource, using a writer that brackets database names and passes ON conditions through
 * unchanged.
 */
#include "convert/jetsql/JetSqlText.h"

#include "convert/jetsql/QueryParts.h"
#include "convert/jetsql/TableSource.h"

#include <cctype>

namespace varrowmere {

namespace {

bool isWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_';
}

// A name that already starts with [ and ends with ] is left as it is, so a database name stored in
// brackets is not wrapped twice; "a b" becomes "[a b]".
std::string bracketed(const std::string& name) {
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name;
    return "[" + name + "]";
}

std::string joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? separator : "") + items[i];
    return text;
}

// The alias is written as one whole name, not split at dots: alias "a.b" gives " AS [a.b]".
std::string withAlias(const std::string& text, const std::optional<std::string>& alias) {
    return alias ? text + " AS " + jetName(*alias, false) : text;
}

// Maps a PARAMETER part's flag to the type word printed after the parameter's name. An unmapped
// flag throws through fail, which is noreturn, so the switch never ends without a value.
const char* parameterType(const QueryParts& parts, int flag) {
    switch (flag) {
    case 0: return "Value";
    case 1: return "Bit";
    case 10: return "Text";
    case 2: return "Byte";
    case 3: return "Short";
    case 4: return "Long";
    case 5: return "Currency";
    case 6: return "IEEESingle";
    case 7: return "IEEEDouble";
    case 8: return "DateTime";
    case 9: return "Binary";
    case 11: return "LongBinary";
    case 15: return "Guid";
    default: parts.fail("a parameter has the unknown type " + std::to_string(flag));
    }
}

std::string parametersClause(const QueryParts& parts) {
    std::vector<std::string> list;
    for (const QueryPart* p : parts.all(QueryPartKind::Parameter)) {
        // A missing flag counts as 0 and prints as Value. Only Text (10) gets a length, taken from
        // extra when it is above zero, e.g. "Who Text(50)".
        const int type = p->flag.value_or(0);
        std::string item = p->name1.value_or("") + " " + parameterType(parts, type);
        if (type == 10 && p->extra.value_or(0) > 0)
            item += "(" + std::to_string(*p->extra) + ")";
        list.push_back(item);
    }
    // With no parameters the clause is empty; otherwise it ends in ";\n", so the statement starts
    // on its own line.
    return list.empty() ? "" : "PARAMETERS " + joined(list) + ";\n";
}

std::string remoteDatabase(const std::optional<std::string>& path,
                           const std::optional<std::string>& type) {
    // No path and no type gives nothing. A type alone still writes an empty path: " IN '' [type]".
    if (!path && !type) return {};
    std::string text = " IN '" + path.value_or("") + "'";
    if (type) text += " [" + *type + "]";
    return text;
}

std::string fromTables(const QueryParts& parts) {
    const TableSourceWriter writer{
        [](const TableSource& t) {
            // Each leaf source prints as an optional [database]. prefix, then the table name split
            // at its dots, then its alias.
            std::string text = t.database.empty() ? "" : bracketed(t.database) + ".";
            if (!t.table.empty()) text += jetName(t.table, true);
            if (!t.alias.empty()) text += " AS " + jetName(t.alias, false);
            return text;
        },
        [](const std::string& condition) { return condition; }};
    std::vector<std::string> list;
    for (const TableSource& source : fromClause(parts))
        list.push_back(writeTableSource(source, writer));
    return joined(list);
}

// Only one word is written, in this order of precedence: DISTINCT, then DISTINCTROW, then TOP. For
// example, Top with Percent and a top value of 10 gives "TOP 10 PERCENT ". Each ends in a space so
// the column list can follow.
std::string selectType(const QueryParts& parts) {
    if (parts.hasSelectFlag(SelectFlag::Distinct)) return "DISTINCT ";
    if (parts.hasSelectFlag(SelectFlag::DistinctRow)) return "DISTINCTROW ";
    if (parts.hasSelectFlag(SelectFlag::Top))
        return "TOP " + parts.topValue() +
               (parts.hasSelectFlag(SelectFlag::Percent) ? " PERCENT " : " ");
    return {};
}

std::string orderBy(const QueryParts& parts) {
    std::vector<std::string> list;
    for (const QueryPart* p : parts.all(QueryPartKind::OrderBy)) {
        // A direction of D or d gives DESC; any other value, or none, keeps the default ascending
        // order.
        const bool descending = p->name1 && (*p->name1 == "D" || *p->name1 == "d");
        list.push_back(p->expression.value_or("") + (descending ? " DESC" : ""));
    }
    return list.empty() ? "" : "\nORDER BY " + joined(list);
}

// The SELECT statement of select, crosstab, make-table, append and delete queries.
std::string selectStatement(const QueryParts& parts, bool withSelect) {
    // DELETE passes withSelect false, so after its own keyword it gets only the column list (or
    // *), with no DISTINCT or TOP.
    std::string text = withSelect ? "SELECT " + selectType(parts) : "";
    std::vector<std::string> columns;
    for (const QueryPart* c : parts.outputColumns())
        columns.push_back(withAlias(c->expression.value_or(""), c->name1));
    // The * follows any listed columns, so both can appear together, as in "SELECT a, *".
    if (parts.hasSelectFlag(SelectFlag::AllColumns)) columns.push_back("*");
    text += joined(columns);
    // A make-table query names its new table, and the table's optional remote database, from the
    // TYPE part, before FROM.
    if (parts.query().kind == QueryKind::MakeTable) {
        const QueryPart* type = parts.single(QueryPartKind::Type);
        text += " INTO " + jetName(type ? type->name1.value_or("") : "", true);
        if (type) text += remoteDatabase(type->name2, type->expression);
    }
    const std::string from = fromTables(parts);
    // The IN clause of the source database is written only when there is a FROM list to attach it
    // to.
    if (!from.empty()) {
        text += "\nFROM " + from;
        if (const QueryPart* remote = parts.single(QueryPartKind::RemoteDatabase))
            text += remoteDatabase(remote->name1, remote->expression);
    }
    if (const QueryPart* where = parts.single(QueryPartKind::Where); where && where->expression)
        text += "\nWHERE " + *where->expression;
    std::vector<std::string> groups;
    for (const QueryPart* g : parts.groupings())
        groups.push_back(g->expression.value_or(""));
    if (!groups.empty()) text += "\nGROUP BY " + joined(groups);
    if (const QueryPart* having = parts.single(QueryPartKind::Having); having && having->expression)
        text += "\nHAVING " + *having->expression;
    return text + orderBy(parts);
}

// Returns one side of a union as stored, trimmed of surrounding whitespace, with each run of CR
// and LF characters turned into one newline: "  SELECT a\r\n\r\nFROM t " becomes "SELECT a\nFROM
// t".
std::string unionSide(const QueryParts& parts, int side) {
    std::string text = parts.unionSide(side);
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    std::string cleaned;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            cleaned += text[i];
            continue;
        }
        while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n'))
            ++i;
        cleaned += '\n';
    }
    return cleaned;
}

std::string appendStatement(const QueryParts& parts) {
    const QueryPart* type = parts.single(QueryPartKind::Type);
    std::string text = "INSERT INTO " + jetName(type ? type->name1.value_or("") : "", true);
    std::vector<std::string> targets, values;
    // A column with a target name (name2) joins the INSERT INTO list, and a column flagged
    // AppendValueFlag supplies a value. With any such value the query is written as VALUES (...);
    // otherwise it is INSERT ... SELECT, whose output columns leave the value-flagged ones out.
    for (const QueryPart* c : parts.all(QueryPartKind::Column)) {
        if (c->name2) targets.push_back(jetName(*c->name2, true));
        if (c->flag.value_or(0) & AppendValueFlag) values.push_back(c->expression.value_or(""));
    }
    if (!targets.empty()) text += " (" + joined(targets) + ")";
    if (type) text += remoteDatabase(type->name2, type->expression);
    text += "\n";
    return text + (values.empty() ? selectStatement(parts, true)
                                   : "VALUES (" + joined(values) + ")");
}

std::string updateStatement(const QueryParts& parts) {
    // The tables to update are the whole FROM list, joins included. Each COLUMN part is one
    // assignment, with its name2 as the target and its expression as the new value.
    std::string text = "UPDATE " + fromTables(parts);
    if (const QueryPart* remote = parts.single(QueryPartKind::RemoteDatabase))
        text += remoteDatabase(remote->name1, remote->expression);
    std::vector<std::string> sets;
    for (const QueryPart* c : parts.all(QueryPartKind::Column))
        sets.push_back(jetName(c->name2.value_or(""), true) + " = " + c->expression.value_or(""));
    text += "\nSET " + joined(sets);
    if (const QueryPart* where = parts.single(QueryPartKind::Where); where && where->expression)
        text += "\nWHERE " + *where->expression;
    return text;
}

std::string statementBody(const QueryParts& parts) {
    switch (parts.query().kind) {
    case QueryKind::Select:
    case QueryKind::MakeTable: return selectStatement(parts, true);
    case QueryKind::Delete: return "DELETE " + selectStatement(parts, false);
    case QueryKind::Append: return appendStatement(parts);
    case QueryKind::Update: return updateStatement(parts);
    // A crosstab is TRANSFORM value, then the SELECT of its row headings, then PIVOT heading. The
    // TRANSFORM line is dropped when no value part has an expression, while the PIVOT keyword is
    // always written.
    case QueryKind::Crosstab: {
        std::string text;
        if (const QueryPart* t = parts.transform(); t && t->expression)
            text = "TRANSFORM " + withAlias(*t->expression, t->name1) + "\n";
        const QueryPart* pivot = parts.pivot();
        return text + selectStatement(parts, true) + "\nPIVOT " +
               (pivot ? pivot->expression.value_or("") : "");
    }
    case QueryKind::Union:
        // The FLAGS bit set means UNION and clear means UNION ALL; the ORDER BY applies to the
        // whole union.
        return unionSide(parts, 1) + "\nUNION " +
               (parts.hasSelectFlag(UnionDistinctFlag) ? "" : "ALL ") + unionSide(parts, 2) +
               orderBy(parts);
    default: parts.fail("its kind is unknown");
    }
}

} // namespace

// For an identifier, splits at each dot and brackets only the pieces holding something other than
// letters, digits and _: "Order Details.Qty" gives "[Order Details].Qty". Without identifier the
// whole name is one piece, so "a.b" gives "[a.b]". An empty piece counts as plain and stays empty.
std::string jetName(const std::string& name, bool identifier) {
    std::string text;
    size_t start = 0;
    while (true) {
        const size_t dot = identifier ? name.find('.', start) : std::string::npos;
        // With no dot left, substr with npos takes the rest of the name after start.
        const std::string piece = name.substr(start, dot == std::string::npos ? dot : dot - start);
        bool plain = true;
        for (unsigned char c : piece)
            plain = plain && isWordChar(c);
        text += plain ? piece : bracketed(piece);
        if (dot == std::string::npos) break;
        text += '.';
        start = dot + 1;
    }
    return text;
}

std::string jetSql(const SavedQuery& query) {
    const QueryParts parts(query);
    // Data-definition and pass-through queries keep their own text in the TYPE part's expression.
    // It is returned unchanged, with no semicolon added, and a query with no TYPE part gives an
    // empty string.
    if (query.kind == QueryKind::DataDefinition || query.kind == QueryKind::PassThrough) {
        const QueryPart* type = parts.single(QueryPartKind::Type);
        return type ? type->expression.value_or("") : "";
    }
    std::string text = parametersClause(parts) + statementBody(parts);
    if (parts.hasSelectFlag(SelectFlag::OwnerAccess))
        text += "\nWITH OWNERACCESS OPTION";
    return text + ";";
}

} // namespace varrowmere
