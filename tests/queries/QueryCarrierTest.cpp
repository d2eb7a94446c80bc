// Saved queries carried into real documents of both engines: the engine checks each translated
// query without running it over the rows; a query it refuses is named with the engine's reason
// and never stored, every stored one runs and returns the rows asked for. With Firebird, tables
// and columns whose names were shortened for the engine are named so in the queries too.

#include "convert/run/QueryCarrier.h"

#include "OfficeTestSupport.h"
#include "convert/values/SqlText.h"
#include "convert/values/Statements.h"
#include "platform/firebird/FirebirdOffice.h"
#include "platform/office/HsqldbOffice.h"

#include <algorithm>
#include <memory>

namespace varrowmere::test {
namespace {

// Builds one query part: the kind is stored as an int in attribute and each optional field stays
// empty unless given.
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

// SELECT <columns> FROM <table> [WHERE <where>]
SavedQuery select(const std::string& name, const std::string& table,
                  const std::vector<std::string>& columns, const std::string& where = {}) {
    // Parts go in the order Type (flag 1), Table (table name in name1), one Column per column,
    // then an optional Where.
    std::vector<QueryPart> parts = {part(QueryPartKind::Type, {}, 1),
                                    part(QueryPartKind::Table, {}, {}, table)};
    for (const std::string& c : columns)
        parts.push_back(part(QueryPartKind::Column, c));
    if (!where.empty()) parts.push_back(part(QueryPartKind::Where, where));
    return makeSavedQuery(name, 0, std::move(parts));
}

// The byte lengths matter on Firebird, where fittedName shortens names to fit FirebirdNameBytes.
const std::string LongTable = "Quarterly Order Totals by Salesperson"; // 37 bytes
const std::string LongField = "Total Amount Including Freight Charges"; // 38 bytes

struct CarrierCase {
    const char* engine;
    std::function<std::unique_ptr<Office>()> office;
    SqlDialect dialect;
};

class QueryCarrierTest : public ScratchFolderTest,
                         public ::testing::WithParamInterface<CarrierCase> {
  protected:
    // Tables "Orders" (3 rows) and the long-named one (2 rows) under their document names.
    std::unique_ptr<BaseDocument> documentWithRows(RenamedNames& names) {
        // The office is kept in office_, not in a local, so it stays alive after this method
        // returns the document.
        office_ = GetParam().office();
        auto document = office_->createDocument(at("queries.odb"));
        // HSQLDB passes a limit of 0 to fittedName; only Firebird passes its name byte limit.
        const size_t limit = GetParam().dialect == SqlDialect::Firebird ? FirebirdNameBytes : 0;
        const std::string table = fittedName(LongTable, limit);
        const std::string field = fittedName(LongField, limit);
        // The pair of names is recorded so the carrier can rewrite references to the long table
        // and column into their document names.
        names.addTable(LongTable, table);
        names.addColumn(LongTable, LongField, field);
        Statement& s = document->statement();
        s.execute(R"(CREATE TABLE "Orders" ("ID" INTEGER PRIMARY KEY, "Customer" VARCHAR(20), )"
                  R"("Amount" DECIMAL(10,2)))");
        s.execute(R"(INSERT INTO "Orders" VALUES (1, 'Alfa', 10.50))");
        s.execute(R"(INSERT INTO "Orders" VALUES (2, 'Bravo', 99.00))");
        s.execute(R"(INSERT INTO "Orders" VALUES (3, 'Alfa', 5.25))");
        s.execute("CREATE TABLE " + sql::quotedIdentifier(table) + " (\"Seller\" VARCHAR(20), " +
                  sql::quotedIdentifier(field) + " DECIMAL(10,2))");
        s.execute("INSERT INTO " + sql::quotedIdentifier(table) + " VALUES ('Ann', 120.00)");
        s.execute("INSERT INTO " + sql::quotedIdentifier(table) + " VALUES ('Bob', 80.00)");
        return document;
    }

  private:
    std::unique_ptr<Office> office_;
};

TEST_P(QueryCarrierTest, QueriesTheEngineRefusesAreNamedAndEveryStoredOneRuns) {
    RenamedNames names;
    auto document = documentWithRows(names);
    const std::vector<SavedQuery> queries = {
        select("Big orders", "Orders", {"Orders.ID", "Orders.Customer"}, "Orders.Amount>10"),
        select("Unknown column", "Orders", {"Orders.ID", "Orders.Discount"}),
        select("Unknown table", "Invoices", {"Invoices.ID"}),
        select("Top sellers", LongTable, {"[" + LongTable + "].Seller"},
               "[" + LongTable + "].[" + LongField + "]>100"),
        select("Sellers unqualified", LongTable, {"Seller", "[" + LongField + "]"}),
    };
    QueryCarrier carrier(GetParam().dialect, {}, names);
    const std::vector<QueryOutcome> outcomes = carrier.carry(queries, *document);

    ASSERT_EQ(outcomes.size(), queries.size());
    // Expected outcome per query, in order: the unknown column and the unknown table are refused.
    const std::vector<bool> carried = {true, false, false, true, true};
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(outcomes[i].name + ": " + outcomes[i].translated);
        EXPECT_EQ(outcomes[i].carried, carried[i]) << outcomes[i].reason;
        if (!carried[i]) {
            EXPECT_EQ(outcomes[i].reason.rfind("the database refuses it: ", 0), 0u)
                << outcomes[i].reason;
        }
    }
    // Only the carried queries are stored, and each returns the rows asked for.
    const std::vector<BaseQuery>& stored = document->queries();
    // Three stored queries, in the order of the carried ones: Big orders, Top sellers, Sellers
    // unqualified.
    ASSERT_EQ(stored.size(), 3u);
    Statement& s = document->statement();
    std::vector<std::string> big = s.columnValues(stored[0].command);
    std::sort(big.begin(), big.end());
    // Amount > 10 keeps 10.50 and 99.00 (IDs 1 and 2) but not 5.25; the IDs are sorted because the
    // query has no ORDER BY.
    EXPECT_EQ(big, (std::vector<std::string>{"1", "2"})) << stored[0].command;
    // Only Ann's 120.00 is above 100, so the renamed column reference must still select correctly.
    EXPECT_EQ(s.columnValues(stored[1].command), std::vector<std::string>{"Ann"})
        << stored[1].command;
    std::vector<std::string> sellers = s.columnValues(stored[2].command);
    std::sort(sellers.begin(), sellers.end());
    EXPECT_EQ(sellers, (std::vector<std::string>{"Ann", "Bob"})) << stored[2].command;
    // The notes name every refused query with its Jet SQL.
    const std::vector<QueryNote> notes = carrier.notes(outcomes);
    // One note for each of the two refused queries; the first is the unknown column one, quoting
    // its Jet SQL.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_FALSE(notes[0].brokenInAccess);
    EXPECT_NE(notes[0].text.find("\"Unknown column\""), std::string::npos) << notes[0].text;
    EXPECT_NE(notes[0].text.find("its Jet SQL: SELECT Orders.ID, Orders.Discount"),
              std::string::npos)
        << notes[0].text;
}

// Runs every test once per engine and names each instance after its engine text.
INSTANTIATE_TEST_SUITE_P(
    Engines, QueryCarrierTest,
    ::testing::Values(CarrierCase{"Hsqldb",
                                  [] { return std::unique_ptr<Office>(new HsqldbOffice()); },
                                  SqlDialect::Hsqldb},
                      CarrierCase{"Firebird",
                                  [] { return std::unique_ptr<Office>(new FirebirdOffice()); },
                                  SqlDialect::Firebird}),
    [](const ::testing::TestParamInfo<CarrierCase>& info) { return info.param.engine; });

} // namespace
} // namespace varrowmere::test
