// The conversion driver handing each file or table to the SQL Preview window, over the shared
// Access fixtures, with the written documents reopened: every way of leaving the window.

#include "PreviewHost.h"
#include "convert/ConversionDriver.h"
#include "platform/access/MdbSourceProvider.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"
#include "platform/odb/TempFolder.h"

#include <filesystem>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = VARROWMERE_FIXTURES_DIR;

class PreviewDriverTest : public ::testing::Test {
  protected:
    TempFolder out{"varrowmere-preview-driver"};
    PreviewSession state;
    PreviewHost host{state};

    void SetUp() override {
        if (!fs::is_directory(Fixtures / "access"))
            GTEST_SKIP() << "shared Access fixtures not found at " << Fixtures;
        host.opts.outputFolder = out.path() + "/";
        host.opts.preview = PreviewMode::PerFile;
    }

    void run(std::initializer_list<const char*> fixtures) {
        for (const char* name : fixtures)
            host.files.push_back((Fixtures / "access" / name).string());
        ConversionDriver driver(state,
                                {[] { return std::make_unique<MdbSourceProvider>(); },
                                 [](const ConversionOptions&) { return std::make_unique<HsqldbOffice>(); }});
        driver.run(host);
        EXPECT_TRUE(host.leaveBy.empty()) << "the preview was shown less often than scripted";
        for (const std::string& report : host.reports)
            ADD_FAILURE() << report;
    }

    std::string written(const char* name) const { return out.path() + "/" + name; }
    long long rows(const char* document, const char* table) {
        const auto result = OdbDatabase::open(written(document))
                                .query(std::string("SELECT COUNT(*) FROM \"") + table + "\"");
        return std::stoll(*result.at(0).at(0));
    }
};

} // namespace

// A file of four tables: run, skip, run, then Back; the next file is converted as usual.
TEST_F(PreviewDriverTest, PerTableEachWayOfLeavingDecidesTheNextTableOrFile) {
    host.opts.preview = PreviewMode::PerTable;
    host.leaveBy = {PreviewHost::execute, PreviewHost::skip, PreviewHost::execute,
                    PreviewHost::back, PreviewHost::execute};
    run({"v2003-types.mdb", "v2000-numeric.mdb"});

    ASSERT_EQ(host.firstRows.size(), 5u);
    EXPECT_EQ(host.firstRows[0].rfind("CREATE TABLE \"Table1\"", 0), 0u) << host.firstRows[0];
    EXPECT_EQ(host.firstRows[1].rfind("CREATE TABLE \"Table2\"", 0), 0u) << host.firstRows[1];
    EXPECT_EQ(host.firstRows[3].rfind("CREATE TABLE \"Table4\"", 0), 0u) << host.firstRows[3];
    EXPECT_EQ(OdbDatabase::open(written("v2003-types.odb")).tables(),
              (std::vector<std::string>{"Table1", "Table3"}));
    EXPECT_EQ(rows("v2003-types.odb", "Table1"), 2);
    EXPECT_EQ(rows("v2000-numeric.odb", "test"), 1);
    EXPECT_EQ(host.runsEnded, 1);
}

// The three tables of a file: run the first and third, skip the second.
TEST_F(PreviewDriverTest, PerTableSkippedTableIsNeitherCreatedNorFilled) {
    host.opts.preview = PreviewMode::PerTable;
    host.leaveBy = {PreviewHost::execute, PreviewHost::skip, PreviewHost::execute};
    run({"v2003-queries.mdb"});
    EXPECT_EQ(OdbDatabase::open(written("v2003-queries.odb")).tables(),
              (std::vector<std::string>{"Table1", "Table3"}));
}

// Three files: the first run, the second left without running; the third is never read.
TEST_F(PreviewDriverTest, PerFileLeavingWithoutRunningEndsTheRun) {
    const std::pair<const char*, std::function<void(SqlPreviewDialog&)>> ways[] = {
        {"close box", PreviewHost::closeBox},
        {"Back", PreviewHost::back},
        {"Skip Table", PreviewHost::skip},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        host.files.clear();
        host.runsEnded = 0;
        host.firstRows.clear();
        for (const char* f : {"v2003-types.odb", "v2000-numeric.odb", "v2016-bigint.odb"})
            fs::remove(written(f));
        host.leaveBy = {PreviewHost::execute, leave};
        run({"v2003-types.mdb", "v2000-numeric.mdb", "v2016-bigint.accdb"});

        EXPECT_EQ(host.firstRows.size(), 2u);
        EXPECT_EQ(OdbDatabase::open(written("v2003-types.odb")).tables(),
                  (std::vector<std::string>{"Table1", "Table2", "Table3", "Table4"}));
        EXPECT_EQ(rows("v2003-types.odb", "Table1"), 2);
        // The file left without running is not written, and the run ends there.
        EXPECT_FALSE(fs::exists(written("v2000-numeric.odb")));
        EXPECT_FALSE(fs::exists(written("v2016-bigint.odb")));
        EXPECT_EQ(host.runsEnded, 1);
        EXPECT_EQ(state.statements.count(), 0);
    }
}

// A file without user tables: the preview shows no rows and Execute SQL has nothing to run,
// so leaving the window ends the run.
TEST_F(PreviewDriverTest, PerFileEmptySourceHasNothingToRun) {
    host.leaveBy = {[](SqlPreviewDialog& f) {
        PreviewHost::execute(f);
        PreviewHost::back(f);
    }};
    run({"v2000-empty.mdb", "v2000-numeric.mdb"});
    EXPECT_EQ(host.dialogs.texts(), QStringList{"No SQL to run."});
    EXPECT_NE(host.form.decision(), PreviewDecision::RunAll);
    EXPECT_FALSE(fs::exists(written("v2000-numeric.odb")));
}
