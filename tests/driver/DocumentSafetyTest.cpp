// A document is replaced only by a whole new one: every way a file's conversion can end early
// leaves the document of the same name byte for byte as it was, and no temporary file. A run
// never replaces a document it wrote itself, and damaged sources are reported as damaged.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/engine/EngineFactory.h"
#include "support/FileBytes.h"
#include "support/JetPages.h"
#include "support/OdbDatabase.h"
#include "support/SalesPlan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <gtest/gtest.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;
using jet::Cell;
using jet::ColumnType;

namespace {

ConversionEngine realEngine() {
    return makeConversionEngine();
}

class DocumentSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(root.path() / "in");
        fs::create_directory(root.path() / "out");
        fs::create_directory(root.path() / "tmp");
        const char* tmp = std::getenv("TMPDIR");
        previousTmp = tmp ? tmp : "";
        ::setenv("TMPDIR", (root.path() / "tmp").c_str(), 1);
        source = root.path() / "in" / "Sales.mdb";
        jet::writeDatabase(salesPlan(300), source, jet::Format::Jet4);
        goodSource = readAll(source);
        host.opts.outputFolder = (root.path() / "out").string() + "/";
    }
    void TearDown() override {
        if (previousTmp.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", previousTmp.c_str(), 1);
    }

    fs::path out(const std::string& name) const { return root.path() / "out" / name; }

    // Runs the driver over `files`; true when the run was stopped (Cancelled).
    bool runOver(std::vector<std::string> files) {
        host.files = std::move(files);
        try {
            ConversionDriver(state, realEngine()).run(host);
        } catch (const Cancelled&) {
            return true;
        }
        return false;
    }

    ScratchFolder root;
    std::string previousTmp;
    fs::path source;
    std::string goodSource;
    PreviewSession state;
    ScriptedHost host;
};

TEST_F(DocumentSafety, TheOldDocumentSurvivesEveryUnfinishedConversion) {
    ASSERT_FALSE(runOver({source.string()}));
    ASSERT_TRUE(host.faults.empty()) << host.faults.front().cause;
    const std::string oldDocument = readAll(out("Sales.odb"));
    ASSERT_FALSE(oldDocument.empty());

    struct Case {
        std::string name;
        std::function<void()> prepare; // replaces the source, sets the host up
        bool stops;                    // the run ends with Cancelled
        std::string message;           // in the one report; empty for none
    };
    const std::vector<Case> cases = {
        {"password-protected replacement",
         [&] {
             // The password bytes are masked in the header; any change to them sets a password.
             std::string bytes = goodSource;
             bytes[0x42] = static_cast<char>(bytes[0x42] ^ 0x55);
             writeAll(source, bytes);
         },
         false, "password needed"},
        {"not an Access file",
         [&] { writeAll(source, "Name;Amount\nSmith;12\n"); }, false,
         "Unrecognized database format"},
        {"an Access file cut short (its catalog lost)",
         [&] { writeAll(source, goodSource.substr(0, 4 * JetPageSize)); }, false, "damaged"},
        {"stop mid-table",
         [&] {
             // Asked before every row: the fiftieth time is within the first table's rows.
             host.onStopRequested = [&, asked = 0]() mutable {
                 return !host.tablesStarted.empty() && ++asked == 50;
             };
         },
         true, ""},
        {"Stop Converting in the per-file preview after running the statements",
         [&] {
             host.opts.preview = PreviewMode::PerFile;
             host.onShowPreview = [&](StatementRunner& runner) {
                 for (int i = 1; i <= state.statements.count(); ++i)
                     runner.execute(i);
                 return PreviewDecision::Stop;
             };
         },
         true, ""},
        {"Skip File in the per-table preview after running the first table",
         [&] {
             host.opts.preview = PreviewMode::PerTable;
             host.onShowPreview = [&](StatementRunner& runner) {
                 for (int i = 1; i <= state.statements.count(); ++i)
                     runner.execute(i);
                 return PreviewDecision::SkipFile;
             };
         },
         false, ""},
    };
    for (const Case& c : cases) {
        writeAll(source, goodSource);
        host = ScriptedHost{};
        host.opts.outputFolder = (root.path() / "out").string() + "/";
        c.prepare();
        EXPECT_EQ(runOver({source.string()}), c.stops) << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(host.faults.empty()) << c.name << ": " << host.faults.front().cause;
        } else {
            ASSERT_EQ(host.faults.size(), 1u) << c.name;
            EXPECT_NE(host.faults[0].cause.find(c.message), std::string::npos)
                << c.name << ": " << host.faults[0].cause;
        }
        EXPECT_TRUE(readAll(out("Sales.odb")) == oldDocument) << c.name << ": document changed";
        EXPECT_EQ(folderNames(root.path() / "out"), std::vector<std::string>{"Sales.odb"})
            << c.name;
        EXPECT_TRUE(folderNames(root.path() / "tmp").empty()) << c.name;
    }
}

TEST_F(DocumentSafety, ASourceThatCannotBeReadLeavesNoDocument) {
    writeAll(source, "not a database at all");
    const fs::path odbSource = root.path() / "in" / "Other.odb";
    writeAll(odbSource, "PK\x03\x04 a document, named as a source");
    EXPECT_FALSE(runOver({source.string(), odbSource.string()}));
    ASSERT_EQ(host.faults.size(), 2u);
    EXPECT_EQ(host.faults[0].file, source.string());
    EXPECT_EQ(host.faults[1].file, odbSource.string());
    EXPECT_TRUE(folderNames(root.path() / "out").empty());
    // A document named as a source beside itself is refused before anything is written.
    host = ScriptedHost{};
    host.opts.destination = OutputDestination::BesideSource;
    const std::string before = readAll(odbSource);
    EXPECT_FALSE(runOver({odbSource.string()}));
    EXPECT_EQ(host.faults.size(), 1u);
    EXPECT_EQ(readAll(odbSource), before);
}

TEST_F(DocumentSafety, ASecondSourceOfTheSameNameGetsANumberedDocument) {
    // Same stem in two folders, and the same stem with another extension.
    fs::create_directory(root.path() / "in" / "y");
    const fs::path second = root.path() / "in" / "y" / "Sales.accdb";
    jet::writeDatabase(salesPlan(300, "Second"), second, jet::Format::Ace12);
    const fs::path third = root.path() / "in" / "Sales.accdb";
    jet::writeDatabase(salesPlan(300, "Third"), third, jet::Format::Ace12);
    EXPECT_FALSE(runOver({source.string(), second.string(), third.string()}));
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    EXPECT_EQ(folderNames(root.path() / "out"),
              (std::vector<std::string>{"Sales (2).odb", "Sales (3).odb", "Sales.odb"}));
    EXPECT_EQ(OdbDatabase::open(out("Sales.odb").string()).tables(),
              (std::vector<std::string>{"Big", "Small"}));
    EXPECT_EQ(OdbDatabase::open(out("Sales (2).odb").string()).tables(),
              (std::vector<std::string>{"Big", "Second"}));
    EXPECT_EQ(OdbDatabase::open(out("Sales (3).odb").string()).tables(),
              (std::vector<std::string>{"Big", "Third"}));
    // Each renaming is told once, naming the source and the document it got.
    ASSERT_EQ(host.notes.size(), 2u);
    EXPECT_NE(host.notes[0].find(second.string()), std::string::npos) << host.notes[0];
    EXPECT_NE(host.notes[0].find("Sales (2).odb"), std::string::npos) << host.notes[0];
    EXPECT_NE(host.notes[1].find("Sales (3).odb"), std::string::npos) << host.notes[1];
}

TEST_F(DocumentSafety, ADamagedTableIsReportedAndTheOthersAreCarried) {
    // Zero the data pages of Small (the user table with fewer pages): Big is still whole.
    std::string bytes = goodSource;
    std::map<uint32_t, std::vector<size_t>> owned = dataPagesByOwner(bytes);
    owned.erase(CatalogDefinitionPage);
    ASSERT_EQ(owned.size(), 2u);
    ASSERT_NE(zeroSmallestTable(bytes), 0u);
    writeAll(source, bytes);
    ConversionDriver driver(state, realEngine());
    host.files = {source.string()};
    driver.run(host);
    ASSERT_EQ(host.faults.size(), 1u);
    EXPECT_EQ(host.faults[0].file, source.string());
    EXPECT_EQ(host.faults[0].table, "Small");
    // Our writer keeps the map of Small's pages on Small's data page, so the map is lost too.
    EXPECT_NE(host.faults[0].cause.find("its definition is damaged"), std::string::npos)
        << host.faults[0].cause;
    const ConversionSummary& summary = driver.lastSummary();
    EXPECT_EQ(summary.filesDamaged, 1);
    EXPECT_EQ(summary.tablesDamaged, 1);
    EXPECT_EQ(summary.filesWritten, 0);
    EXPECT_EQ(summary.rowsWritten, 300);
    auto document = OdbDatabase::open(out("Sales.odb").string());
    EXPECT_EQ(document.query("SELECT COUNT(*) FROM \"Big\"")[0][0], "300");
}

} // namespace

// Values no statement can carry (not a number) go as Null: the first hundred of a table are
// named one by one with their row, the rest counted in one note at the table's end. Every row
// arrives, and none of this is an error.
TEST_F(DocumentSafety, NullsForValuesTheEngineCannotHoldAreNamedUpToAHundredPerTableThenCounted) {
    jet::DatabasePlan plan = salesPlan(300);
    jet::TablePlan odd;
    odd.name = "Odd";
    odd.columns = {{"ID", ColumnType::Long}, {"Ratio", ColumnType::Double}};
    odd.rowCount = 150;
    odd.row = [](std::uint64_t i) {
        return std::vector<Cell>{Cell::integer(static_cast<int64_t>(i)),
                                 Cell::real(std::numeric_limits<double>::quiet_NaN())};
    };
    plan.tables.push_back(odd);
    fs::remove(source);
    jet::writeDatabase(plan, source, jet::Format::Jet4);
    ConversionDriver driver(state, realEngine());
    host.files = {source.string()};
    driver.run(host);

    EXPECT_TRUE(host.faults.empty());
    ASSERT_EQ(host.notes.size(), 101u);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_NE(host.notes[i].find("table \"Odd\", row " + std::to_string(i + 1) +
                                     ", field \"Ratio\": the value is not a number (NaN)"),
                  std::string::npos)
            << host.notes[i];
    EXPECT_NE(host.notes[100].find(
                  "table \"Odd\": 50 more values the database cannot hold were written as Null"),
              std::string::npos)
        << host.notes[100];
    const ConversionSummary& summary = driver.lastSummary();
    EXPECT_EQ(summary.statementsRejected, 0);
    EXPECT_EQ(summary.errorsReported, 0);
    EXPECT_EQ(summary.rowsWritten, 454);
    auto document = OdbDatabase::open(out("Sales.odb").string());
    EXPECT_EQ(document.query("SELECT COUNT(*), COUNT(\"Ratio\") FROM \"Odd\"")[0],
              (TextRow{"150", "0"}));
    EXPECT_EQ(document.query("SELECT COUNT(*) FROM \"Big\"")[0][0], "300");
}
