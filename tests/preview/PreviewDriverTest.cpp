// The conversion driver handing each file or table to the SQL Preview window, with the written
// documents reopened: every way of leaving the window, in both preview modes, and what each
// writes and reports.

#include "PreviewHost.h"
#include "convert/run/ConversionDriver.h"
#include "convert/run/StopToken.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/odb/TempFolder.h"
#include "preview/EditStatementDialog.h"
#include "preview/StatementListView.h"
#include "support/OdbDatabase.h"
#include "support/ShopDatabase.h"

#include <QPlainTextEdit>
#include <algorithm>
#include <filesystem>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = VARROWMERE_FIXTURES_DIR;

class PreviewDriverTest : public ::testing::Test {
  protected:
    TempFolder in{"varrowmere-preview-sources"};
    TempFolder out{"varrowmere-preview-driver"};
    PreviewSession state;
    PreviewHost host{state};

    void SetUp() override {
        host.opts.outputFolder = out.path() + "/";
        host.opts.preview = PreviewMode::PerFile;
    }

    // Runs the files; true when the run was stopped (Cancelled).
    bool run(const std::vector<std::string>& files) {
        host.files = files;
        ConversionDriver driver(state,
                                {[] { return std::make_unique<AccessSourceProvider>(); },
                                 [](const ConversionOptions&, StopToken& stop) {
                                     return std::make_unique<HsqldbOffice>(&stop);
                                 }});
        bool stopped = false;
        try {
            driver.run(host);
        } catch (const Cancelled&) {
            stopped = true;
        }
        EXPECT_TRUE(host.leaveBy.empty()) << "the preview was shown less often than scripted";
        for (const std::string& report : host.reports)
            ADD_FAILURE() << report;
        return stopped;
    }

    std::string written(const char* name) const { return out.path() + "/" + name; }
    long long rows(const char* document, const char* table) {
        const auto result = OdbDatabase::open(written(document))
                                .query(std::string("SELECT COUNT(*) FROM \"") + table + "\"");
        return std::stoll(*result.at(0).at(0));
    }
    bool noted(NoteKind kind, const std::string& part) const {
        return std::any_of(host.notes.begin(), host.notes.end(), [&](const Note& n) {
            return n.kind == kind && n.detail.find(part) != std::string::npos;
        });
    }
};

// Rewrites row `row` of the window's list as a user does (Enter, a new text, OK).
void editRow(SqlPreviewDialog& form, int row, const std::string& text) {
    form.listView()->selectRow(row);
    QTimer::singleShot(0, [&form, text] {
        form.editStatement().statementEdit()->setPlainText(QString::fromStdString(text));
        form.editStatement().okButton()->click();
    });
    form.onStatementClicked();
}

using Leave = std::function<void(SqlPreviewDialog&)>;

} // namespace

// Two files, Shop (Customers, Orders, a relationship and a query reading Orders) and People:
// each way of leaving the window at Orders' showing (per table) or at Shop's (per file).
TEST_F(PreviewDriverTest, EachWayOfLeavingWritesAndReportsWhatItsButtonSays) {
    const std::string shop = in.path() + "/Shop.mdb", people = in.path() + "/People.mdb";
    jet::writeDatabase(shopDatabase(), shop, jet::Format::Jet4);
    jet::writeDatabase(jet::benchmarkDatabase(3), people, jet::Format::Jet4);
    // Orders' first row runs, its second is rejected; then the table is skipped.
    const Leave skipAfterRejectedRow = [](SqlPreviewDialog& f) {
        editRow(f, 3, "INSERT INTO \"Orders\" VALUES (no such value)");
        PreviewHost::execute(f);
        waitForRunEnd(f);
        EXPECT_EQ(f.failedRow, 3);
        PreviewHost::skip(f);
    };
    // Skip Table does nothing where it is not offered; Skip File then leaves.
    const Leave skipTableThenFile = [](SqlPreviewDialog& f) {
        PreviewHost::skip(f);
        EXPECT_TRUE(f.isVisible());
        PreviewHost::skipFile(f);
    };
    struct Case {
        const char* name;
        PreviewMode mode;
        Leave leave; // at Orders' showing, or per file at Shop's
        bool stops;
        std::vector<FileOutcome> outcomes;
        std::vector<std::string> shopTables; // empty: no document
        bool peopleWritten;
    };
    using O = FileOutcome;
    const Case cases[] = {
        {"per table: Execute SQL", PreviewMode::PerTable, PreviewHost::execute, false,
         {O::Converted, O::Converted}, {"Customers", "Orders"}, true},
        {"per table: Skip Table after a rejected row", PreviewMode::PerTable,
         skipAfterRejectedRow, false, {O::ConvertedWithNotes, O::Converted}, {"Customers"}, true},
        {"per table: Skip File", PreviewMode::PerTable, PreviewHost::skipFile, false,
         {O::Skipped, O::Converted}, {}, true},
        {"per table: Stop Converting", PreviewMode::PerTable, PreviewHost::stop, true,
         {O::Stopped}, {}, false},
        {"per table: close box", PreviewMode::PerTable, PreviewHost::closeBox, true,
         {O::Stopped}, {}, false},
        {"per table: Escape", PreviewMode::PerTable, PreviewHost::escape, true, {O::Stopped}, {},
         false},
        {"per file: Execute SQL", PreviewMode::PerFile, PreviewHost::execute, false,
         {O::Converted, O::Converted}, {"Customers", "Orders"}, true},
        {"per file: Skip File (Skip Table not offered)", PreviewMode::PerFile, skipTableThenFile,
         false, {O::Skipped, O::Converted}, {}, true},
        {"per file: Stop Converting", PreviewMode::PerFile, PreviewHost::stop, true,
         {O::Stopped}, {}, false},
        {"per file: close box", PreviewMode::PerFile, PreviewHost::closeBox, true, {O::Stopped},
         {}, false},
        {"per file: Escape", PreviewMode::PerFile, PreviewHost::escape, true, {O::Stopped}, {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(written("Shop.odb"));
        fs::remove(written("People.odb"));
        host.opts.preview = c.mode;
        host.filesEnded.clear();
        host.notes.clear();
        host.titles.clear();
        host.skipTableShown.clear();
        host.runsEnded = 0;
        const bool perTable = c.mode == PreviewMode::PerTable;
        // Per table: Customers, then Orders left by the case, then (unless the file ended)
        // the relationships when both tables are in. Per file: Shop left by the case. Then
        // People, unless the run ended.
        host.leaveBy = {c.leave};
        if (perTable) host.leaveBy.push_front(PreviewHost::execute);
        if (perTable && c.shopTables.size() == 2) host.leaveBy.push_back(PreviewHost::execute);
        if (c.peopleWritten) host.leaveBy.push_back(PreviewHost::execute);
        EXPECT_EQ(run({shop, people}), c.stops);

        EXPECT_EQ(host.outcomes(), c.outcomes);
        EXPECT_EQ(host.runsEnded, c.stops ? 0 : 1);
        EXPECT_EQ(fs::exists(written("People.odb")), c.peopleWritten);
        ASSERT_EQ(fs::exists(written("Shop.odb")), !c.shopTables.empty());
        if (!c.shopTables.empty()) {
            EXPECT_EQ(OdbDatabase::open(written("Shop.odb")).tables(), c.shopTables);
            EXPECT_EQ(rows("Shop.odb", "Customers"), 2);
        }
        if (c.peopleWritten) EXPECT_EQ(rows("People.odb", "People"), 3);
        // The window names the file and, shown per table, the table; only then is Skip Table
        // offered.
        ASSERT_GE(host.titles.size(), perTable ? 2u : 1u);
        EXPECT_EQ(host.titles[0], perTable ? "SQL Preview: table Customers of Shop.mdb – Varrowmere"
                                           : "SQL Preview: Shop.mdb – Varrowmere");
        EXPECT_EQ(host.skipTableShown[0], perTable);
        if (perTable) {
            EXPECT_EQ(host.titles[1], "SQL Preview: table Orders of Shop.mdb – Varrowmere");
        }
        // A skipped table is said so, with what needed it.
        const bool skipped = c.outcomes.front() == O::ConvertedWithNotes;
        EXPECT_EQ(noted(NoteKind::TableSkipped, "table \"Orders\": skipped in the SQL Preview"),
                  skipped);
        EXPECT_EQ(noted(NoteKind::DesignNotCarried, "CustomersOrders: relationship not carried"),
                  skipped);
        EXPECT_EQ(noted(NoteKind::QueryNotCarried, "Order Items"), skipped);
        EXPECT_EQ(state.statements.count(), 0);
    }
}

// A file without user tables: the preview shows no rows and Execute SQL has nothing to run;
// the window stays until it is left.
TEST_F(PreviewDriverTest, PerFileEmptySourceHasNothingToRun) {
    if (!fs::is_directory(Fixtures / "access"))
        GTEST_SKIP() << "shared Access fixtures not found at " << Fixtures;
    host.leaveBy = {[](SqlPreviewDialog& f) {
        PreviewHost::execute(f);
        EXPECT_TRUE(f.isVisible());
        PreviewHost::skipFile(f);
    }, PreviewHost::execute};
    EXPECT_FALSE(run({(Fixtures / "access" / "v2000-empty.mdb").string(),
                      (Fixtures / "access" / "v2000-numeric.mdb").string()}));
    EXPECT_EQ(host.dialogs.texts(), QStringList{"No SQL to run."});
    EXPECT_EQ(host.outcomes(), (std::vector<FileOutcome>{FileOutcome::Skipped, FileOutcome::Converted}));
    EXPECT_FALSE(fs::exists(written("v2000-empty.odb")));
    EXPECT_EQ(rows("v2000-numeric.odb", "test"), 1);
}
