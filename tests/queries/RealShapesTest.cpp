// Saved queries in the shapes real Access files hold, carried into real documents of both
// engines with the file's catalog: names in another letter case, names Access asks for as
// parameters, a query's columns named after their tables, nested IIf, joins inside an IN
// subquery, Text fields summed as numbers, output columns named by other columns, crosstab rows
// in the order of their headings, and a query that fails in Access itself. Each stored query
// runs and returns the rows worked out here from the tables' rows.

#include "OfficeTestSupport.h"
#include "convert/run/QueryCarrier.h"
#include "convert/values/SqlText.h"
#include "convert/values/Statements.h"
#include "platform/firebird/FirebirdOffice.h"
#include "platform/office/HsqldbOffice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace varrowmere::test {
namespace {

struct Customer {
    int id;
    std::optional<std::string> last, first;
    std::string company;
    std::optional<std::string> quantity; // a Text field holding numbers
    double price;
};

struct Order {
    int id, customer;
    std::string kind;
    int amount;
};

const std::vector<Customer> Customers = {
    {1, "Smith", "Ann", "Acme", "3", 10},
    {2, std::nullopt, "Bob", "Bolt", "4", 20},
    {3, std::nullopt, std::nullopt, "Cogs", "5", 30},
    {4, "Jones", std::nullopt, "Dyna", std::nullopt, 40},
};
// Stored with the later customers first: a crosstab's rows come in its headings' order only
// when the query asks for it.
const std::vector<Order> Orders = {
    {1, 4, "B", 2}, {2, 4, "A", 3}, {3, 2, "A", 1}, {4, 1, "A", 5}, {5, 1, "B", 7},
};

std::string quoted(const std::optional<std::string>& v) {
    return v ? "'" + *v + "'" : "NULL";
}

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

// A select query's parts: its tables, columns ("expression AS alias" split at " AS ") and
// other parts as given.
SavedQuery query(const std::string& name, const std::vector<std::string>& tables,
                 const std::vector<std::string>& columns, std::vector<QueryPart> more = {},
                 uint32_t flags = 0) {
    std::vector<QueryPart> parts = {part(QueryPartKind::Type, {}, flags == 16 ? 6 : 1)};
    for (const std::string& t : tables)
        parts.push_back(part(QueryPartKind::Table, {}, {}, t));
    for (const std::string& c : columns) {
        const size_t as = c.rfind(" AS ");
        if (as == std::string::npos)
            parts.push_back(part(QueryPartKind::Column, c));
        else
            parts.push_back(part(QueryPartKind::Column, c.substr(0, as), {}, c.substr(as + 4)));
    }
    for (QueryPart& p : more)
        parts.push_back(std::move(p));
    return makeSavedQuery(name, flags, std::move(parts));
}

struct Engine {
    const char* name;
    std::function<std::unique_ptr<Office>()> office;
    SqlDialect dialect;
};

class RealShapesTest : public ScratchFolderTest, public ::testing::WithParamInterface<Engine> {
  protected:
    void SetUp() override {
        office_ = GetParam().office();
        document_ = office_->createDocument(at("shapes.odb"));
        Statement& s = document_->statement();
        s.execute(R"(CREATE TABLE "Customers" ("ID" INTEGER PRIMARY KEY, "Last Name" )"
                  R"(VARCHAR(20), "First Name" VARCHAR(20), "Company" VARCHAR(20), )"
                  R"("Qty Text" VARCHAR(10), "Price" DECIMAL(10,2)))");
        for (const Customer& c : Customers)
            s.execute("INSERT INTO \"Customers\" VALUES (" + std::to_string(c.id) + ", " +
                      quoted(c.last) + ", " + quoted(c.first) + ", '" + c.company + "', " +
                      quoted(c.quantity) + ", " + std::to_string(c.price) + ")");
        s.execute(R"(CREATE TABLE "Orders" ("ID" INTEGER PRIMARY KEY, "CustomerID" INTEGER, )"
                  R"("Kind" VARCHAR(5), "Amount" INTEGER))");
        for (const Order& o : Orders)
            s.execute("INSERT INTO \"Orders\" VALUES (" + std::to_string(o.id) + ", " +
                      std::to_string(o.customer) + ", '" + o.kind + "', " +
                      std::to_string(o.amount) + ")");
        catalog_.addTable({"Customers",
                           "Customers",
                           {{"ID", "ID"},
                            {"Last Name", "Last Name", true},
                            {"First Name", "First Name", true},
                            {"Company", "Company", true},
                            {"Qty Text", "Qty Text", true},
                            {"Price", "Price"}}});
        catalog_.addTable({"Orders",
                           "Orders",
                           {{"ID", "ID"},
                            {"CustomerID", "CustomerID"},
                            {"Kind", "Kind", true},
                            {"Amount", "Amount"}}});
    }

    std::vector<QueryOutcome> carry(const std::vector<SavedQuery>& queries) {
        QueryCarrier carrier(GetParam().dialect, {}, {}, catalog_);
        return carrier.carry(queries, *document_);
    }
    // The first column of a stored query's rows, `parameters` replaced by values.
    std::vector<std::string>
    rows(const std::string& name,
         const std::vector<std::pair<std::string, std::string>>& parameters = {}) {
        for (const BaseQuery& q : document_->queries()) {
            if (q.name != name) continue;
            std::string command = q.command;
            for (const auto& [parameter, value] : parameters) {
                const size_t at = command.find(":" + parameter);
                EXPECT_NE(at, std::string::npos) << command;
                if (at != std::string::npos) command.replace(at, parameter.size() + 1, value);
            }
            return document_->statement().columnValues(command);
        }
        ADD_FAILURE() << "query " << name << " is not stored";
        return {};
    }

    std::unique_ptr<Office> office_;
    std::unique_ptr<BaseDocument> document_;
    QueryCatalog catalog_;
};

std::vector<double> numbers(const std::vector<std::string>& texts) {
    std::vector<double> values;
    for (const std::string& t : texts)
        values.push_back(std::stod(t));
    return values;
}

TEST_P(RealShapesTest, QueriesOfRealShapesAreStoredAndReturnTheirRows) {
    const std::vector<SavedQuery> queries = {
        query("File As", {"Customers"},
              {"IIf(IsNull([Last Name]),IIf(IsNull([First Name]),[Company],[First Name]),"
               "IIf(IsNull([First Name]),[Last Name],[Last Name] & \", \" & [First Name])) "
               "AS File As"},
              {part(QueryPartKind::RemoteDatabase), part(QueryPartKind::OrderBy, "ID")}),
        query("lower case", {"customers"}, {"customers.company"},
              {part(QueryPartKind::Where, "customers.price>15"),
               part(QueryPartKind::OrderBy, "customers.id")}),
        query("Asks for a price", {"Customers"}, {"Company"},
              {part(QueryPartKind::Where, "(((Customers.Price)>[Enter minimum price]))"),
               part(QueryPartKind::OrderBy, "Customers.ID")}),
        query("Asks for a table's field", {"Customers"}, {"Company"},
              {part(QueryPartKind::Where, "Customers.Discount=0 Or Customers.Discount Is Null")}),
        query("Text summed", {"Customers"}, {"Sum([Qty Text]) AS Total"}),
        query("Text computed", {"Customers"}, {"[Qty Text]*2+1 AS Twice", "[Qty Text]+1 AS Next"},
              {part(QueryPartKind::Where, "[Qty Text]-1>2"), part(QueryPartKind::OrderBy, "ID")}),
        query("Joined subquery", {"Customers"}, {"Company"},
              {part(QueryPartKind::Where,
                    "ID In (SELECT Customers.ID FROM (Customers INNER JOIN Orders ON "
                    "Customers.ID = Orders.CustomerID) WHERE Orders.Kind=\"B\")"),
               part(QueryPartKind::OrderBy, "Company")}),
        query("Aliases named", {"Customers"}, {"[Twice]+1 AS Plus", "[Price]*2 AS Twice"},
              {part(QueryPartKind::OrderBy, "ID")}),
        query("Customer orders", {"Customers", "Orders"},
              {"Customers.ID", "Orders.ID", "Orders.Amount"},
              {part(QueryPartKind::Join, "Customers.ID = Orders.CustomerID", 1, "Customers",
                    "Orders")}),
        query("Big orders", {"Customer orders"}, {"[Customer orders].Orders.ID"},
              {part(QueryPartKind::Where, "[customer orders].amount>4"),
               part(QueryPartKind::OrderBy, "[Customer orders].Orders.ID")}),
        query("Kinds by customer", {"Orders"}, {"Sum(Amount) AS Total", "CustomerID"},
              {part(QueryPartKind::GroupBy, "CustomerID", 2)}, 16),
        query("No table", {}, {"1+1 AS Two"}, {part(QueryPartKind::Where, "1=1")}),
        query("Reads a missing table", {"Invoices"}, {"Invoices.ID"}),
    };
    // The crosstab's parts: its value, row heading and pivot.
    SavedQuery& crosstab = const_cast<SavedQuery&>(queries[10]);
    ASSERT_EQ(crosstab.name, "Kinds by customer");
    crosstab.parts[2].flag = 0;
    crosstab.parts[3].flag = 2;
    crosstab.parts.push_back(part(QueryPartKind::Column, "Kind In (\"A\",\"B\")", 1));

    const std::vector<QueryOutcome> outcomes = carry(queries);
    ASSERT_EQ(outcomes.size(), queries.size());
    for (size_t i = 0; i + 1 < outcomes.size(); ++i)
        EXPECT_TRUE(outcomes[i].carried) << outcomes[i].name << ": " << outcomes[i].reason << "\n"
                                         << outcomes[i].jetSql;
    // A field its table lacks: asked for as Access asks for it, and said to be broken there.
    ASSERT_EQ(outcomes[3].name, "Asks for a table's field");
    EXPECT_TRUE(outcomes[3].brokenInAccess);
    EXPECT_NE(outcomes[3].reason.find("\"Customers.Discount\""), std::string::npos)
        << outcomes[3].reason;
    for (size_t i = 0; i + 1 < outcomes.size(); ++i)
        if (i != 3) {
            EXPECT_FALSE(outcomes[i].brokenInAccess) << outcomes[i].name;
        }
    const std::vector<QueryNote> notes = QueryCarrier(GetParam().dialect).notes(outcomes);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[0].brokenInAccess && notes[1].brokenInAccess);
    EXPECT_NE(notes[0].text.find("\"Asks for a table's field\" (SELECT) carried"),
              std::string::npos)
        << notes[0].text;
    EXPECT_FALSE(outcomes.back().carried);
    EXPECT_TRUE(outcomes.back().brokenInAccess);
    EXPECT_NE(outcomes.back().reason.find("\"Invoices\""), std::string::npos)
        << outcomes.back().reason;

    std::vector<std::string> fileAs, over15, over25, all, ofKindB;
    double totalQuantity = 0;
    std::vector<double> computed; // [Qty Text]*2+1 where [Qty Text]-1>2
    std::vector<double> plus;
    for (const Customer& c : Customers) {
        fileAs.push_back(!c.last    ? c.first.value_or(c.company)
                         : !c.first ? *c.last
                                    : *c.last + ", " + *c.first);
        if (c.price > 15) over15.push_back(c.company);
        if (c.price > 25) over25.push_back(c.company);
        all.push_back(c.company);
        if (c.quantity) totalQuantity += std::stod(*c.quantity);
        if (c.quantity && std::stod(*c.quantity) - 1 > 2)
            computed.push_back(std::stod(*c.quantity) * 2 + 1);
        plus.push_back(c.price * 2 + 1);
        for (const Order& o : Orders)
            if (o.customer == c.id && o.kind == "B") {
                ofKindB.push_back(c.company);
                break;
            }
    }
    std::sort(ofKindB.begin(), ofKindB.end());
    std::vector<std::string> bigOrders;
    std::vector<int> customersWithOrders;
    for (const Order& o : Orders) {
        if (o.amount > 4) bigOrders.push_back(std::to_string(o.id));
        customersWithOrders.push_back(o.customer);
    }
    std::sort(bigOrders.begin(), bigOrders.end());
    std::sort(customersWithOrders.begin(), customersWithOrders.end());
    customersWithOrders.erase(std::unique(customersWithOrders.begin(), customersWithOrders.end()),
                              customersWithOrders.end());

    EXPECT_EQ(rows("File As"), fileAs);
    EXPECT_EQ(rows("lower case"), over15);
    EXPECT_EQ(rows("Asks for a price", {{"Enter_minimum_price", "25"}}), over25);
    // Access asks for a field its table lacks; given Null, every row passes the test.
    EXPECT_EQ(rows("Asks for a table's field",
                   {{"Customers_Discount", "NULL"}, {"Customers_Discount", "NULL"}})
                  .size(),
              all.size());
    EXPECT_EQ(numbers(rows("Text summed")), std::vector<double>{totalQuantity});
    EXPECT_EQ(numbers(rows("Text computed")), computed);
    EXPECT_EQ(rows("Joined subquery"), ofKindB);
    EXPECT_EQ(numbers(rows("Aliases named")), plus);
    EXPECT_EQ(rows("Big orders"), bigOrders);
    std::vector<double> headings;
    for (int c : customersWithOrders)
        headings.push_back(c);
    // Access shows a crosstab's rows in the order of their row headings.
    EXPECT_EQ(numbers(rows("Kinds by customer")), headings);
    // Jet reads a SELECT without tables as one row.
    EXPECT_EQ(rows("No table"), std::vector<std::string>{"2"});
}

// Jet joins a join of two tables to another join; HSQLDB 1.8 takes joins only as a chain, so
// the right-hand join is read as a derived table of its own. Its columns keep their names where
// the query and the queries reading it name them, and the rows are Jet's: a payment whose clerk
// is missing drops out of an inner join inside the group, not its order from the outer join.
TEST_P(RealShapesTest, JoinsOfJoinedTablesReturnJetsRows) {
    struct Payment {
        int id, order, clerk;
    };
    const std::vector<Payment> payments = {{1, 1, 1}, {2, 1, 9}, {3, 4, 2}, {4, 5, 9}};
    const std::map<int, std::string> clerks = {{1, "Kim"}, {2, "Lee"}};
    Statement& s = document_->statement();
    s.execute(R"(CREATE TABLE "Payments" ("ID" INTEGER PRIMARY KEY, "OrderID" INTEGER, )"
              R"("ClerkID" INTEGER))");
    for (const Payment& p : payments)
        s.execute("INSERT INTO \"Payments\" VALUES (" + std::to_string(p.id) + ", " +
                  std::to_string(p.order) + ", " + std::to_string(p.clerk) + ")");
    s.execute(R"(CREATE TABLE "Clerks" ("ID" INTEGER PRIMARY KEY, "Name" VARCHAR(10)))");
    for (const auto& [id, name] : clerks)
        s.execute("INSERT INTO \"Clerks\" VALUES (" + std::to_string(id) + ", '" + name + "')");
    catalog_.addTable(
        {"Payments", "Payments", {{"ID", "ID"}, {"OrderID", "OrderID"}, {"ClerkID", "ClerkID"}}});
    catalog_.addTable({"Clerks", "Clerks", {{"ID", "ID"}, {"Name", "Name", true}}});

    // (Customers JOIN Orders) <outer> (Payments <inner> Clerks), as Jet stores the joins.
    const auto nested = [](const std::string& name, int outer, int inner) {
        const bool right = outer == 3;
        return query(
            name, {"Customers", "Orders", "Payments", "Clerks"},
            {"Orders.ID & \"/\" & Clerks.Name AS Row", "Payments.ID", "Clerks.ID", "Clerks.*"},
            {part(QueryPartKind::Join, "Customers.ID = Orders.CustomerID", 1, "Customers",
                  "Orders"),
             part(QueryPartKind::Join, "Payments.ClerkID = Clerks.ID", inner, "Payments", "Clerks"),
             right ? part(QueryPartKind::Join, "Payments.OrderID = Orders.ID", 3, "Payments",
                          "Orders")
                   : part(QueryPartKind::Join, "Orders.ID = Payments.OrderID", outer, "Orders",
                          "Payments"),
             part(QueryPartKind::OrderBy, "Orders.ID"),
             part(QueryPartKind::OrderBy, "Payments.ID")});
    };
    const std::vector<SavedQuery> queries = {
        nested("Paid by a clerk", 2, 1),
        nested("Paid at all", 2, 2),
        // A RIGHT join whose right side is the join of two tables.
        nested("Paid the other way round", 3, 1),
        // One table LEFT JOIN a join of two.
        query("Orders paid", {"Orders", "Payments", "Clerks"},
              {"Orders.ID & \"/\" & Clerks.Name AS Row"},
              {part(QueryPartKind::Join, "Payments.ClerkID = Clerks.ID", 1, "Payments", "Clerks"),
               part(QueryPartKind::Join, "Orders.ID = Payments.OrderID", 2, "Orders", "Payments"),
               part(QueryPartKind::OrderBy, "Orders.ID"),
               part(QueryPartKind::OrderBy, "Payments.ID")}),
        query("Read on", {"Paid by a clerk"}, {"[Paid by a clerk].[Payments.ID]"},
              {part(QueryPartKind::Where, "[Paid by a clerk].Name = \"Lee\"")}),
    };
    const std::vector<QueryOutcome> outcomes = carry(queries);
    for (const QueryOutcome& o : outcomes)
        ASSERT_TRUE(o.carried) << o.name << ": " << o.reason << "\n" << o.jetSql;

    // Every order with the payments that match it (those with a clerk only, when `clerkNeeded`).
    const auto expected = [&](bool clerkNeeded) {
        std::vector<std::string> rows;
        for (const Order& o : Orders) {
            std::vector<std::string> paid;
            for (const Payment& p : payments)
                if (p.order == o.id && (clerks.count(p.clerk) || !clerkNeeded))
                    paid.push_back(std::to_string(o.id) + "/" +
                                   (clerks.count(p.clerk) ? clerks.at(p.clerk) : ""));
            if (paid.empty()) paid.push_back(std::to_string(o.id) + "/");
            rows.insert(rows.end(), paid.begin(), paid.end());
        }
        return rows;
    };
    EXPECT_EQ(rows("Paid by a clerk"), expected(true));
    EXPECT_EQ(rows("Paid at all"), expected(false));
    EXPECT_EQ(rows("Paid the other way round"), expected(true));
    EXPECT_EQ(rows("Orders paid"), expected(true));
    EXPECT_EQ(rows("Read on"), std::vector<std::string>{"3"});
    // The columns under the names Jet gives them, Clerks.* among them.
    for (const BaseQuery& q : document_->queries())
        if (q.name == "Paid by a clerk") {
            const std::string select = q.command.substr(0, q.command.find(" ORDER BY"));
            for (const char* column : {"Row", "Payments.ID", "Clerks.ID", "ID", "Name"})
                EXPECT_NO_THROW(document_->statement().columnValues(
                    "SELECT " + sql::quotedIdentifier(column) + " FROM (" + select + ") AS q"))
                    << column << " in " << q.command;
        }
}

// A query's column that shows a field unchanged, under its name or another, or aggregated by a
// Sum, shows in the field's format, in this query and in those reading it; a computed one and a
// count do not.
TEST_P(RealShapesTest, QueryColumnsShowTheirFieldsFormats) {
    catalog_.setDataStyle("Customers", "Price", "N7");
    const std::vector<QueryOutcome> outcomes = carry({
        query("Prices", {"customers"},
              {"Company", "price", "Customers.Price AS Cost", "[Price]*2 AS Twice"}),
        query("Totals", {"Customers"}, {"Sum(Price) AS Total", "Count(Price) AS Many"}),
        query("On prices", {"Prices"}, {"Prices.Cost", "[Prices].[Company]"}),
    });
    for (const QueryOutcome& o : outcomes)
        ASSERT_TRUE(o.carried) << o.name << ": " << o.reason;
    using Styles = std::vector<std::pair<std::string, std::string>>;
    const std::map<std::string, Styles> expected = {
        {"Prices", {{"Price", "N7"}, {"Cost", "N7"}}},
        {"Totals", {{"Total", "N7"}}},
        {"On prices", {{"Cost", "N7"}}},
    };
    for (const BaseQuery& q : document_->queries())
        EXPECT_EQ(q.columnStyles, expected.at(q.name)) << q.name;
    // The columns are named so in the engine's result.
    EXPECT_EQ(rows("Prices").size(), Customers.size());
    for (const BaseQuery& q : document_->queries())
        for (const auto& [column, style] : q.columnStyles)
            EXPECT_NO_THROW(document_->statement().columnValues(
                "SELECT " + sql::quotedIdentifier(column) + " FROM (" + q.command + ") AS q"))
                << column << " in " << q.command;
}

// Firebird keeps names of at most 31 bytes: a table and a field with longer names are
// shortened in the document, and queries naming them in any letter case read them there.
TEST_P(RealShapesTest, LongNamesAreReadUnderTheDocumentsNames) {
    const std::string table = "Quarterly Order Totals by Salesperson";
    const std::string field = "Total Amount Including Freight Charges";
    const size_t limit = GetParam().dialect == SqlDialect::Firebird ? FirebirdNameBytes : 0;
    const std::string documentTable = fittedName(table, limit);
    const std::string documentField = fittedName(field, limit);
    Statement& s = document_->statement();
    s.execute("CREATE TABLE " + sql::quotedIdentifier(documentTable) +
              " (\"Seller\" VARCHAR(20), " + sql::quotedIdentifier(documentField) +
              " DECIMAL(10,2))");
    s.execute("INSERT INTO " + sql::quotedIdentifier(documentTable) + " VALUES ('Ann', 120.00)");
    s.execute("INSERT INTO " + sql::quotedIdentifier(documentTable) + " VALUES ('Bob', 80.00)");
    catalog_.addTable({table, documentTable, {{"Seller", "Seller", true}, {field, documentField}}});
    const std::vector<QueryOutcome> outcomes = carry({
        query("Top sellers", {"quarterly order totals by salesperson"}, {"seller"},
              {part(QueryPartKind::Where, "[total amount including freight charges]>100")}),
        query("On top of them", {"top sellers"}, {"[Top Sellers].Seller"}),
    });
    for (const QueryOutcome& o : outcomes)
        EXPECT_TRUE(o.carried) << o.name << ": " << o.reason;
    EXPECT_EQ(rows("Top sellers"), std::vector<std::string>{"Ann"});
    EXPECT_EQ(rows("On top of them"), std::vector<std::string>{"Ann"});
}

INSTANTIATE_TEST_SUITE_P(
    Engines, RealShapesTest,
    ::testing::Values(Engine{"Hsqldb", [] { return std::unique_ptr<Office>(new HsqldbOffice()); },
                             SqlDialect::Hsqldb},
                      Engine{"Firebird",
                             [] { return std::unique_ptr<Office>(new FirebirdOffice()); },
                             SqlDialect::Firebird}),
    [](const ::testing::TestParamInfo<Engine>& info) { return info.param.name; });

} // namespace
} // namespace varrowmere::test
