// Reading and translating saved queries: prints how long printing the Jet SQL and translating
// 500 queries (select with nested joins, expressions and grouping; union; crosstab; queries
// built on queries) takes for each engine.

#include "convert/jetsql/JetSqlText.h"
#include "convert/jetsql/QueryTranslator.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace varrowmere;

namespace {

// Builds one query part. The kind is stored as its int in attribute, and every argument left out
// stays an empty optional.
QueryPart part(QueryPartKind kind, std::optional<std::string> expression = {},
               std::optional<int> flag = {}, std::optional<std::string> name1 = {},
               std::optional<std::string> name2 = {}) {
    QueryPart p;
    p.attribute = int(kind);
    p.expression = std::move(expression);
    p.flag = flag;
    p.name1 = std::move(name1);
    p.name2 = std::move(name2);
    return p;
}

// chainStart picks the fourth table. At a chain's start it is Customers; otherwise it is the
// previous query, so Query3 reads Query2 under the alias Earlier. Translation therefore has to
// resolve queries built on queries.
SavedQuery selectQuery(int i, bool chainStart) {
    std::vector<QueryPart> parts = {
        part(QueryPartKind::Type, {}, 1),
        part(QueryPartKind::Table, {}, {}, "Orders"),
        part(QueryPartKind::Table, {}, {}, "Order Details"),
        part(QueryPartKind::Table, {}, {}, "Products"),
        part(QueryPartKind::Table, {}, {}, chainStart ? "Customers" : "Query" + std::to_string(i - 1),
             "Earlier"),
        part(QueryPartKind::Column, "Orders.OrderID"),
        part(QueryPartKind::Column, "[FirstName] & \" \" & [LastName]", {}, "Salesperson"),
        part(QueryPartKind::Column,
             "Sum(CCur([Order Details].UnitPrice*[Quantity]*(1-[Discount])/100)*100)", {},
             "Subtotal"),
        part(QueryPartKind::Column, "\"Qtr \" & DatePart(\"q\",[ShippedDate])", {}, "Quarter"),
        part(QueryPartKind::Join, "Orders.OrderID=[Order Details].OrderID", 1, "Orders",
             "Order Details"),
        part(QueryPartKind::Join, "Products.ProductID=[Order Details].ProductID", 1, "Products",
             "Orders"),
        part(QueryPartKind::Join, "Earlier.OrderID=Orders.OrderID", 2, "Earlier", "Orders"),
        part(QueryPartKind::Where,
             "(((Orders.ShippedDate) Between #1/1/1997# And #12/31/1997#) And "
             "((Products.ProductName) Like \"C*\" Or IIf(IsNull([Discount]),0,1)=1))"),
        part(QueryPartKind::GroupBy, "Orders.OrderID"),
        part(QueryPartKind::GroupBy, "[FirstName] & \" \" & [LastName]"),
        part(QueryPartKind::GroupBy, "\"Qtr \" & DatePart(\"q\",[ShippedDate])"),
        part(QueryPartKind::OrderBy, "Orders.OrderID", {}, "D"),
    };
    return makeSavedQuery("Query" + std::to_string(i), 0, std::move(parts));
}

// The parts are the same for every i; only the name changes, which keeps each crosstab's name
// unique in the list.
SavedQuery crosstabQuery(int i) {
    std::vector<QueryPart> parts = {
        part(QueryPartKind::Type, {}, 6),
        part(QueryPartKind::Table, {}, {}, "Orders"),
        part(QueryPartKind::Column, "Sum([Freight])", 0, "Amount"),
        part(QueryPartKind::Column, "Orders.CustomerID", 2),
        part(QueryPartKind::Column, "\"Qtr \" & DatePart(\"q\",[OrderDate]) In (\"Qtr 1\",\"Qtr 2\")", 1),
        part(QueryPartKind::GroupBy, "Orders.CustomerID", 2),
    };
    return makeSavedQuery("Crosstab" + std::to_string(i), 16, std::move(parts));
}

// The union's two SELECT texts are carried as the expressions of Table parts, after a Flags part.
// Only the name depends on i.
SavedQuery unionQuery(int i) {
    std::vector<QueryPart> parts = {
        part(QueryPartKind::Type, {}, 9),
        part(QueryPartKind::Flags, {}, 2),
        part(QueryPartKind::Table, "SELECT City, CompanyName FROM Customers WHERE Country=\"UK\"",
             {}, {}, "X7YZ_____1"),
        part(QueryPartKind::Table, "SELECT City, CompanyName FROM Suppliers", {}, {},
             "X7YZ_____2"),
        part(QueryPartKind::OrderBy, "City"),
    };
    return makeSavedQuery("Union" + std::to_string(i), 128, std::move(parts));
}

} // namespace

int main() {
    std::vector<SavedQuery> queries;
    // Chains of ten queries built on each other, then a crosstab and a union per chain.
    for (int i = 0; queries.size() < 500; ++i) {
        // i % 10 == 0 starts a new chain. At i % 10 == 9 a crosstab and a union follow, so each
        // run of ten i values adds twelve queries (i = 0..9 gives 12).
        queries.push_back(selectQuery(i, i % 10 == 0));
        if (i % 10 == 9) {
            queries.push_back(crosstabQuery(i));
            queries.push_back(unionQuery(i));
        }
    }
    // The loop stops once 500 are reached, but a chain's end adds three queries at once. resize
    // caps the list at 500 in case those three pass it.
    queries.resize(500);
    // Summing the text lengths gives the printed character count and uses every result.
    size_t chars = 0;
    auto start = std::chrono::steady_clock::now();
    for (const SavedQuery& q : queries)
        chars += jetSql(q).size();
    const double jetMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("Jet SQL of %zu queries: %.1f ms (%zu characters)\n", queries.size(), jetMs, chars);
    // Each dialect gets its own translator, counters and clock, so the two lines are timed
    // independently.
    for (const SqlDialect dialect : {SqlDialect::Hsqldb, SqlDialect::Firebird}) {
        chars = 0;
        size_t refused = 0; // joins whose columns the empty catalog cannot name (HSQLDB)
        start = std::chrono::steady_clock::now();
        // The translator is built inside the timed span, so its setup over all 500 queries counts
        // toward that engine's time. The catalog argument is empty.
        QueryTranslator translator(dialect, queries, {}, {"UnitPrice", "Quantity"});
        for (const SavedQuery& q : queries) {
            try {
                chars += translator.translate(q).text().size();
            } catch (const UntranslatableExpression&) {
                ++refused;
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        std::printf("%s translation of %zu queries: %.1f ms (%zu characters, %zu refused)\n",
                    dialect == SqlDialect::Hsqldb ? "HSQLDB" : "Firebird", queries.size(), ms,
                    chars, refused);
    }
}
