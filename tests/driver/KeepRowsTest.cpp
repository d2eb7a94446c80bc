// Rows that break their table's rules, values no engine can hold, names Firebird's metadata
// cannot hold: converted by the whole run into each real engine's document (HSQLDB, Firebird),
// every row arrives. A broken rule is left out and named among what was not carried (the table
// read-only in Base when it was its key); a value the engine cannot hold arrives as Null with a
// note naming row and field. None of this is an error of the run.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"
#include "support/FirebirdOdb.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

using T = jet::ColumnType;
using jet::Cell;

TextRow row(std::initializer_list<std::optional<std::string>> values) {
    return TextRow(values);
}

Cell num(std::int64_t v) {
    return Cell::integer(v);
}

class KeepRows : public ::testing::TestWithParam<DocumentEngine> {
  protected:
    static DocumentEngine engine() { return GetParam(); }

    void convert(const jet::DatabasePlan& plan) {
        source = in.path() / (plan.name + ".accdb");
        jet::writeDatabase(plan, source, jet::Format::Ace12);
        host.files = {source.string()};
        host.opts.outputFolder = out.asFolderText();
        host.opts.engine = engine();
        ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                        test::realOffice});
        driver.run(host);
        summary = driver.lastSummary();
        for (const Fault& r : host.faults)
            ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;
    }
    EngineDocument document(const std::string& name) {
        return EngineDocument::open(engine(), (out.path() / (name + ".odb")).string());
    }
    bool noted(const std::vector<std::string>& list, const std::string& part) const {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& n) { return n.find(part) != std::string::npos; });
    }

    ScratchFolder in, out;
    fs::path source;
    PreviewSession state;
    ScriptedHost host;
    SummaryText summary;
};

// One table per rule the rows break; `Parents` keeps its key and is the parent of `Orphans`.
// The autonumber key of `Numbers` breaks in the middle of its second batch of rows.
jet::DatabasePlan rulesBrokenByRows() {
    constexpr std::uint64_t numbers = 2500;
    jet::TablePlan duplicateKey{"Numbers",
                                {{"ID", T::Long, 0, 18, 0, true}, {"Value", T::Long}},
                                numbers,
                                [](std::uint64_t i) {
                                    const std::int64_t id = i == 1500 ? 1500 : std::int64_t(i) + 1;
                                    return std::vector<Cell>{num(id), num(std::int64_t(i))};
                                },
                                false,
                                {}};
    duplicateKey.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};

    jet::TablePlan nullKey = jet::listedTable(
        "Codes", {{"Code", T::Text, 10}, {"Label", T::Text, 20}},
        {{Cell::text("A"), Cell::text("first")}, {Cell(), Cell::text("no code")},
         {Cell::text("B"), Cell::text("last")}});
    nullKey.rules.indexes = {{"PrimaryKey", {"Code"}, true, true}};

    jet::TablePlan parents = jet::listedTable(
        "Parents", {{"ID", T::Long}, {"Email", T::Text, 40}, {"Name", T::Text, 20}},
        {{num(1), Cell::text("a@example.org"), Cell::text("Ada")},
         {num(2), Cell::text("a@example.org"), Cell()},
         {num(3), Cell(), Cell::text("Cy")}});
    parents.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}, {"Email", {"Email"}, false, true}};
    parents.rules.fields = {{"Name", true, ""}};

    jet::TablePlan orphans = jet::listedTable("Orphans", {{"ParentID", T::Long}},
                                              {{num(1)}, {num(7)}, {num(3)}});

    jet::DatabasePlan plan{"rules", jet::Format::Ace12, {duplicateKey, nullKey, parents, orphans},
                           {},      {},                 {}};
    plan.relationships = {
        {"ParentsOrphans", "Orphans", {"ParentID"}, "Parents", {"ID"}, true, false, false}};
    return plan;
}

} // namespace

TEST_P(KeepRows, RowsThatBreakARuleAllArriveAndTheRuleIsNamed) {
    convert(rulesBrokenByRows());
    EXPECT_EQ(summary.errorsReported, 0);
    EXPECT_EQ(summary.statementsRejected, 0);
    EXPECT_EQ(summary.filesWritten, 1);
    EXPECT_EQ(summary.rowsWritten, 2500 + 3 + 3 + 3);

    // Each broken rule, named once; nothing else is left out.
    struct Broken {
        const char* rule;
        const char* why;
    };
    for (const Broken& b : {
             Broken{"Numbers.PrimaryKey: primary key", "values that are not unique"},
             Broken{"Codes.PrimaryKey: primary key", "Null values"},
             Broken{"Parents.Email: unique index", "values that are not unique"},
             Broken{"Parents.Name: required field", "Null values"},
             Broken{"Orphans.ParentsOrphans: relationship to Parents",
                    "rows that refer to rows not there"},
         })
        EXPECT_TRUE(noted(summary.notCarried, std::string("rules.accdb: ") + b.rule +
                                                  " not carried: the stored rows break it (" +
                                                  b.why + ")"))
            << b.rule;
    EXPECT_EQ(std::count_if(summary.notCarried.begin(), summary.notCarried.end(),
                            [](const std::string& n) {
                                return n.find("the stored rows break it") != std::string::npos;
                            }),
              5);
    EXPECT_EQ(summary.readOnlyTables,
              (std::vector<std::string>{"rules.accdb: Codes", "rules.accdb: Numbers",
                                        "rules.accdb: Orphans"}));


    EngineDocument db = document("rules");
    // Every row, the duplicate key value twice, in rows that keep their values.
    EXPECT_EQ(db.query("SELECT COUNT(*), COUNT(DISTINCT \"ID\"), SUM(\"Value\") FROM \"Numbers\""),
              Rows{row({"2500", "2499", "3123750"})});
    EXPECT_EQ(db.query("SELECT \"ID\", \"Value\" FROM \"Numbers\" WHERE \"ID\" = 1500 "
                       "ORDER BY \"Value\""),
              (Rows{row({"1500", "1499"}), row({"1500", "1500"})}));
    EXPECT_EQ(db.query("SELECT \"Code\", \"Label\" FROM \"Codes\" ORDER BY \"Label\""),
              (Rows{row({"A", "first"}), row({"B", "last"}), row({std::nullopt, "no code"})}));
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM \"Parents\""), Rows{row({"3"})});
    EXPECT_EQ(db.query("SELECT \"ParentID\" FROM \"Orphans\" ORDER BY 1"),
              (Rows{row({"1"}), row({"3"}), row({"7"})}));
    // The rules that hold are there.
    EXPECT_EQ(db.primaryKeys(), Rows{row({"Parents", "ID", "1"})});
    EXPECT_TRUE(db.foreignKeys().empty());
}

// Doubles that are not a number or infinite, and dates outside the years the engines hold,
// arrive as Null, each named with its row and field; the rows and their other values arrive.
TEST_P(KeepRows, ValuesTheEngineCannotHoldBecomeNullWithANote) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    jet::DatabasePlan plan{"values",
                           jet::Format::Ace12,
                           {jet::listedTable("Measures",
                                             {{"ID", T::Long},
                                              {"Reading", T::Double},
                                              {"Ratio", T::Single},
                                              {"Taken", T::DateTimeExtended}},
                                             {{num(1), Cell::real(nan), Cell::real(1.5),
                                               Cell::extendedDateTime(1, 1, 1)},
                                              {num(2), Cell::real(2.25), Cell::real(-inf),
                                               Cell::extendedDateTime(1582, 10, 10)},
                                              {num(3), Cell::real(inf), Cell(), Cell()}})},
                           {},
                           {},
                           {}};
    // Typed columns (the default): numbers as DOUBLE and REAL columns
    convert(plan);
    EXPECT_EQ(summary.rowsWritten, 3);
    EXPECT_EQ(summary.errorsReported, 0);
    const bool hsqldb = engine() == DocumentEngine::Hsqldb;
    for (const char* note : {"table \"Measures\", row 1, field \"Reading\": the value is not a "
                             "number (NaN), which the database cannot hold; written as Null",
                             "table \"Measures\", row 2, field \"Ratio\": the value is infinite",
                             "table \"Measures\", row 3, field \"Reading\": the value is infinite"})
        EXPECT_TRUE(noted(host.notes, note)) << note;
    // A day HSQLDB's calendar lacks; Firebird's has it.
    EXPECT_EQ(noted(host.notes, "table \"Measures\", row 2, field \"Taken\": the date 1582-10-10 "
                                "cannot be held by the database"),
              hsqldb);
    EXPECT_EQ(host.notes.size(), hsqldb ? 4u : 3u);
    EngineDocument db = document("values");
    const Rows rows = db.query("SELECT \"ID\", \"Reading\", \"Taken\" FROM \"Measures\" ORDER BY 1");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], std::nullopt);
    EXPECT_EQ(rows[1][1].value_or("").substr(0, 4), "2.25");
    EXPECT_EQ(rows[1][2], hsqldb ? std::nullopt : std::optional<std::string>("1582-10-10 00:00:00"));
    EXPECT_EQ(rows[2][1], std::nullopt);
    // Year 1 is held by both.
    EXPECT_EQ(rows[0][2].value_or("").substr(0, 10), "0001-01-01");
}

// Table and field names with characters beyond U+FFFF: read whole from the file (libmdb alone
// reads "??" for each), kept whole by HSQLDB, and in a Firebird document with U+FFFD for each
// such character, names that end up alike told apart, and a note.
TEST_P(KeepRows, NamesBeyondTheBasicPlaneArrive) {
    const std::string table = "Notes \xF0\x9F\x93\x9D";          // "Notes 📝"
    const std::string field = "Grade \xF0\x9D\x9B\xBC";          // "Grade 𝛼"
    const std::string other = "Grade \xF0\x9D\x9B\xBD";          // "Grade 𝛽"
    jet::DatabasePlan plan{"names",
                           jet::Format::Ace12,
                           {jet::listedTable(table,
                                             {{"ID", T::Long}, {field, T::Long}, {other, T::Long}},
                                             {{num(1), num(10), num(20)}})},
                           {},
                           {},
                           {}};
    convert(plan);
    EXPECT_EQ(summary.tables, 1);
    EXPECT_EQ(summary.rowsWritten, 1);
    EngineDocument db = document("names");
    const bool firebird = engine() == DocumentEngine::Firebird;
    const std::string replaced = "Notes \xEF\xBF\xBD";
    const std::string tableInDocument = firebird ? replaced : table;
    const auto columns = db.columns(tableInDocument);
    ASSERT_EQ(columns.size(), 3u);
    if (firebird) {
        EXPECT_EQ(columns[1].first, "Grade \xEF\xBF\xBD");
        EXPECT_EQ(columns[2].first, "Grade \xEF\xBF\xBD_2");
        EXPECT_TRUE(noted(host.notes, "Table " + table + " is named " + replaced +
                                          " in the document (Firebird's names hold no "
                                          "character beyond U+FFFF"));
    } else {
        EXPECT_EQ(columns[1].first, field);
        EXPECT_EQ(columns[2].first, other);
        EXPECT_TRUE(host.notes.empty());
    }
    EXPECT_EQ(db.query("SELECT * FROM \"" + tableInDocument + "\""),
              Rows{row({"1", "10", "20"})});
}

// Date/Time Extended values hold 100 ns. HSQLDB keeps every digit; a Firebird timestamp holds
// 100 microseconds: there each value keeps that much, the rest of its fraction cut, and one
// note names the field and how many values were cut. Every row arrives in both.
TEST_P(KeepRows, ExtendedDatesKeepWhatTheEngineHolds) {
    jet::DatabasePlan plan;
    for (jet::DatabasePlan& kind : jet::fieldKindDatabases())
        if (kind.name == "extended-dates") plan = kind;
    ASSERT_EQ(plan.tables.size(), 1u);
    convert(plan);
    EXPECT_EQ(summary.rowsWritten, 6);
    const std::string cutNote = "table \"Moments\", field \"Moment\": 3 values have a fraction of "
                                "a second finer than the 100 microseconds a Firebird timestamp "
                                "holds; the rest of the fraction is cut";
    if (engine() == DocumentEngine::Hsqldb) {
        EXPECT_FALSE(noted(host.notes, "fraction of a second"));
        EXPECT_EQ(document("extended-dates")
                      .query("SELECT \"Moment\" FROM \"Moments\" WHERE \"ID\" = 2"),
                  Rows{row({"9999-12-31 23:59:59.999999900"})});
        return;
    }
    EXPECT_EQ(host.notes, std::vector<std::string>{source.string() + ": " + cutNote});
    FirebirdOdb odb = FirebirdOdb::open((out.path() / "extended-dates.odb").string());
    const std::vector<Row> rows =
        odb.query("SELECT \"Moment\" FROM \"Moments\" ORDER BY \"ID\"");
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::optional<DateTime>> expected = {
        DateTime{1, 1, 1},
        DateTime{9999, 12, 31, 23, 59, 59, 999, 9000},
        DateTime{2024, 2, 29, 13, 45, 30, 123, 4000},
        DateTime{1899, 12, 29, 6, 0, 0, 0, 0},
        std::nullopt,
        DateTime{1582, 10, 10, 12, 0, 0}};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (expected[i])
            EXPECT_EQ(rows[i][0].date, *expected[i]) << i;
        else
            EXPECT_TRUE(rows[i][0].isNull()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, KeepRows,
                         ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const auto& info) { return std::string(engineName(info.param)); });
