// A file with keys, autonumbers, indexes, field rules and relationships (written by our own
// Access writer) converted end to end with the real reader and each real document engine
// (HSQLDB and Firebird), and the written document read back through the engine's own catalog.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

TextRow row(std::initializer_list<std::optional<std::string>> values) {
    return TextRow(values);
}

class DesignConversion : public ::testing::TestWithParam<std::tuple<jet::Format, DocumentEngine>> {
  protected:
    void SetUp() override {
        const jet::DatabasePlan plan = jet::designFixtureDatabases().front();
        source = in.path() / (plan.name + jet::fileExtension(format()));
        jet::writeDatabase(plan, source, format());
        host.files = {source.string()};
        host.opts.outputFolder = out.asFolderText();
        host.opts.engine = engine();
        // The statements these tests check were written for numbers and dates as text, as
        // earlier versions wrote them; the typed columns have tests of their own.
        host.opts.textMapping = true;
    }
    static jet::Format format() { return std::get<0>(GetParam()); }
    static DocumentEngine engine() { return std::get<1>(GetParam()); }
    static bool firebird() { return engine() == DocumentEngine::Firebird; }

    void convert() {
        ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                        test::realOffice});
        driver.run(host);
        summary = driver.lastSummary();
    }

    EngineDocument document(bool writable = false) {
        return EngineDocument::open(engine(), (out.path() / "design.odb").string(), writable);
    }

    ScratchFolder in, out;
    fs::path source;
    PreviewSession state;
    ScriptedHost host;
    SummaryText summary;
};

TEST_P(DesignConversion, KeysIndexesRulesAndRelationshipsArrive) {
    convert();
    // The one rule the stored rows break, a visit of customer 99 who does not exist, is left
    // out and named: no failure.
    EXPECT_TRUE(host.faults.empty());
    EXPECT_EQ(summary.statementsRejected, 0);
    EXPECT_EQ(summary.rowsWritten, 16);
    EXPECT_EQ(summary.readOnlyTables,
              (std::vector<std::string>{"design" + jet::fileExtension(format()) + ": Notes",
                                        "design" + jet::fileExtension(format()) + ": Tags",
                                        "design" + jet::fileExtension(format()) + ": Visits"}));
    // Every default is carried, =Now() as the engine's clock; the relationship the stored rows
    // break is left out and named.
    ASSERT_EQ(summary.notCarried.size(), 1u);
    EXPECT_EQ(summary.notCarried[0],
              "design" + jet::fileExtension(format()) +
                  ": Visits.CustomersVisits: relationship to Customers not carried: the stored "
                  "rows break it (rows that refer to rows not there)");

    EngineDocument db = document();
    EXPECT_EQ(db.primaryKeys(),
              (Rows{row({"Customers", "ID", "1"}), row({"OrderLines", "OrderID", "1"}),
                    row({"OrderLines", "Line", "2"}), row({"Orders", "OrderID", "1"})}));
    // The relationship that is not enforced is not carried; the one the stored rows break was
    // rejected, its rows stay.
    EXPECT_EQ(db.foreignKeys(),
              (Rows{row({"OrderLines", "OrderID", "Orders", "OrderID", "NO ACTION", "NO ACTION"}),
                    row({"Orders", "CustomerID", "Customers", "ID", "CASCADE", "CASCADE"})}));
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM \"Visits\""), Rows{row({"2"})});
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM \"Tags\""), Rows{row({"2"})});

    EXPECT_EQ(db.constraints("Customers"),
              (Rows{row({"Customers_Email", "UNIQUE"}), row({"PK_Customers", "PRIMARY KEY"})}));
    EXPECT_EQ(db.indexes(), (Rows{row({"Customers", "Customers_Country", "true", "Country"}),
                                  row({"Orders", "Orders_CustomerID", "true", "CustomerID"})}));
    // Required fields and literal defaults; =Now() as CURRENT_TIMESTAMP.
    EXPECT_EQ(db.rules(), (Rows{row({"Customers", "ID", "NO", std::nullopt}),
                                row({"Customers", "Name", "NO", std::nullopt}),
                                row({"Customers", "Credit", "YES", "'0'"}),
                                row({"Customers", "Status", "YES", "'new'"}),
                                row({"Customers", "Joined", "YES", "CURRENT_TIMESTAMP"}),
                                row({"Customers", "Active", "YES", "TRUE"}),
                                row({"Customers", "Visits", "YES", "'-1.5'"}),
                                row({"OrderLines", "OrderID", "NO", std::nullopt}),
                                row({"OrderLines", "Line", "NO", std::nullopt}),
                                row({"OrderLines", "Qty", "NO", "'1'"}),
                                row({"Orders", "OrderID", "NO", std::nullopt}),
                                row({"Orders", "CustomerID", "NO", std::nullopt})}));
}

// A unique index the stored rows break (two orders of customer 1) is left out on its own and
// named: every row kept, the table's later design statements still run.
TEST_P(DesignConversion, AUniqueIndexTheRowsBreakIsLeftOutAndCostsNoRow) {
    jet::DatabasePlan plan = jet::designFixtureDatabases().front();
    ASSERT_EQ(plan.tables[1].name, "Orders");
    auto& indexes = plan.tables[1].rules.indexes;
    indexes.insert(indexes.begin() + 1, {"OneOrderEach", {"CustomerID"}, false, true});
    fs::remove(source);
    jet::writeDatabase(plan, source, format());
    convert();
    EXPECT_TRUE(host.faults.empty());
    EXPECT_NE(std::find(summary.notCarried.begin(), summary.notCarried.end(),
                        "design" + jet::fileExtension(format()) +
                            ": Orders.OneOrderEach: unique index not carried: the stored rows "
                            "break it (values that are not unique)"),
              summary.notCarried.end());
    EXPECT_EQ(summary.statementsRejected, 0);
    EXPECT_EQ(summary.rowsWritten, 16);
    EngineDocument db = document();
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM \"Orders\""), Rows{row({"3"})});
    EXPECT_EQ(db.constraints("Orders"),
              (Rows{row({"CustomersOrders", "FOREIGN KEY"}), row({"PK_Orders", "PRIMARY KEY"})}));
    const Rows plain = db.indexes();
    EXPECT_NE(std::find(plain.begin(), plain.end(),
                        row({"Orders", "Orders_CustomerID", "true", "CustomerID"})),
              plain.end());
}

// A primary key the stored rows break (two lines of order 10 under a key of OrderID alone):
// HSQLDB, which holds the key from CREATE TABLE, refuses the second row and the key is taken
// out of the table; Firebird takes every row and then refuses the key. In both every row
// arrives, the key is named among what was not carried and the table among the read-only ones.
TEST_P(DesignConversion, APrimaryKeyTheRowsBreakCostsNoRow) {
    jet::DatabasePlan plan = jet::designFixtureDatabases().front();
    ASSERT_EQ(plan.tables[2].name, "OrderLines");
    plan.tables[2].rules.indexes = {{"PrimaryKey", {"OrderID"}, true, true}};
    fs::remove(source);
    jet::writeDatabase(plan, source, format());
    convert();
    EXPECT_TRUE(host.faults.empty());
    const std::string file = "design" + jet::fileExtension(format());
    EXPECT_NE(std::find(summary.readOnlyTables.begin(), summary.readOnlyTables.end(),
                        file + ": OrderLines"),
              summary.readOnlyTables.end());
    EXPECT_NE(std::find(summary.notCarried.begin(), summary.notCarried.end(),
                        file + ": OrderLines.PrimaryKey: primary key not carried: the stored rows "
                               "break it (values that are not unique)"),
              summary.notCarried.end());
    EngineDocument db = document();
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM \"OrderLines\""), Rows{row({"3"})});
    // Its relationship to the orders holds and is there; no key.
    EXPECT_EQ(db.constraints("OrderLines"), Rows{row({"OrdersOrderLines", "FOREIGN KEY"})});
}

TEST_P(DesignConversion, NullStaysNullAndEmptyTextStaysEmpty) {
    convert();
    EngineDocument db = document();
    EXPECT_EQ(db.query("SELECT \"OrderID\", \"Note\", \"Amount\" FROM \"Orders\" ORDER BY 1"),
              (Rows{row({"10", "first", "1"}), row({"11", "", "0.25"}),
                    row({"12", std::nullopt, std::nullopt})}));
    // Integer and Text fields the default mapping writes as VARCHAR.
    EXPECT_EQ(db.query("SELECT \"ID\", \"Visits\", \"Status\" FROM \"Customers\" ORDER BY 1"),
              (Rows{row({"1", "3", "new"}), row({"2", std::nullopt, ""}),
                    row({"5", "0", std::nullopt}), row({"9", "12", "gold"})}));
}

TEST_P(DesignConversion, AutonumberKeyGivesNewRowsTheNextNumber) {
    convert();
    EngineDocument db = document(true);
    // The largest stored keys are 9 (with gaps) and 12.
    db.execute("INSERT INTO \"Customers\"(\"Name\") VALUES ('Eve')");
    db.execute("INSERT INTO \"Orders\"(\"CustomerID\") VALUES (1)");
    EXPECT_EQ(db.query("SELECT \"ID\" FROM \"Customers\" WHERE \"Name\" = 'Eve'"),
              Rows{row({"10"})});
    EXPECT_EQ(db.query("SELECT MAX(\"OrderID\") FROM \"Orders\""), Rows{row({"13"})});
    // The foreign keys hold: a cascade delete takes the customer's orders along.
    db.execute("DELETE FROM \"Customers\" WHERE \"ID\" = 9");
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM \"Orders\" WHERE \"CustomerID\" = 9"),
              Rows{row({"0"})});
    EXPECT_THROW(db.execute("INSERT INTO \"Orders\"(\"CustomerID\") VALUES (77)"), SqlError);
}

TEST_P(DesignConversion, TablesWithoutKeyGetAnIdentityColumnWhenAsked) {
    host.opts.addKeyColumns = true;
    convert();
    EXPECT_TRUE(summary.readOnlyTables.empty());
    EngineDocument db = document(true);
    // Notes has a field named ID already: the added column is ID1.
    const auto notes = db.columns("Notes");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], std::make_pair(std::string("ID1"), std::string("INTEGER")));
    EXPECT_EQ(db.query("SELECT \"ID1\", \"ID\" FROM \"Notes\" ORDER BY 1"),
              (Rows{row({"1", "a"}), row({"2", "b"})}));
    EXPECT_EQ(db.columns("Visits").at(0).first, "ID");
    const Rows keys = db.primaryKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), row({"Notes", "ID1", "1"})), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), row({"Tags", "ID", "1"})), keys.end());
    // The added column numbers new rows on.
    db.execute("INSERT INTO \"Notes\"(\"ID\") VALUES ('c')");
    EXPECT_EQ(db.query("SELECT \"ID1\" FROM \"Notes\" WHERE \"ID\" = 'c'"), Rows{row({"3"})});
    // Tables with a key of their own get none added.
    EXPECT_EQ(db.columns("Customers").at(0).first, "ID");
    EXPECT_EQ(db.columns("Customers").size(), 9u);
}

TEST_P(DesignConversion, WithoutDesignOnlyFieldsAndRowsArrive) {
    host.opts.carryDesign = false;
    convert();
    EXPECT_TRUE(host.faults.empty());
    EXPECT_EQ(summary.readOnlyTables.size(), 6u);
    EngineDocument db = document();
    EXPECT_TRUE(db.primaryKeys().empty());
    EXPECT_TRUE(db.foreignKeys().empty());
    EXPECT_TRUE(db.indexes().empty());
    EXPECT_TRUE(db.rules().empty());
}

// The default mapping: each field in the column of its Access type.
TEST_P(DesignConversion, AccessTypedColumnsKeepNumbersExact) {
    host.opts.textMapping = false;
    convert();
    EXPECT_TRUE(host.faults.empty()); // the broken relationship is left out, not a failure
    EngineDocument db = document();
    std::vector<std::string> types;
    for (const auto& [name, type] : db.columns("Customers"))
        types.push_back(type);
    // Currency: HSQLDB's DECIMAL(19,4); Firebird's NUMERIC(18,4) holds the same 64-bit range.
    EXPECT_EQ(types, (std::vector<std::string>{"INTEGER", "VARCHAR", "VARCHAR", "VARCHAR",
                                               firebird() ? "NUMERIC" : "DECIMAL", "VARCHAR",
                                               "TIMESTAMP", "BOOLEAN", "SMALLINT"}));
    EXPECT_EQ(db.query("SELECT SUM(\"Credit\") FROM \"Customers\""), Rows{row({"100.7345"})});
    EXPECT_EQ(db.query("SELECT \"Credit\" FROM \"Customers\" ORDER BY \"ID\""),
              (Rows{row({"1.2345"}), row({"-0.5000"}), row({"0.0001"}), row({"99.9999"})}));
    // The default of the Integer field does not fit a whole-number column: left out, reported.
    Rows defaults;
    for (const TextRow& rule : db.rules())
        if (rule[0] == "Customers" && (rule[1] == "Credit" || rule[1] == "Visits"))
            defaults.push_back({rule[1], rule[3]});
    EXPECT_EQ(defaults, (Rows{row({"Credit", "0"})}));
    // (with the relationship the rows break)
    ASSERT_EQ(summary.notCarried.size(), 2u);
    EXPECT_NE(summary.notCarried[0].find("Customers.Visits: default value -1.5 not carried"),
              std::string::npos);
}

TEST_P(DesignConversion, PreviewListsDesignStatementsWhereTheyRun) {
    host.opts.preview = PreviewMode::PerFile;
    std::vector<std::string> statements;
    std::vector<DatatypeRow> datatypes;
    host.onShowPreview = [&](StatementRunner&) {
        for (int i = 1; i <= state.statements.count(); ++i)
            statements.push_back(state.statements.text(i));
        for (int i = 1; i <= state.datatypes.count(); ++i)
            datatypes.push_back(state.datatypes.row(i));
        return PreviewDecision::RunAll;
    };
    convert();
    ASSERT_FALSE(statements.empty());
    // HSQLDB: the key in CREATE TABLE. Firebird: the key columns NOT NULL there, the key first
    // after the rows. Then the identity's next value (Firebird gives one more than the value
    // it restarts with).
    const std::string key = "CONSTRAINT \"PK_Customers\" PRIMARY KEY (\"ID\")";
    EXPECT_EQ(statements[0].rfind(std::string("CREATE TABLE \"Customers\"( \"ID\" BIGINT GENERATED "
                                              "BY DEFAULT AS IDENTITY ") +
                                      (firebird() ? "NOT NULL " : "(START WITH 1) ") + ", \"Name\"",
                                  0),
              0u)
        << statements[0];
    EXPECT_EQ(statements[0].find(", " + key + " )") != std::string::npos, !firebird())
        << statements[0];
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(statements[i].rfind("INSERT INTO \"Customers\"", 0), 0u) << statements[i];
    std::vector<std::string> after;
    if (firebird()) after.push_back("ALTER TABLE \"Customers\" ADD " + key);
    after.push_back(std::string("ALTER TABLE \"Customers\" ALTER COLUMN \"ID\" RESTART WITH ") +
                    (firebird() ? "9" : "10"));
    after.push_back("ALTER TABLE \"Customers\" ALTER COLUMN \"Name\" SET NOT NULL");
    ASSERT_GE(statements.size(), 5 + after.size());
    EXPECT_EQ(std::vector<std::string>(statements.begin() + 5,
                                       statements.begin() + 5 + static_cast<long>(after.size())),
              after);
    // The relationships come last, once every table is filled.
    const std::vector<std::string> last(statements.end() - 3, statements.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "ALTER TABLE \"Orders\" ADD CONSTRAINT \"CustomersOrders\" FOREIGN KEY "
                        "(\"CustomerID\") REFERENCES \"Customers\" (\"ID\") ON DELETE CASCADE "
                        "ON UPDATE CASCADE",
                        "ALTER TABLE \"OrderLines\" ADD CONSTRAINT \"OrdersOrderLines\" FOREIGN "
                        "KEY (\"OrderID\") REFERENCES \"Orders\" (\"OrderID\")",
                        "ALTER TABLE \"Visits\" ADD CONSTRAINT \"CustomersVisits\" FOREIGN KEY "
                        "(\"CustomerID\") REFERENCES \"Customers\" (\"ID\") ON DELETE CASCADE"}));
    ASSERT_GE(datatypes.size(), 2u);
    EXPECT_EQ(datatypes[0].subItems[0], "ID");
    EXPECT_EQ(datatypes[0].marks, "key, autonumber");
    EXPECT_EQ(datatypes[1].marks, "required");
}

TEST_P(DesignConversion, PreviewPerTableShowsTheRelationshipsLast) {
    host.opts.preview = PreviewMode::PerTable;
    std::vector<std::vector<std::string>> previews;
    host.onShowPreview = [&](StatementRunner&) {
        previews.emplace_back();
        for (int i = 1; i <= state.statements.count(); ++i)
            previews.back().push_back(state.statements.text(i));
        return PreviewDecision::RunAll;
    };
    convert();
    // One preview per table, then one for the foreign keys of the file.
    ASSERT_EQ(previews.size(), 7u);
    EXPECT_EQ(previews[0].back(),
              "CREATE INDEX \"Customers_Country\" ON \"Customers\" (\"Country\")");
    ASSERT_EQ(previews[6].size(), 3u);
    for (const std::string& statement : previews[6])
        EXPECT_NE(statement.find("FOREIGN KEY"), std::string::npos) << statement;
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndEngines, DesignConversion,
    ::testing::Combine(::testing::Values(jet::Format::Jet4, jet::Format::Ace12),
                       ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == jet::Format::Jet4 ? "mdb" : "accdb") + "_" +
               engineName(std::get<1>(info.param));
    });

} // namespace
