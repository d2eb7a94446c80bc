// What varrowmere-convert tells a script: the JSON report of a run (--report), the lines of
// standard error on a pipe (-q, -v), the output folder it makes, the entries of a scanned
// folder it passes over. The report is read back with Qt's JSON reader, not ours.

#include "ConverterChild.h"
#include "ConverterRun.h"
#include "jetwriter/DatabasePlan.h"
#include "support/FileBytes.h"
#include "support/JetPages.h"
#include "support/SalesPlan.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

QJsonObject readReport(const fs::path& path) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(readAll(path)), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

std::string text(const QJsonValue& value) {
    return value.toString().toStdString();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A folder as offices have them: a file that converts, a damaged one, a password-protected
// one, a text file named .mdb, and a named pipe named .mdb.
class Report : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(in());
        jet::writeDatabase(salesPlan(30), in() / "Good.mdb", jet::Format::Jet4);
        const std::string good = readAll(in() / "Good.mdb");
        writeAll(in() / "Damaged.mdb", withSmallestTableDamaged(good));
        if (haveFixtures()) {
            fs::copy_file(accessFixture("v2003-password.mdb"), in() / "Protected.mdb");
        } else {
            std::string locked = good;
            locked[0x42] = static_cast<char>(locked[0x42] ^ 0x55); // sets a password
            writeAll(in() / "Protected.mdb", locked);
        }
        std::ofstream(in() / "Notes.mdb") << "my notes, not a database\n";
        ASSERT_EQ(::mkfifo((in() / "Pipe.mdb").c_str(), 0600), 0);
    }

    fs::path in() const { return root.path() / "in"; }
    fs::path report() const { return root.path() / "report.json"; }

    ScratchFolder root;
};

TEST_F(Report, EachFileWithItsOutcomeTablesNotesAndFaults) {
    const fs::path out = root.path() / "out" / "new"; // made by the run
    const Outcome o = run({"--no-keys", "--report", report().string(), "-o", out.string(),
                           in().string()});
    EXPECT_EQ(o.status, 1) << o.err;
    ASSERT_TRUE(fs::exists(report())) << o.err;
    const QJsonObject r = readReport(report());
    EXPECT_EQ(r["version"].toInt(), 1);
    EXPECT_EQ(text(r["options"].toObject()["outputFolder"]), out.string() + "/");
    EXPECT_FALSE(r["options"].toObject()["design"].toBool());
    EXPECT_EQ(r["options"].toObject()["engine"].toString(), "hsqldb");

    struct Expected {
        std::string name;
        std::string outcome;
        bool document;
        std::string faultKind; // the file's one fault; empty: none
        std::string faultTable;
        std::vector<std::pair<std::string, long long>> tables; // with their rows
    };
    const std::vector<Expected> expected = {
        {"Damaged.mdb", "damaged", true, "table-damaged", "Small", {{"Big", 30}}},
        {"Good.mdb", "converted", true, "", "", {{"Big", 30}, {"Small", 4}}},
        {"Notes.mdb", "refused", false, "source-refused", "", {}},
        {"Protected.mdb", "refused", false, "source-refused", "", {}},
    };
    const QJsonArray files = r["files"].toArray();
    ASSERT_EQ(files.size(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        const QJsonObject f = files[static_cast<int>(i)].toObject();
        EXPECT_EQ(text(f["source"]), (in() / e.name).string());
        EXPECT_EQ(text(f["outcome"]), e.outcome);
        EXPECT_EQ(f["document"].isString(), e.document);
        if (e.document) {
            EXPECT_TRUE(fs::exists(text(f["document"])));
        }
        const QJsonArray faults = f["faults"].toArray();
        ASSERT_EQ(faults.size(), e.faultKind.empty() ? 0 : 1);
        if (!e.faultKind.empty()) {
            EXPECT_EQ(text(faults[0].toObject()["kind"]), e.faultKind);
            EXPECT_EQ(text(faults[0].toObject()["table"]), e.faultTable);
            EXPECT_FALSE(text(faults[0].toObject()["detail"]).empty());
        }
        // Tables whose rows were written, with their counts (a damaged table has none).
        std::vector<std::pair<std::string, long long>> tables;
        for (const QJsonValue& t : f["tables"].toArray())
            if (text(t.toObject()["name"]) != e.faultTable)
                tables.emplace_back(text(t.toObject()["name"]),
                                    t.toObject()["rows"].toInteger());
        EXPECT_EQ(tables, e.tables);
        // Without keys, each table written is a note: read-only in Base.
        const QJsonArray notes = f["notes"].toArray();
        EXPECT_EQ(notes.size(), static_cast<int>(e.tables.size()));
        for (const QJsonValue& note : notes) {
            EXPECT_EQ(text(note.toObject()["kind"]), "read-only-table");
            EXPECT_FALSE(text(note.toObject()["table"]).empty());
        }
    }
    const QJsonArray passedOver = r["passedOver"].toArray();
    ASSERT_EQ(passedOver.size(), 1);
    EXPECT_EQ(text(passedOver[0]), (in() / "Pipe.mdb").string() + ": a named pipe");
    const QJsonObject totals = r["totals"].toObject();
    EXPECT_EQ(totals["files"].toInt(), 4);
    EXPECT_EQ(totals["documentsWritten"].toInt(), 2);
    EXPECT_EQ(totals["rowsWritten"].toInteger(), 64);
    EXPECT_FALSE(r["stopped"].toBool());
    EXPECT_EQ(r["exitStatus"].toInt(), 1);
    // Nothing but the report is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 3);
}

// On a pipe standard error holds problems and notes only, -q problems only, -v a line for each
// file, table and outcome as well; never a line per row or "Done.".
TEST_F(Report, StandardErrorOnAPipeAtEachVerbosity) {
    fs::remove(in() / "Pipe.mdb");
    const fs::path out = root.path() / "out";
    const std::string good = (in() / "Good.mdb").string();
    const std::string notes = (in() / "Notes.mdb").string();
    const std::string refused =
        "varrowmere-convert: " + notes + ": Unrecognized database format";
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> lineStarts; // each line of standard error, in order
        bool summary;                        // on standard output
    };
    const std::vector<Case> cases = {
        {{"-q"}, {refused}, false},
        {{}, {"varrowmere-convert: made output folder " + out.string(), refused}, true},
        {{"-v"},
         {"varrowmere-convert: made output folder " + out.string(), good + ": converting",
          good + ": table Big (30 rows)", good + ": table Small (4 rows)",
          good + ": converted, document " + (out / "Good.odb").string(), notes + ": converting",
          refused, notes + ": refused"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "default" : c.options[0]);
        fs::remove_all(out);
        std::vector<std::string> args = c.options;
        for (const std::string& a : {std::string("-o"), out.string(), good, notes})
            args.push_back(a);
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1);
        const std::vector<std::string> got = lines(o.err);
        ASSERT_EQ(got.size(), c.lineStarts.size()) << o.err;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].rfind(c.lineStarts[i], 0), 0u) << got[i];
        EXPECT_EQ(o.out.rfind("1 of 2 files converted", 0) == 0, c.summary) << o.out;
        if (!c.summary) {
            EXPECT_EQ(o.out, "");
        }
        EXPECT_TRUE(fs::exists(out / "Good.odb"));
    }
}

// A scanned folder's entries with an Access file's name that are not files are named, and the
// others converted.
TEST_F(Report, EntriesThatAreNotFilesAreNamedAsSkipped) {
    for (const char* name : {"Damaged.mdb", "Protected.mdb", "Notes.mdb"})
        fs::remove(in() / name);
    fs::create_directory(in() / "Archive.accdb"); // a folder: searched, and named
    const Outcome o = run({"-o", (root.path() / "out").string(), in().string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "varrowmere-convert: made output folder " + (root.path() / "out").string() +
                         "\nvarrowmere-convert: skipped " + (in() / "Archive.accdb").string() +
                         ": a folder, not a file\nvarrowmere-convert: skipped " +
                         (in() / "Pipe.mdb").string() + ": a named pipe, not a file\n");
    EXPECT_TRUE(fs::exists(root.path() / "out" / "Good.odb"));
}

// A run stopped by a signal still leaves its report, saying so: the file it was in stopped,
// the file before it converted, the one after never reached.
TEST_F(Report, AStoppedRunsReportSaysSo) {
    for (const char* name : {"Damaged.mdb", "Protected.mdb", "Notes.mdb", "Pipe.mdb"})
        fs::remove(in() / name);
    jet::writeDatabase(salesPlan(20000), in() / "Large.mdb", jet::Format::Jet4);
    jet::writeDatabase(salesPlan(5), in() / "Later.mdb", jet::Format::Jet4);
    const fs::path tmp = root.path() / "tmp", err = root.path() / "err";
    fs::create_directories(tmp);
    ConverterChild::Options options{tmp, err, "rows", false};
    ConverterChild child({"-j", "1", "--report", report().string(), "-o",
                          (root.path() / "out").string(), (in() / "Good.mdb").string(),
                          (in() / "Large.mdb").string(), (in() / "Later.mdb").string()},
                         options);
    ASSERT_TRUE(child.reachedStage()) << readAll(err);
    ::kill(child.pid(), SIGTERM);
    EXPECT_EQ(child.wait(), 128 + SIGTERM) << readAll(err);
    ASSERT_TRUE(fs::exists(report())) << readAll(err);
    const QJsonObject r = readReport(report());
    EXPECT_TRUE(r["stopped"].toBool());
    EXPECT_EQ(r["signal"].toInt(), SIGTERM);
    EXPECT_EQ(r["exitStatus"].toInt(), 128 + SIGTERM);
    const QJsonArray files = r["files"].toArray();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(text(files[0].toObject()["outcome"]), "converted");
    EXPECT_EQ(text(files[1].toObject()["outcome"]), "stopped");
    EXPECT_TRUE(files[1].toObject()["document"].isNull());
    EXPECT_EQ(text(files[2].toObject()["outcome"]), "not-converted");
    EXPECT_EQ(r["totals"].toObject()["documentsWritten"].toInt(), 1);
    // The report alone beside the folders: no temporary file of it is left.
    for (const auto& entry : fs::directory_iterator(root.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".report.json", 0), 0u);
}

} // namespace
