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

TEST_F(DriverRun, EmptyListOnlySaysNoFilesAdded) {
    driver.run(host);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No files added."});
    EXPECT_TRUE(host.progressValues.empty());
    EXPECT_TRUE(host.busyChanges.empty());
    EXPECT_TRUE(host.reports.empty());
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
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Folder does not exist. Please select another folder."});
    EXPECT_TRUE(host.busyChanges.empty());

    host.messages.clear();
    host.opts.saveToFolder = false;
    host.opts.saveBesideSource = true;
    driver.run(host);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Done."});
    EXPECT_TRUE(host.reports.empty());
    EXPECT_TRUE(fs::exists(in.path() / "Sales.2021.odb"));
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(DriverRun, FourFilesShowTheirShareOfTheRun) {
    REQUIRE_FIXTURES();
    const std::vector<std::string> names = {"v2000-types.mdb", "v2003-types.mdb",
                                            "v2007-types.accdb", "v2016-currency.accdb"};
    for (const auto& name : names)
        host.files.push_back(accessFixture(name));
    driver.run(host);

    EXPECT_EQ(host.progressValues, (std::vector<int>{25, 50, 75, 100, 0}));
    EXPECT_EQ(host.messages, std::vector<std::string>{"Done."});
    EXPECT_TRUE(host.reports.empty()) << host.reports.front().description;
    EXPECT_FALSE(state.running);
    for (const auto& name : names)
        EXPECT_TRUE(fs::exists(output(name.substr(0, name.find('.')))));
    // The progress text is emptied after every file and at the end.
    EXPECT_EQ(std::count(host.progressTexts.begin(), host.progressTexts.end(), ""), 5);
    EXPECT_EQ(host.progressTexts.front(), "Please wait.. Processing file " + host.files[0]);
    EXPECT_NE(
        std::find(host.progressTexts.begin(), host.progressTexts.end(),
                  "Please wait.. Processing row: 2 of 2 in table Table1 in file " + host.files[0]),
        host.progressTexts.end());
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

    ASSERT_EQ(host.reports.size(), 1u);
    const Report& report = host.reports[0];
    EXPECT_EQ(report.line, 176);
    EXPECT_EQ(composeErrorReport(report.description, report.location, report.line),
              report.description +
                  "\r\nin Tovelkin2021/08/31.MainWindow.onStart at line 176\r\r"
                  "Please email screenshot of this message to support@varrowmere.example.org");
    EXPECT_NE(report.description.find("Not a valid password."), std::string::npos);
    EXPECT_NE(report.description.find("v2000-password.mdb"), std::string::npos);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Done."});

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
    host.onProcessEvents = [&] {
        ++clicks;
        driver.run(host);
    };
    driver.run(host);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Done."});
    EXPECT_EQ(host.progressValues, (std::vector<int>{50, 100, 0}));
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(DriverRun, PerFilePreviewRunThenClosedEndsTheRun) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2016-currency.accdb"), accessFixture("v2016-bigint.accdb"),
                  accessFixture("v2000-types.mdb")};
    host.opts.preview = true;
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
    EXPECT_EQ(host.messages, std::vector<std::string>{"Done."});
    EXPECT_TRUE(host.reports.empty());
    auto first = OdbDatabase::open(output("v2016-currency").string());
    EXPECT_EQ(first.query("SELECT \"Money\" FROM \"Table\"").size(), 1u);
    // The file left with "< Back" is not written; the run ends there.
    EXPECT_FALSE(fs::exists(output("v2016-bigint")));
    EXPECT_FALSE(fs::exists(output("v2000-types")));
    EXPECT_EQ(host.progressValues.back(), 0);
}

TEST_F(DriverRun, PerTablePreviewRunsSkipsAndStops) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2000-types.mdb"), accessFixture("v2016-currency.accdb")};
    host.opts.preview = true;
    host.opts.previewPerFile = false;
    host.opts.previewPerTable = true;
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
    EXPECT_TRUE(host.reports.empty());
    auto first = OdbDatabase::open(output("v2000-types").string());
    EXPECT_EQ(first.tables(), (std::vector<std::string>{"Table1", "Table3"}));
    EXPECT_EQ(first.query("SELECT COUNT(*) FROM \"Table1\"")[0][0], "2");
    auto second = OdbDatabase::open(output("v2016-currency").string());
    EXPECT_EQ(second.tables(), std::vector<std::string>{"Table"});
}

TEST_F(DriverRun, PerTablePreviewLeftWithBackSkipsTheRestOfTheFile) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2000-types.mdb"), accessFixture("v2016-currency.accdb")};
    host.opts.preview = true;
    host.opts.previewPerFile = false;
    host.opts.previewPerTable = true;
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
    int turns = 0;
    host.onProcessEvents = [&] {
        if (++turns == 2) throw Cancelled{};
    };
    EXPECT_THROW(driver.run(host), Cancelled);
    EXPECT_FALSE(state.running);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(OdbDatabase::open(output("v2016-currency").string()).tables(),
              std::vector<std::string>{"Table"});
    EXPECT_FALSE(fs::exists(output("v2000-types")));
}

TEST_F(DriverRun, AStopAskedForWithinATableEndsTheRunBeforeTheNextRow) {
    REQUIRE_FIXTURES();
    host.files = {accessFixture("v2016-currency.accdb"), accessFixture("v2000-types.mdb")};
    // Stop once the first row of the second file's first table has been written.
    host.onStopRequested = [&] {
        return !host.progressTexts.empty() &&
               host.progressTexts.back().starts_with("Please wait.. Processing row: 1 of") &&
               host.progressTexts.back().find("v2000-types") != std::string::npos;
    };
    EXPECT_THROW(driver.run(host), Cancelled);
    EXPECT_EQ(host.progressTexts.back().substr(0, 34), "Please wait.. Processing row: 1 of");
    EXPECT_FALSE(state.running);
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(OdbDatabase::open(output("v2016-currency").string()).tables(),
              std::vector<std::string>{"Table"});
}
