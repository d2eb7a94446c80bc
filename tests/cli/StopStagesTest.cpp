// A stop at every stage of a run, for each engine (a test build holds the run at the stage;
// the signal is real): the signal's exit status, the earlier document byte for byte, no report
// but the stop, nothing left behind. And a run killed at every stage: a later run of either
// engine removes what it left, in the output folder and in the temporary folder.

#include "ConverterChild.h"
#include "../driver/Fixtures.h"
#include "jetwriter/DatabasePlan.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;
using jet::Cell;
using jet::ColumnType;

namespace {

// The lines of a run's standard error that are reports (not progress).
std::vector<std::string> reports(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Please wait..", 0) != 0) lines.push_back(line);
    return lines;
}

// A keyed, indexed table: the run has keys and indexes to build after its rows.
jet::DatabasePlan salesPlan(std::uint64_t rows) {
    jet::DatabasePlan plan;
    plan.name = "Sales";
    jet::TablePlan t;
    t.name = "Orders";
    t.columns = {{"ID", ColumnType::Long}, {"Note", ColumnType::Text, 100}};
    t.rowCount = rows;
    t.row = [](std::uint64_t i) {
        return std::vector<Cell>{Cell::integer(static_cast<int64_t>(i + 1)),
                                 Cell::text("order " + std::to_string(i % 977))};
    };
    t.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}, {"Note", {"Note"}}};
    plan.tables.push_back(t);
    return plan;
}

struct Stage {
    std::string name;
    bool midway = false; // the signal comes while the stage runs, not while it is held
};

class StopStages : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        for (const char* name : {"in", "out", "tmp"})
            fs::create_directory(root.path() / name);
        source = root.path() / "in" / "Sales.mdb";
        jet::writeDatabase(salesPlan(3), source, jet::Format::Jet4);
        ConverterChild first(withEngine(GetParam(), {"-o", out(), source}), tmp(), log());
        ASSERT_EQ(first.wait(), 0) << readAll(log());
        oldDocument = readAll(out() / "Sales.odb");
        fs::remove(source);
        jet::writeDatabase(salesPlan(60000), source, jet::Format::Jet4);
    }

    static std::vector<std::string> withEngine(const std::string& engine,
                                               std::vector<std::string> args) {
        args.insert(args.begin(), {"--engine", engine});
        return args;
    }
    std::vector<Stage> stages() const {
        const bool hsqldb = GetParam() == "hsqldb";
        std::vector<Stage> list = {{"reading"}, {"rows"}, {"keys"},
                                   {hsqldb ? "checkpoint" : "backup"}, {"zip"}, {"rename"}};
        // HSQLDB's checkpoint never looks for a stop: the stop ends it from outside.
        if (hsqldb) list.push_back({"checkpoint", true});
        return list;
    }
    fs::path out() const { return root.path() / "out"; }
    fs::path tmp() const { return root.path() / "tmp"; }
    fs::path log() const { return root.path() / "stderr"; }

    ScratchFolder root;
    fs::path source;
    std::string oldDocument;
};

} // namespace

TEST_P(StopStages, ASignalAtEachStageStopsTheRunAndLeavesNothing) {
    const std::vector<std::pair<int, int>> signals = {{SIGINT, 130}, {SIGTERM, 143},
                                                      {SIGHUP, 129}};
    const std::vector<Stage> list = stages();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto [signal, status] = signals[i % signals.size()];
        const Stage& stage = list[i];
        SCOPED_TRACE(stage.name + (stage.midway ? " (midway)" : "") + ", signal " +
                     std::to_string(signal));
        ConverterChild run(withEngine(GetParam(), {"-o", out(), source}),
                           ConverterChild::Options{tmp(), log(), stage.name, stage.midway});
        ASSERT_TRUE(run.reachedStage()) << readAll(log());
        if (stage.midway) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(run.pid(), signal);
        EXPECT_EQ(run.wait(), status) << readAll(log());
        EXPECT_EQ(reports(readAll(log())),
                  std::vector<std::string>{"varrowmere-convert: stopped by signal " +
                                           std::to_string(signal)});
        EXPECT_TRUE(readAll(out() / "Sales.odb") == oldDocument);
        EXPECT_EQ(folderNames(out()), std::vector<std::string>{"Sales.odb"});
        EXPECT_TRUE(folderNames(tmp()).empty()) << folderNames(tmp()).front();
    }
}

TEST_P(StopStages, ARunKilledAtEachStageIsClearedByALaterRunOfEitherEngine) {
    const fs::path other = root.path() / "in" / "Other.accdb";
    jet::writeDatabase(salesPlan(2), other, jet::Format::Ace12);
    const std::vector<Stage> list = stages();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].midway) continue;
        const std::string& stage = list[i].name;
        // The later runs take turns: each engine clears after each engine.
        const std::string later = i % 2 == 0 ? "hsqldb" : "firebird";
        SCOPED_TRACE(stage + ", then a run of " + later);
        ConverterChild killed(withEngine(GetParam(), {"-o", out(), source}),
                              ConverterChild::Options{tmp(), log(), stage, false});
        ASSERT_TRUE(killed.reachedStage()) << readAll(log());
        ::kill(killed.pid(), SIGKILL);
        EXPECT_EQ(killed.wait(), 1000 + SIGKILL);
        const std::string pid = std::to_string(killed.pid());
        std::vector<std::string> left;
        for (const fs::path& folder : {out(), tmp()})
            for (const std::string& name : folderNames(folder))
                if (name.find("." + pid + ".") != std::string::npos ||
                    name.find("-" + pid + "-") != std::string::npos)
                    left.push_back(name);
        if (stage != "reading") {
            EXPECT_FALSE(left.empty());
        }
        if (stage == "zip") {
            // libzip's own file beside the package: ".Sales.odb.PID.XXXXXX.YYYYYY".
            EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const std::string& name) {
                const std::string start = ".Sales.odb." + pid + ".";
                return name.rfind(start, 0) == 0 && name.size() == start.size() + 13;
            }));
        }

        ConverterChild next(withEngine(later, {"-o", out(), other}), tmp(), log());
        EXPECT_EQ(next.wait(), 0) << readAll(log());
        EXPECT_TRUE(readAll(out() / "Sales.odb") == oldDocument);
        EXPECT_EQ(folderNames(out()), (std::vector<std::string>{"Other.odb", "Sales.odb"}));
        EXPECT_TRUE(folderNames(tmp()).empty()) << folderNames(tmp()).front();
        fs::remove(out() / "Other.odb");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StopStages, ::testing::Values("hsqldb", "firebird"),
                         [](const auto& info) { return info.param; });
