// A database whose saved queries use what the real files' queries leave out: TOP n PERCENT,
// OWNERACCESS, a text parameter with its size, a remote database, a hidden query, and a table
// and field whose names are longer than Firebird keeps.

#include "jetwriter/DatabasePlan.h"

namespace varrowmere::jet {

namespace {

using T = ColumnType;

// Attributes of MSysQueries rows (see QueryRow).
enum Attribute : int {
    // These are the attribute codes that row() stores as the first member of each QueryRow.
    Start = 0, Kind = 1, Parameter = 2, Flags = 3, Remote = 4, Table = 5, Output = 6,
    Where = 8, GroupBy = 9, Having = 10, OrderBy = 11, End = 255,
};

// Flags of the Flags row.
constexpr int OwnerAccess = 0x04, Top = 0x10, Percent = 0x20;

// row() never sets the fourth member of the aggregate. The text parameter below assigns its extra
// field directly instead.
QueryRow row(int attribute, std::optional<std::string> expression = {},
             std::optional<int> flag = {}, std::optional<std::string> name1 = {},
             std::optional<std::string> name2 = {}) {
    return {attribute, std::move(expression), flag, {}, std::move(name1), std::move(name2)};
}

// A select query's rows: start, end (real files keep the end row second), kind, then the parts.
std::vector<QueryRow> selectRows(std::vector<QueryRow> parts) {
    // The start row carries flag 0 and the kind row flag 1. The parts follow in exactly the order
    // the caller lists them.
    std::vector<QueryRow> rows = {row(Start, {}, 0), row(End), row(Kind, {}, 1)};
    rows.insert(rows.end(), parts.begin(), parts.end());
    return rows;
}

// Both names contain spaces, so the expressions below wrap them in brackets, built by string
// concatenation.
const std::string LongTable = "Quarterly Order Totals by Salesperson";
const std::string LongField = "Total Amount Including Freight Charges";

std::vector<QueryPlan> queries() {
    // The parameter's flag is its type code, the same numbers TableLayout uses: 10 is Text, and
    // the 8 on Since is DateTime. The size 20 given as extra matches the Customer column's Text
    // size.
    QueryRow textParameter = row(Parameter, {}, 10, "[Which Customer]");
    textParameter.extra = 20;
    // In the first plan, the Flags row combines Top, Percent and OwnerAccess into 0x34, and its
    // name1 "25" is the count. The Remote row puts the path in name1. Customer Totals is the only
    // plan given a fourth value, true.
    return {
        {"Top Quarter of Orders", QueryKind::Select,
         selectRows({row(Flags, {}, Top | Percent | OwnerAccess, "25"), row(Table, {}, {}, "Orders"),
                     row(Output, "Orders.ID"), row(Output, "Orders.Amount"),
                     row(OrderBy, "Orders.Amount", {}, "D")})},
        {"Orders of a Customer", QueryKind::Select,
         selectRows({textParameter, row(Parameter, {}, 8, "Since"), row(Table, {}, {}, "Orders"),
                     row(Output, "Orders.ID"), row(Output, "Orders.Placed"),
                     row(Where, "(((Orders.Customer)=[Which Customer]) AND ((Orders.Placed)>=[Since]))")})},
        {"Archived Orders", QueryKind::Select,
         selectRows({row(Remote, {}, {}, "C:\\Data\\Archive.mdb"), row(Table, {}, {}, "Orders"),
                     row(Output, "Orders.ID")})},
        {"Customer Totals", QueryKind::Select,
         selectRows({row(Table, {}, {}, "Orders"), row(Output, "Orders.Customer"),
                     row(Output, "Sum(Orders.Amount)", {}, "Total"),
                     row(GroupBy, "Orders.Customer"), row(Having, "(((Sum(Orders.Amount))>10))")}),
         true},
        {"Top Sellers", QueryKind::Select,
         selectRows({row(Table, {}, {}, LongTable), row(Output, "[" + LongTable + "].Seller"),
                     row(Output, "[" + LongTable + "].[" + LongField + "]"),
                     row(Where, "((([" + LongTable + "].[" + LongField + "])>100))")})},
    };
}

} // namespace

// Cell::currency counts ten-thousandths (money() in the samples scales cents by 100), so the
// amounts are 10.50, 99.00, 5.25 and 8.00. The Having filter, Sum greater than 10, thus keeps the
// first two customers, with 15.75 and 99.00.
DatabasePlan savedQueryDatabase() {
    const std::vector<Column> orders = {{"ID", T::Long},
                                        {"Customer", T::Text, 20},
                                        {"Amount", T::Currency},
                                        {"Placed", T::DateTime}};
    // The long-named table's second column uses LongField, matching the bracketed field in Top
    // Sellers. Its two amounts, 120 and 80, mean only the first row passes the filter on values
    // over 100.
    const std::vector<Column> totals = {{"Seller", T::Text, 20}, {LongField, T::Currency}};
    // Both tables are Jet4. queries() supplies the last member, so each call rebuilds the query
    // rows.
    return {"saved-queries",
            Format::Jet4,
            {listedTable("Orders", orders,
                         {{Cell::integer(1), Cell::text("Alfa"), Cell::currency(105000),
                           Cell::dateTime(2024, 3, 1)},
                          {Cell::integer(2), Cell::text("Bravo"), Cell::currency(990000),
                           Cell::dateTime(2024, 5, 12)},
                          {Cell::integer(3), Cell::text("Alfa"), Cell::currency(52500),
                           Cell::dateTime(2024, 7, 30)},
                          {Cell::integer(4), Cell::text("Charlie"), Cell::currency(80000),
                           Cell::dateTime(2024, 9, 2)}}),
             listedTable(LongTable, totals,
                         {{Cell::text("Ann"), Cell::currency(1200000)},
                          {Cell::text("Bob"), Cell::currency(800000)}})},
            {},
            queries()};
}

} // namespace varrowmere::jet
