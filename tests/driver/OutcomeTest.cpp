// Every way a file's conversion can fail ends in one outcome and one fault of a known kind and
// place, whatever the document's engine: a real Access file made to fail, a real document.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "platform/firebird/FbClient.h"
#include "support/FailureSetups.h"
#include "support/FileBytes.h"
#include "support/JetPages.h"
#include "support/SalesPlan.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

class Outcomes : public ::testing::TestWithParam<DocumentEngine> {
  protected:
    bool firebird() const { return GetParam() == DocumentEngine::Firebird; }
};

struct Expected {
    FileOutcome outcome;
    std::optional<FaultKind> kind; // the one fault; none for no fault
    std::string table;             // the fault's table; empty for a fault of the file
    // The fault may also be one of the file: an engine may find its files full while the
    // rows go in, or only when the document is finished.
    bool orOfTheFile = false;
};

TEST_P(Outcomes, EachFailureGivesItsOutcomeAndOneFaultWithItsPlace) {
    ScratchFolder root;
    const fs::path in = root.path() / "in", out = root.path() / "out", tmp = root.path() / "tmp";
    fs::create_directories(in);
    const fs::path source = in / "Sales.mdb";
    jet::writeDatabase(salesPlan(300), source, jet::Format::Jet4);
    const std::string good = readAll(source);
    const fs::path large = in / "Large.mdb"; // outgrows the small disks below
    jet::writeDatabase(salesPlan(100000), large, jet::Format::Jet4);

    struct Case {
        std::string name;
        std::function<void(ScriptedHost&)> prepare; // writes the source, sets the host up
        std::string file;                           // the file converted
        Expected expected;
        std::string check;   // with the rows of Small that break it rejected by the engine
        std::string tmpDisk; // the engine's files on a disk this small (root only)
        std::string outDisk; // the document on a disk this small (root only)
    };
    const std::vector<Case> cases = {
        {"unreadable source", [&](ScriptedHost&) { fs::remove(source); }, source.string(),
         {FileOutcome::Failed, FaultKind::SourceUnreadable, ""}},
        {"refused source (password)",
         [&](ScriptedHost&) {
             std::string bytes = good;
             bytes[0x42] = static_cast<char>(bytes[0x42] ^ 0x55); // sets a password
             writeAll(source, bytes);
         },
         source.string(), {FileOutcome::Refused, FaultKind::SourceRefused, ""}},
        {"damaged table", [&](ScriptedHost&) { writeAll(source, withSmallestTableDamaged(good)); },
         source.string(), {FileOutcome::Damaged, FaultKind::TableDamaged, "Small"}},
        {"rejected row", [](ScriptedHost&) {}, source.string(),
         {FileOutcome::ConvertedWithNotes, FaultKind::StatementRejected, "Small"}, "\"ID\" <> 2"},
        {"engine I/O failure (its files' disk full)", [](ScriptedHost&) {}, large.string(),
         {FileOutcome::Failed, FaultKind::DocumentFailed, "Big", true}, "",
         firebird() ? "8m" : "600k"},
        {"disk full (the document's folder)", [](ScriptedHost&) {}, large.string(),
         {FileOutcome::Failed, FaultKind::DocumentFailed, ""}, "", "", "256k"},
        {"stop",
         [](ScriptedHost& host) {
             host.onStopRequested = [&host, asked = 0]() mutable {
                 return !host.tablesStarted.empty() && ++asked == 50; // within Big's rows
             };
         },
         source.string(), {FileOutcome::Stopped, std::nullopt, ""}},
    };
    // The embedded Firebird engine keeps its lock files for the life of the process: they go
    // to the usual temporary folder, not to the ones the cases give the runs.
    varrowmere::firebird::prepareEmbeddedEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(source, good);
        fs::remove_all(out);
        std::error_code kept; // a detached small disk may still be held by an engine
        fs::remove_all(tmp, kept);
        fs::create_directories(tmp);
        fs::create_directories(out);
        std::optional<SmallDisk> tmpDisk, outDisk;
        if (!c.tmpDisk.empty()) tmpDisk.emplace(tmp, c.tmpDisk);
        if (!c.outDisk.empty()) outDisk.emplace(out, c.outDisk);
        if ((tmpDisk && !tmpDisk->mounted()) || (outDisk && !outDisk->mounted()))
            continue; // a small disk needs root; the other cases still run
        const char* oldTmp = std::getenv("TMPDIR");
        const std::string previousTmp = oldTmp ? oldTmp : "";
        ::setenv("TMPDIR", tmp.c_str(), 1);

        ScriptedHost host;
        host.opts.outputFolder = out.string() + "/";
        host.opts.engine = GetParam();
        host.files = {c.file};
        c.prepare(host);
        ConversionEngine engine = makeConversionEngine();
        if (!c.check.empty())
            engine.openOffice = [check = c.check](const ConversionOptions& options, StopToken&) {
                return std::unique_ptr<Office>(
                    std::make_unique<CheckedOffice>(options.engine, check, nullptr, "\"Small\""));
            };
        ConversionDriver driver(engine);
        bool stopped = false;
        try {
            driver.run(host);
        } catch (const Cancelled&) {
            stopped = true;
        }
        // Whatever the outcome, nothing of the run stays open (a disk that still holds a file
        // stays busy).
        EXPECT_EQ(openFilesUnder(tmp), std::vector<std::string>{});
        if (previousTmp.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", previousTmp.c_str(), 1);

        EXPECT_EQ(stopped, c.expected.outcome == FileOutcome::Stopped);
        ASSERT_EQ(host.filesEnded.size(), 1u);
        EXPECT_EQ(host.filesEnded[0].first, 0);
        EXPECT_EQ(fileOutcomeName(host.filesEnded[0].second), fileOutcomeName(c.expected.outcome));
        ASSERT_EQ(host.documentsTold.size(), 1u);
        if (!c.expected.kind) {
            EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
            EXPECT_FALSE(fs::exists(out / "Sales.odb"));
            EXPECT_EQ(host.documentsTold[0], "");
            continue;
        }
        std::string causes;
        for (const Fault& f : host.faults)
            causes += "\n" + std::string(faultKindName(f.kind)) + ": " + f.cause;
        ASSERT_EQ(host.faults.size(), 1u) << causes;
        const Fault& fault = host.faults[0];
        EXPECT_EQ(faultKindName(fault.kind), faultKindName(*c.expected.kind)) << fault.cause;
        EXPECT_EQ(fault.file, c.file);
        if (!(c.expected.orOfTheFile && fault.table.empty()))
            EXPECT_EQ(fault.table, c.expected.table) << fault.cause;
        if (fault.kind == FaultKind::StatementRejected) {
            // The row, its statement and the rule it broke.
            EXPECT_EQ(fault.row, 2);
            EXPECT_EQ(fault.rule, BrokenRule::Check);
            EXPECT_NE(fault.statement.find("VALUES (2, "), std::string::npos) << fault.statement;
        }
        // Only a written document counts its file as written; a rejected row costs that row.
        const ConversionSummary& summary = driver.lastSummary();
        const bool written = c.expected.outcome == FileOutcome::ConvertedWithNotes ||
                             c.expected.outcome == FileOutcome::Damaged;
        const fs::path document = out / (fs::path(c.file).stem().string() + ".odb");
        EXPECT_EQ(fs::exists(document), written);
        // The host is told the document's path only when one was written.
        EXPECT_EQ(host.documentsTold[0], written ? document.string() : "");
        if (c.expected.outcome == FileOutcome::ConvertedWithNotes)
            EXPECT_EQ(summary.rowsWritten, 300 + 3);
        if (c.expected.outcome == FileOutcome::Damaged) EXPECT_EQ(summary.tablesDamaged, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Outcomes,
                         ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const auto& info) {
                             return info.param == DocumentEngine::Firebird ? "firebird" : "hsqldb";
                         });

} // namespace
