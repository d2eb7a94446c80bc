// The run sequence of "Start Converting" with real Access files and real documents; the host
// stands in for the main window and, where a person would click, for the preview window.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"
#include "support/ShopDatabase.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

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
    // The types files hold a GUID autonumber, kept as values but not as an autonumber: their
    // documents hold less design than the files, and say so.
    EXPECT_EQ(host.outcomes(),
              (std::vector<FileOutcome>{FileOutcome::ConvertedWithNotes,
                                        FileOutcome::ConvertedWithNotes,
                                        FileOutcome::ConvertedWithNotes, FileOutcome::Converted}));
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
    EXPECT_NE(report.cause.find("password needed"), std::string::npos);
    EXPECT_NE(report.cause.find("v2000-password.mdb"), std::string::npos);
    // The host was asked once, and gave none.
    EXPECT_EQ(host.passwordQuestions,
              (std::vector<std::pair<std::string, bool>>{{host.files[1], false}}));
    EXPECT_EQ(host.outcomes(), (std::vector<FileOutcome>{FileOutcome::ConvertedWithNotes,
                                                        FileOutcome::Refused,
                                                        FileOutcome::Converted}));

    // The protected file leaves no document; the others hold their rows.
    EXPECT_FALSE(fs::exists(output("v2000-password")));
    auto currency = OdbDatabase::open(output("v2016-currency").string());
    EXPECT_EQ(currency.query("SELECT COUNT(*) FROM \"Table\"")[0][0], "1");
    auto types = OdbDatabase::open(output("v2000-types").string());
    EXPECT_EQ(types.query("SELECT COUNT(*) FROM \"Table1\"")[0][0], "2");
}

// The host is asked for passwords while those it gave are wrong, until one opens the file or it
// gives none; passwords are never part of what is reported.
TEST_F(DriverRun, PasswordsAreAskedForUntilOneOpensTheFileOrNoneIsGiven) {
    REQUIRE_FIXTURES();
    const std::string file = accessFixture("v2003-password.mdb");
    struct Case {
        std::vector<std::vector<std::string>> answers;
        FileOutcome outcome;
        std::vector<bool> wrongWhenAsked; // what each question said of the passwords before
        const char* says;                 // in the fault; none when converted
    };
    const Case cases[] = {
        {{{"Password"}, {"secret", "password"}},
         FileOutcome::Converted,
         {false, true},
         nullptr},
        {{{"Password"}, {"passw0rd"}}, FileOutcome::Refused, {false, true, true}, "wrong password"},
        {{}, FileOutcome::Refused, {false}, "password needed"},
    };
    for (const Case& c : cases) {
        ScriptedHost asked;
        asked.opts = host.opts;
        asked.files = {file};
        asked.passwordAnswers = c.answers;
        driver.run(asked);
        SCOPED_TRACE(c.says ? c.says : "converted");
        EXPECT_EQ(asked.outcomes(), std::vector<FileOutcome>{c.outcome});
        std::vector<bool> wrong;
        for (const auto& [path, wasWrong] : asked.passwordQuestions) {
            EXPECT_EQ(path, file);
            wrong.push_back(wasWrong);
        }
        EXPECT_EQ(wrong, c.wrongWhenAsked);
        if (!c.says) {
            EXPECT_TRUE(asked.faults.empty());
            continue;
        }
        ASSERT_EQ(asked.faults.size(), 1u);
        EXPECT_EQ(asked.faults[0].kind, FaultKind::SourceRefused);
        EXPECT_NE(asked.faults[0].cause.find(c.says), std::string::npos) << asked.faults[0].cause;
        for (const auto& answer : c.answers)
            for (const auto& password : answer)
                EXPECT_EQ(asked.faults[0].cause.find(password), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(output("v2003-password")));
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

namespace {

// How a scripted preview is left for one showing: its statements run up to `runThrough`
// (0: none, -1: all), then `decision`.
struct Exit {
    int runThrough;
    PreviewDecision decision;
};
constexpr Exit RunAll{-1, PreviewDecision::RunAll};

struct ExitCase {
    const char* name;
    PreviewMode mode;
    // By the subject of the showing: "Shop.mdb/Orders", "Shop.mdb" (a file's preview, or the
    // relationships of a file in per-table mode), "People.mdb/People"...; unlisted: RunAll.
    std::map<std::string, Exit> exits;
    bool stops;                            // the run ends with Cancelled
    std::vector<FileOutcome> outcomes;     // of the files that ended
    std::vector<std::string> shopTables;   // in Shop.odb; empty: no document
    bool peopleWritten;
    std::vector<std::string> noteParts;    // each in one of the file's notes
};

} // namespace

// Every way of leaving the preview, in both modes and both engines, over a file of two related
// tables with a saved query and a second file: what each writes, how the files end, what is
// noted. A table skipped after part of it ran leaves nothing of it in the document, and what
// needs it (the relationship, the query) is noted as not carried.
TEST_F(DriverRun, EachWayOfLeavingThePreviewHasOneMeaning) {
    ScratchFolder in;
    const fs::path shop = in.path() / "Shop.mdb", people = in.path() / "People.mdb";
    jet::writeDatabase(shopDatabase(), shop, jet::Format::Jet4);
    jet::writeDatabase(jet::benchmarkDatabase(3), people, jet::Format::Jet4);
    using D = PreviewDecision;
    const ExitCase cases[] = {
        {"per table, all run", PreviewMode::PerTable, {}, false,
         {FileOutcome::Converted, FileOutcome::Converted}, {"Customers", "Orders"}, true, {}},
        {"per table, Orders skipped after its first row ran", PreviewMode::PerTable,
         {{"Shop.mdb/Orders", {2, D::SkipTable}}}, false,
         {FileOutcome::ConvertedWithNotes, FileOutcome::Converted}, {"Customers"}, true,
         {"table \"Orders\": skipped in the SQL Preview",
          "CustomersOrders: relationship not carried: table Orders was skipped",
          "Order Items"}},
        {"per table, Customers skipped before anything ran", PreviewMode::PerTable,
         {{"Shop.mdb/Customers", {0, D::SkipTable}}}, false,
         {FileOutcome::ConvertedWithNotes, FileOutcome::Converted}, {"Orders"}, true,
         {"table \"Customers\": skipped in the SQL Preview",
          "CustomersOrders: relationship not carried: table Customers was skipped"}},
        {"per table, file skipped at its second table", PreviewMode::PerTable,
         {{"Shop.mdb/Orders", {2, D::SkipFile}}}, false,
         {FileOutcome::Skipped, FileOutcome::Converted}, {}, true, {}},
        {"per table, file skipped at its relationships", PreviewMode::PerTable,
         {{"Shop.mdb", {-1, D::SkipFile}}}, false,
         {FileOutcome::Skipped, FileOutcome::Converted}, {}, true, {}},
        {"per table, stopped at the second table", PreviewMode::PerTable,
         {{"Shop.mdb/Orders", {2, D::Stop}}}, true, {FileOutcome::Stopped}, {}, false, {}},
        {"per file, all run", PreviewMode::PerFile, {}, false,
         {FileOutcome::Converted, FileOutcome::Converted}, {"Customers", "Orders"}, true, {}},
        {"per file, skipped", PreviewMode::PerFile, {{"Shop.mdb", {-1, D::SkipFile}}}, false,
         {FileOutcome::Skipped, FileOutcome::Converted}, {}, true, {}},
        // Skip Table is not offered where no table is shown alone: the file is skipped whole.
        {"per file, Skip Table", PreviewMode::PerFile, {{"Shop.mdb", {3, D::SkipTable}}}, false,
         {FileOutcome::Skipped, FileOutcome::Converted}, {}, true, {}},
        {"per file, stopped", PreviewMode::PerFile, {{"Shop.mdb", {-1, D::Stop}}}, true,
         {FileOutcome::Stopped}, {}, false, {}},
    };
    for (const DocumentEngine engine : {DocumentEngine::Hsqldb, DocumentEngine::Firebird}) {
        for (const ExitCase& c : cases) {
            SCOPED_TRACE(std::string(engineName(engine)) + ": " + c.name);
            fs::remove(output("Shop"));
            fs::remove(output("People"));
            host = ScriptedHost{};
            host.opts.outputFolder = out.asFolderText();
            host.opts.engine = engine;
            host.opts.preview = c.mode;
            host.files = {shop.string(), people.string()};
            std::vector<std::string> subjects;
            host.onShowPreview = [&](StatementRunner& runner) {
                std::string subject = fs::path(state.file).filename().string();
                if (!state.table.empty()) subject += "/" + state.table;
                subjects.push_back(subject);
                const auto found = c.exits.find(subject);
                const Exit exit = found == c.exits.end() ? RunAll : found->second;
                const int last = exit.runThrough < 0 ? state.statements.count() : exit.runThrough;
                for (int i = 1; i <= last; ++i)
                    runner.execute(i);
                state.statements.clear(); // the window discards its list
                return exit.decision;
            };
            bool stopped = false;
            try {
                driver.run(host);
            } catch (const Cancelled&) {
                stopped = true;
            }

            EXPECT_EQ(stopped, c.stops);
            EXPECT_EQ(host.runsEnded.size(), c.stops ? 0u : 1u);
            EXPECT_EQ(host.outcomes(), c.outcomes);
            for (const Fault& f : host.faults)
                ADD_FAILURE() << faultKindName(f.kind) << ": " << f.cause;
            if (c.mode == PreviewMode::PerTable && !c.stops)
                EXPECT_EQ(subjects.front(), "Shop.mdb/Customers");
            ASSERT_EQ(fs::exists(output("Shop")), !c.shopTables.empty());
            if (!c.shopTables.empty()) {
                EngineDocument document = EngineDocument::open(engine, output("Shop").string());
                std::vector<std::string> tables;
                for (const std::string& t : {"Customers", "Orders"})
                    if (!document.columns(t).empty()) tables.push_back(t);
                EXPECT_EQ(tables, c.shopTables);
                // A relationship is there exactly when both tables are.
                EXPECT_EQ(document.foreignKeys().size(), tables.size() == 2 ? 1u : 0u);
                for (const std::string& t : tables)
                    EXPECT_EQ(document.query("SELECT COUNT(*) FROM \"" + t + "\"")[0][0],
                              t == "Orders" ? "3" : "2");
            }
            EXPECT_EQ(fs::exists(output("People")), c.peopleWritten);
            for (const std::string& part : c.noteParts) {
                const bool found = std::any_of(host.allNotes.begin(), host.allNotes.end(),
                                               [&](const Note& n) {
                                                   return n.file == shop.string() &&
                                                          n.detail.find(part) != std::string::npos;
                                               });
                EXPECT_TRUE(found) << "no note says: " << part;
            }
            if (c.noteParts.empty())
                for (const Note& n : host.allNotes)
                    EXPECT_NE(n.kind, NoteKind::TableSkipped) << n.detail;
            // The totals count only what the documents hold.
            if (!c.stops) {
                const int shopTables = static_cast<int>(c.shopTables.size());
                EXPECT_EQ(host.runsEnded[0].tables, shopTables + 1);
                long long shopRows = 0;
                for (const std::string& t : c.shopTables)
                    shopRows += t == "Orders" ? 3 : 2;
                EXPECT_EQ(host.runsEnded[0].rowsWritten, shopRows + 3);
            }
        }
    }
}

// A file skipped in its preview has no document: nothing is said of its tables, such as one
// without a primary key opening read-only.
TEST_F(DriverRun, AFileSkippedInThePreviewLeavesNoNotesOfItsTables) {
    ScratchFolder in;
    const fs::path loose = in.path() / "Loose.mdb";
    const jet::DatabasePlan plan{
        "Loose",
        jet::Format::Jet4,
        {jet::listedTable("Notes", {{"Text", jet::ColumnType::Text, 20}}, {{jet::Cell::text("a")}})},
        {},
        {}};
    jet::writeDatabase(plan, loose, plan.format);
    host.files = {loose.string()};
    for (const PreviewMode mode : {PreviewMode::Off, PreviewMode::PerTable, PreviewMode::PerFile}) {
        SCOPED_TRACE(static_cast<int>(mode));
        host.allNotes.clear();
        host.runsEnded.clear();
        host.opts.preview = mode;
        host.onShowPreview = [&](StatementRunner&) {
            state.statements.clear();
            return PreviewDecision::SkipFile;
        };
        driver.run(host);
        // Converted (no preview), the table is named read-only; skipped, it is not.
        const bool written = mode == PreviewMode::Off;
        ASSERT_EQ(host.runsEnded.size(), 1u);
        EXPECT_EQ(host.runsEnded[0].readOnlyTables.size(), written ? 1u : 0u);
        const bool noted = std::any_of(host.allNotes.begin(), host.allNotes.end(), [](const Note& n) {
            return n.kind == NoteKind::ReadOnlyTable;
        });
        EXPECT_EQ(noted, written);
        EXPECT_EQ(fs::exists(output("Loose")), written);
        fs::remove(output("Loose"));
    }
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
