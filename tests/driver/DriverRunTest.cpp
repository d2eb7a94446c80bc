// The run sequence of "Start Converting" with real Access files and real documents; the host
// stands in for the main window and, where a person would click, for the preview window.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/ConversionDriver.h"
#include "platform/access/MdbSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

ConversionEngine realEngine() {
    return makeConversionEngine();
}

class DriverRun : public ::testing::Test {
  protected:
    void SetUp() override { host.opts.outputFolder = out.asFolderText(); }

    fs::path output(const std::string& baseName) const { return out.path() / (baseName + ".odb"); }

    // Runs every statement of the list, as Execute SQL in the preview window does.
    void executeAll(StatementRunner& runner) {
        for (int i = 1; i <= state.statements.count(); ++i)
            runner.execute(i);
    }

    ScratchFolder out;
    PreviewSession state;
    ConversionDriver driver{state, realEngine()};
    ScriptedHost host;
};

} // namespace

TEST_F(DriverRun, AnEmptyListIsRefusedAndStartsNoRun) {
    driver.run(host);
    EXPECT_EQ(host.refusals, std::vector<RunRefusal>{RunRefusal::NoFiles});
    EXPECT_EQ(host.runsStarted, 0);
    EXPECT_TRUE(host.runsEnded.empty());
    EXPECT_TRUE(host.faults.empty());
    EXPECT_FALSE(state.running);
}

TEST_F(DriverRun, MissingOutputFolderStopsTheRunUnlessSavingBesideTheSource) {
    REQUIRE_FIXTURES();
    ScratchFolder in;
    const fs::path source = in.path() / "Sales.2021.mdb";
    fs::copy_file(accessFixture("v2016-currency.accdb"), source);
    host.files = {source.string()};
    host.opts.outputFolder = (out.path() / "missing/").string();
    driver.run(host);
    EXPECT_EQ(host.refusals, std::vector<RunRefusal>{RunRefusal::NoFolder});
    EXPECT_EQ(host.runsStarted, 0);

    host = ScriptedHost{};
    host.files = {source.string()};
    host.opts.destination = OutputDestination::BesideSource;
    driver.run(host);
    EXPECT_TRUE(host.refusals.empty());
    EXPECT_EQ(host.runsStarted, 1);
    EXPECT_EQ(host.runsEnded.size(), 1u);
    EXPECT_TRUE(host.faults.empty());
    EXPECT_TRUE(fs::exists(in.path() / "Sales.2021.odb"));
}

TEST_F(DriverRun, FourFilesAreToldInOrderWithTheirTablesAndRows) {
    REQUIRE_FIXTURES();
    const std::vector<std::string> names = {"v2000-types.mdb", "v2003-types.mdb",
                                            "v2007-types.accdb", "v2016-currency.accdb"};
    for (const auto& name : names)
        host.files.push_back(accessFixture(name));
    driver.run(host);

    ASSERT_EQ(host.filesStarted.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(host.filesStarted[static_cast<size_t>(i)],
                  std::make_pair(i, host.files[static_cast<size_t>(i)]));
    EXPECT_EQ(host.outcomes(), std::vector<FileOutcome>(4, FileOutcome::Converted));
    ASSERT_EQ(host.runsEnded.size(), 1u);
    EXPECT_EQ(host.runsEnded[0].filesWritten, 4);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    EXPECT_FALSE(state.running);
    for (const auto& name : names)
        EXPECT_TRUE(fs::exists(output(name.substr(0, name.find('.')))));
    // Each table's end is told with all of its rows.
    EXPECT_EQ(host.tablesStarted.front(), "Table1");
    EXPECT_NE(std::find(host.rowsTold.begin(), host.rowsTold.end(), std::make_pair(2LL, 2LL)),
              host.rowsTold.end());
    // Preview off: the statement list stays empty, the datatype list holds the last file.
    EXPECT_EQ(state.statements.count(), 0);
    ASSERT_EQ(state.datatypes.count(), 2);
    EXPECT_EQ(state.datatypes.row(2).subItems[0], "Money");
}

TEST_F(DriverRun, PasswordProtectedFileIsReportedOnceAndTheOthersConverted) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2000-types.mdb"), accessFixture("v2000-password.mdb"),
                  accessFixture("v2016-currency.accdb")};
    driver.run(host);

    ASSERT_EQ(host.faults.size(), 1u);
    const Fault& report = host.faults[0];
    EXPECT_EQ(report.kind, FaultKind::SourceRefused);
    EXPECT_EQ(report.file, host.files[1]);
    EXPECT_TRUE(report.table.empty());
    EXPECT_NE(report.cause.find("Not a valid password."), std::string::npos);
    EXPECT_NE(report.cause.find("v2000-password.mdb"), std::string::npos);
    EXPECT_EQ(host.outcomes(), (std::vector<FileOutcome>{FileOutcome::Converted,
                                                        FileOutcome::Refused,
                                                        FileOutcome::Converted}));

    // The protected file leaves no document; the others hold their rows.
    EXPECT_FALSE(fs::exists(output("v2000-password")));
    auto currency = OdbDatabase::open(output("v2016-currency").string());
    EXPECT_EQ(currency.query("SELECT COUNT(*) FROM \"Table\"")[0][0], "1");
    auto types = OdbDatabase::open(output("v2000-types").string());
    EXPECT_EQ(types.query("SELECT COUNT(*) FROM \"Table1\"")[0][0], "2");
}

TEST_F(DriverRun, SecondClickDuringTheRunIsIgnored) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2016-currency.accdb"), accessFixture("v2016-bigint.accdb")};
    int clicks = 0;
    host.onStopRequested = [&] {
        if (host.tablesStarted.size() == static_cast<size_t>(clicks) + 1) {
            ++clicks;
            driver.run(host); // a second run while this one is under way
        }
        return false;
    };
    driver.run(host);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(host.runsStarted, 1);
    EXPECT_EQ(host.runsEnded.size(), 1u);
    EXPECT_EQ(host.filesStarted.size(), 2u);
    EXPECT_TRUE(host.faults.empty());
}

TEST_F(DriverRun, PerFilePreviewRunThenClosedEndsTheRun) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2016-currency.accdb"), accessFixture("v2016-bigint.accdb"),
                  accessFixture("v2000-types.mdb")};
    host.opts.preview = PreviewMode::PerFile;
    int shown = 0;
    host.onShowPreview = [&](StatementRunner& runner) {
        PreviewDecision decision = PreviewDecision::Stop;
        if (++shown == 1) {
            executeAll(runner);
            decision = PreviewDecision::RunAll;
        }
        state.statements.clear(); // closing the window discards its list
        return decision;
    };
    driver.run(host);

    EXPECT_EQ(shown, 2);
    EXPECT_EQ(host.runsEnded.size(), 1u);
    EXPECT_TRUE(host.faults.empty());
    auto first = OdbDatabase::open(output("v2016-currency").string());
    EXPECT_EQ(first.query("SELECT \"Money\" FROM \"Table\"").size(), 1u);
    // The file left with "< Back" is not written; the run ends there.
    EXPECT_FALSE(fs::exists(output("v2016-bigint")));
    EXPECT_FALSE(fs::exists(output("v2000-types")));
    EXPECT_EQ(host.outcomes(),
              (std::vector<FileOutcome>{FileOutcome::Converted, FileOutcome::Skipped}));
    // What ran in the preview counts as written.
    EXPECT_EQ(host.runsEnded[0].rowsWritten, 1);
}

TEST_F(DriverRun, PerTablePreviewRunsSkipsAndStops) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2000-types.mdb"), accessFixture("v2016-currency.accdb")};
    host.opts.preview = PreviewMode::PerTable;
    // File 1 has Table1..Table4: run 1, skip 2, run 3, leave 4 with Back. File 2: run.
    std::vector<std::string> seen;
    host.onShowPreview = [&](StatementRunner& runner) {
        seen.push_back(state.datatypes.row(1).table);
        const std::string& table = seen.back();
        PreviewDecision decision = PreviewDecision::SkipTable;
        if (table == "Table1" || table == "Table3" || table == "Table") {
            executeAll(runner);
            decision = PreviewDecision::RunAll;
        }
        if (table == "Table4") decision = PreviewDecision::Stop;
        state.statements.clear();
        return decision;
    };
    driver.run(host);

    EXPECT_EQ(seen, (std::vector<std::string>{"Table1", "Table2", "Table3", "Table4", "Table"}));
    EXPECT_TRUE(host.faults.empty());
    auto first = OdbDatabase::open(output("v2000-types").string());
    EXPECT_EQ(first.tables(), (std::vector<std::string>{"Table1", "Table3"}));
    EXPECT_EQ(first.query("SELECT COUNT(*) FROM \"Table1\"")[0][0], "2");
    auto second = OdbDatabase::open(output("v2016-currency").string());
    EXPECT_EQ(second.tables(), std::vector<std::string>{"Table"});
}

TEST_F(DriverRun, PerTablePreviewLeftWithBackSkipsTheRestOfTheFile) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2000-types.mdb"), accessFixture("v2016-currency.accdb")};
    host.opts.preview = PreviewMode::PerTable;
    int shown = 0;
    host.onShowPreview = [&](StatementRunner& runner) {
        ++shown;
        PreviewDecision decision = PreviewDecision::Stop;
        if (state.datatypes.row(1).table == "Table") {
            executeAll(runner);
            decision = PreviewDecision::RunAll;
        }
        state.statements.clear();
        return decision;
    };
    driver.run(host);
    EXPECT_EQ(shown, 2); // Table1 of the first file, then the second file's table
    EXPECT_TRUE(OdbDatabase::open(output("v2000-types").string()).tables().empty());
    EXPECT_EQ(OdbDatabase::open(output("v2016-currency").string()).tables(),
              std::vector<std::string>{"Table"});
}

TEST_F(DriverRun, ClosingTheWindowStopsTheRunAndKeepsFinishedDocuments) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2016-currency.accdb"), accessFixture("v2000-types.mdb")};
    // The window's host throws Cancelled from any call once the window has closed.
    host.onStopRequested = [&] {
        if (host.filesStarted.size() == 2) throw Cancelled{};
        return false;
    };
    EXPECT_THROW(driver.run(host), Cancelled);
    EXPECT_FALSE(state.running);
    EXPECT_TRUE(host.runsEnded.empty());
    EXPECT_EQ(host.outcomes(),
              (std::vector<FileOutcome>{FileOutcome::Converted, FileOutcome::Stopped}));
    EXPECT_EQ(OdbDatabase::open(output("v2016-currency").string()).tables(),
              std::vector<std::string>{"Table"});
    EXPECT_FALSE(fs::exists(output("v2000-types")));
}

TEST_F(DriverRun, AStopAskedForWithinATableEndsTheRunBeforeTheNextRow) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2016-currency.accdb"), accessFixture("v2000-types.mdb")};
    // Stop once the first row of the second file's first table has been written.
    // Stop once the first row of the second file's first table is under way.
    size_t toldBefore = 0;
    bool inSecond = false;
    host.onStopRequested = [&] {
        if (host.filesStarted.size() < 2 || host.tablesStarted.size() < 2) return false;
        if (!inSecond) {
            inSecond = true;
            toldBefore = host.rowsTold.size();
            return false;
        }
        return host.rowsTold.size() > toldBefore;
    };
    EXPECT_THROW(driver.run(host), Cancelled);
    ASSERT_EQ(host.rowsTold.size(), toldBefore + 1);
    EXPECT_EQ(host.rowsTold.back().first, 0);
    EXPECT_FALSE(state.running);
    EXPECT_TRUE(host.faults.empty());
    EXPECT_EQ(OdbDatabase::open(output("v2016-currency").string()).tables(),
              std::vector<std::string>{"Table"});
}
