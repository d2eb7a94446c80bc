// varrowmere-convert interrupted, fed files that are not Access databases, and fed names that
// would drive a terminal: the old document stays byte for byte, nothing is left in the temp or
// output folders, and what is printed is what happened.

#include "ConverterChild.h"
#include "../driver/Fixtures.h"
#include "jetwriter/DatabasePlan.h"
#include "support/FailureSetups.h"
#include "support/FileBytes.h"
#include "support/OdbDatabase.h"
#include "support/SalesPlan.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

// The converter started in the background with TMPDIR set; stderr goes to a file.
class Converter : public ConverterChild {
  public:
    Converter(const std::vector<std::string>& args, const fs::path& tmp, const fs::path& errFile)
        : ConverterChild(args, tmp, errFile) {}
};

// Waits until the converter is writing rows: its database folder is in `tmp` and has grown.
bool waitForRows(const fs::path& tmp) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(tmp, ec)) {
            if (entry.path().filename().string().rfind("varrowmere-db-", 0) != 0) continue;
            uintmax_t size = 0;
            for (const auto& file : fs::directory_iterator(entry.path(), ec))
                size += fs::file_size(file.path(), ec);
            if (size > 200000) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class Interruption : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"in", "out", "tmp", "logs"})
            fs::create_directory(root.path() / name);
        // The document a user already has.
        const fs::path small = root.path() / "in" / "Sales.mdb";
        jet::writeDatabase(notesOnlyPlan("Old", 3), small, jet::Format::Jet4);
        Converter first({"-o", out().string(), small.string()}, tmp(), log());
        EXPECT_EQ(first.wait(), 0) << readAll(log());
        oldDocument = readAll(out() / "Sales.odb");
        // Its source since replaced by a large one.
        fs::remove(small);
        jet::writeDatabase(notesOnlyPlan("New", 150000), small, jet::Format::Jet4);
        source = small.string();
    }
    fs::path out() const { return root.path() / "out"; }
    fs::path tmp() const { return root.path() / "tmp"; }
    fs::path log() const { return root.path() / "logs" / "stderr"; }

    ScratchFolder root;
    std::string oldDocument;
    std::string source;
};

} // namespace

TEST_F(Interruption, ASignalMidFileLeavesTheOldDocumentAndNoDebris) {
    ASSERT_FALSE(oldDocument.empty());
    const std::vector<std::pair<int, int>> cases = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& [signal, status] : cases) {
        Converter run({"-o", out().string(), source}, tmp(), log());
        ASSERT_TRUE(waitForRows(tmp())) << "signal " << signal;
        ::kill(run.pid(), signal);
        EXPECT_EQ(run.wait(), status) << "signal " << signal << "\n" << readAll(log());
        EXPECT_NE(readAll(log()).find("stopped by signal"), std::string::npos) << readAll(log());
        EXPECT_TRUE(readAll(out() / "Sales.odb") == oldDocument) << "signal " << signal;
        EXPECT_EQ(folderNames(out()), std::vector<std::string>{"Sales.odb"}) << "signal " << signal;
        EXPECT_TRUE(folderNames(tmp()).empty()) << "signal " << signal;
    }
}

TEST_F(Interruption, AKilledRunLeavesTheOldDocumentAndTheNextRunCleansUp) {
    Converter killed({"-o", out().string(), source}, tmp(), log());
    ASSERT_TRUE(waitForRows(tmp()));
    ::kill(killed.pid(), SIGKILL);
    EXPECT_EQ(killed.wait(), 1000 + SIGKILL);
    EXPECT_TRUE(readAll(out() / "Sales.odb") == oldDocument);
    EXPECT_EQ(folderNames(out()), std::vector<std::string>{"Sales.odb"});
    ASSERT_EQ(folderNames(tmp()).size(), 1u); // the killed run's database folder
    EXPECT_NE(folderNames(tmp())[0].find("-" + std::to_string(killed.pid()) + "-"),
              std::string::npos);

    // Any later run removes what a process that is gone left behind.
    const fs::path other = root.path() / "in" / "Other.accdb";
    jet::writeDatabase(notesOnlyPlan("T", 2), other, jet::Format::Ace12);
    Converter next({"-o", out().string(), other.string()}, tmp(), log());
    EXPECT_EQ(next.wait(), 0) << readAll(log());
    EXPECT_TRUE(folderNames(tmp()).empty());
    EXPECT_EQ(folderNames(out()), (std::vector<std::string>{"Other.odb", "Sales.odb"}));
}

TEST_F(Interruption, FilesThatAreNotAccessDatabasesAreRefusedAndNothingIsTouched) {
    // What a shell glob gives: the Access file, its document from before, a text file.
    const fs::path folder = root.path() / "w";
    fs::create_directory(folder);
    fs::copy_file(out() / "Sales.odb", folder / "Sales.odb");
    {
        std::ofstream text(folder / "notes.mdb");
        text << "not a database, whatever its name says\n";
    }
    const fs::path small = folder / "Small.mdb";
    jet::writeDatabase(notesOnlyPlan("T", 2), small, jet::Format::Jet4);
    Converter run({"--beside-source", (folder / "Sales.odb").string(),
                   (folder / "notes.mdb").string(), small.string()},
                  tmp(), log());
    EXPECT_EQ(run.wait(), 1);
    const std::string err = readAll(log());
    EXPECT_NE(err.find("Sales.odb: Unrecognized database format"), std::string::npos) << err;
    EXPECT_NE(err.find("notes.mdb: Unrecognized database format"), std::string::npos) << err;
    EXPECT_TRUE(readAll(folder / "Sales.odb") == oldDocument);
    EXPECT_EQ(folderNames(folder),
              (std::vector<std::string>{"Sales.odb", "Small.mdb", "Small.odb", "notes.mdb"}));
}

TEST_F(Interruption, ControlCharactersInNamesArePrintedEscaped) {
    const fs::path file = root.path() / "in" / "Odd.mdb";
    jet::writeDatabase(notesOnlyPlan("T\x1b]0;title\x07\nDone.", 2), file, jet::Format::Jet4);
    // -v names each table on its own line.
    Converter run({"-v", "-o", out().string(), file.string()}, tmp(), log());
    EXPECT_EQ(run.wait(), 0);
    const std::string err = readAll(log());
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_EQ(err.find('\x07'), std::string::npos) << err;
    EXPECT_NE(err.find("table T\\x1b]0;title\\x07\\nDone."), std::string::npos) << err;
    // No line of its own says Done.
    EXPECT_EQ(err.find("\nDone."), std::string::npos) << err;
}

TEST_F(Interruption, AJavaHeapSettingThatCannotBeUsedIsOneClearReport) {
    const fs::path file = root.path() / "in" / "Small.accdb";
    jet::writeDatabase(notesOnlyPlan("T", 2), file, jet::Format::Ace12);
    const fs::path second = root.path() / "in" / "Second.mdb";
    jet::writeDatabase(notesOnlyPlan("T", 2), second, jet::Format::Jet4);
    for (const auto& [heap, message] : std::vector<std::pair<std::string, std::string>>{
             {"99999999g", "is more than this machine's"}, {"lots", "is not a size"}}) {
        ::setenv("VARROWMERE_JAVA_HEAP", heap.c_str(), 1);
        Converter run({"-o", out().string(), file.string(), second.string()}, tmp(), log());
        ::unsetenv("VARROWMERE_JAVA_HEAP");
        EXPECT_EQ(run.wait(), 1);
        const std::string err = readAll(log());
        EXPECT_NE(err.find(message), std::string::npos) << err;
        size_t reports = 0;
        for (size_t at = err.find("varrowmere-convert: "); at != std::string::npos;
             at = err.find("varrowmere-convert: ", at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << err;
        EXPECT_EQ(folderNames(out()), std::vector<std::string>{"Sales.odb"});
    }
}

// The same for each engine the document can hold: the engine's files full is an I/O failure
// of the engine (HSQLDB's Java I/O exception, Firebird's I/O error), never one report per row.
class FullDisk : public Interruption, public ::testing::WithParamInterface<bool> {
  protected:
    bool firebird() const { return GetParam(); }
};

TEST_P(FullDisk, AFullDiskAtEachStageIsOneReportAndTheOldDocumentStays) {
    {
        SmallDisk probe(root.path() / "probe", "64k");
        if (!probe.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    // 100,000 rows: the engine's files outgrow 600 kB (Firebird: 8 MB, with its empty database
    // and lock files), the document outgrows 256 kB.
    fs::remove(source);
    jet::writeDatabase(notesOnlyPlan("New", 100000), source, jet::Format::Jet4);
    struct Case {
        std::string stage;
        std::string tmpSize; // the temp folder on a disk this small; empty: not limited
        std::string outSize; // the same for the output folder
        std::string message; // in the one report
    };
    const std::vector<Case> cases = {
        {"the engine's files (temp folder full)", firebird() ? "8m" : "600k", "",
         firebird() ? "Firebird I/O failure: I/O error during \"write\""
                    : "The temporary folder is full"},
        {"the document's package (output folder full)", "", "256k", "Cannot write"},
    };
    for (const Case& c : cases) {
        const fs::path tmpFolder = root.path() / "smalltmp";
        const fs::path outFolder = root.path() / "smallout";
        SmallDisk tmpDisk(tmpFolder, c.tmpSize.empty() ? "1g" : c.tmpSize);
        SmallDisk outDisk(outFolder, c.outSize.empty() ? "1g" : c.outSize);
        ASSERT_TRUE(tmpDisk.mounted() && outDisk.mounted()) << c.stage;
        fs::copy_file(out() / "Sales.odb", outFolder / "Sales.odb");
        std::vector<std::string> args = {"-o", outFolder.string(), source};
        if (firebird()) args.insert(args.begin(), {"--engine", "firebird"});
        Converter run(args, tmpFolder, log());
        EXPECT_EQ(run.wait(), 1) << c.stage;
        const std::string err = readAll(log());
        size_t reports = 0;
        for (size_t at = err.find("varrowmere-convert: "); at != std::string::npos;
             at = err.find("varrowmere-convert: ", at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << c.stage << "\n" << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.stage << "\n" << err;
        EXPECT_TRUE(readAll(outFolder / "Sales.odb") == oldDocument) << c.stage;
        EXPECT_EQ(folderNames(outFolder), std::vector<std::string>{"Sales.odb"}) << c.stage;
        EXPECT_TRUE(folderNames(tmpFolder).empty()) << c.stage;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FullDisk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "firebird" : "hsqldb"; });
