// Rows reach the document in batches; a row the database rejects in the middle of a batch is
// still reported on its own, with its row number and its statement text, and the rows after it
// arrive. The documents are real, of both engines: a CHECK constraint added after each CREATE
// TABLE makes the engine itself reject chosen rows.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "support/FailureSetups.h"
#include "convert/run/ConversionDriver.h"
#include "convert/values/Statements.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/FirebirdOdb.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

int insertTexts = 0; // INSERT statements run as text

class RowBatchRun : public ::testing::TestWithParam<DocumentEngine> {};

TEST_P(RowBatchRun, RejectedRowsInsideBatchesAreReportedOneByOneWithTheirStatements) {
    ScratchFolder in, out;
    const std::string source = (in.path() / "People.mdb").string();
    // 2,500 rows: batches of 1,000, 1,000 and 500; IDs run from 1.
    jet::writeDatabase(jet::benchmarkDatabase(2500), source, jet::Format::Jet4);

    ScriptedHost host;
    host.files = {source};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = GetParam();
    PreviewSession state;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    [](const ConversionOptions& options, StopToken&) {
                                        return std::make_unique<CheckedOffice>(
                                            options.engine, "\"ID\" NOT IN (3, 1500, 2500)",
                                            &insertTexts);
                                    }});
    insertTexts = 0;
    driver.run(host);

    // Only the rejected rows ran as statement text, each once more after its batch.
    EXPECT_EQ(insertTexts, 3);
    ASSERT_EQ(host.faults.size(), 3u);
    const std::vector<long long> rejectedRows = {3, 1500, 2500};
    for (size_t i = 0; i < 3; ++i) {
        const Fault& fault = host.faults[i];
        EXPECT_EQ(fault.row, rejectedRows[i]);
        EXPECT_EQ(fault.table, "People");
        EXPECT_EQ(fault.kind, FaultKind::StatementRejected);
        EXPECT_EQ(fault.rule, BrokenRule::Check);
        // The engine's own words: the row breaks the check (the key stays as it was).
        std::string cause = fault.cause;
        std::transform(cause.begin(), cause.end(), cause.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_NE(cause.find("check"), std::string::npos) << fault.cause;
        EXPECT_EQ(cause.find("alter table"), std::string::npos) << fault.cause;
        // The row's own statement, as the statement generator makes it.
        EXPECT_EQ(fault.statement.rfind("INSERT INTO \"People\"( \"ID\", ", 0), 0u)
            << fault.statement;
        EXPECT_NE(fault.statement.find("VALUES (" + std::to_string(rejectedRows[i]) + ", "),
                  std::string::npos)
            << fault.statement;
    }
    const ConversionSummary& summary = driver.lastSummary();
    EXPECT_EQ(summary.rowsWritten, 2497);
    EXPECT_EQ(summary.statementsRejected, 3);
    // A row that breaks a check is that row's fault: the table keeps its key.
    EXPECT_TRUE(summary.fieldsNotCarried.empty()) << summary.fieldsNotCarried.front().detail;

    const std::string path = (out.path() / "People.odb").string();
    const long long sum = 2500 * 2501 / 2 - 3 - 1500 - 2500;
    if (GetParam() == DocumentEngine::Firebird) {
        const std::vector<Row> got =
            FirebirdOdb::open(path).query(R"(SELECT COUNT(*), SUM("ID") FROM "People")");
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0][0].integer, 2497);
        EXPECT_EQ(got[0][1].integer, sum);
    } else {
        auto document = OdbDatabase::open(path);
        EXPECT_EQ(document.query(R"(SELECT COUNT(*), SUM("ID") FROM "People")"),
                  (std::vector<TextRow>{{"2497", std::to_string(sum)}}));
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, RowBatchRun,
                         ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const auto& info) {
                             return info.param == DocumentEngine::Firebird ? "Firebird" : "Hsqldb";
                         });

} // namespace
