// Every generated database is written as .mdb and .accdb and read back by libmdb (mdbtools'
// commands) and by mdb-reader; both must return exactly what was written.
#include "ReaderDump.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere::jet::test {
namespace {

// One parameter: the label becomes the test name, and the plan is written and read back.
struct Case {
    std::string label;
    DatabasePlan plan;
};

// Collects every fixture, design fixture and sample plan plus a 2000-row benchmark. The prefixes
// keep plans with the same name apart as test names.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (DatabasePlan& db : fixtureDatabases())
        out.push_back({"fixture_" + db.name, db});
    for (DatabasePlan& db : designFixtureDatabases())
        out.push_back({"design_" + db.name, db});
    for (DatabasePlan& db : sampleDatabases())
        out.push_back({"sample_" + db.name, db});
    out.push_back({"benchmark_2000_rows", benchmarkDatabase(2000)});
    return out;
}

// Lets gtest print the label for a failing parameter instead of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

class ReadBack : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // Each parameter gets its own directory, named after its label and the process id.
        // TearDown removes it with everything written there.
        dir_ = std::filesystem::temp_directory_path() /
               ("jetwriter-" + GetParam().label + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path write(Format format) {
        // Both formats are written into the same directory and differ only by extension.
        const auto path = dir_ / (GetParam().plan.name + fileExtension(format));
        writeDatabase(GetParam().plan, path, format);
        return path;
    }
    std::filesystem::path dir_;
};

TEST_P(ReadBack, LibmdbReadsExactlyWhatWasWritten) {
    const DatabasePlan& plan = GetParam().plan;
    // One expectation serves both files. The two dumps must also equal each other, so a difference
    // between formats fails even when both differ from the expectation.
    const DatabaseDump expected = expectedDump(plan, Reader::Libmdb);
    const DatabaseDump mdb = libmdbDump(plan, write(Format::Jet4));
    EXPECT_EQ(firstDifference(expected, mdb), "") << ".mdb";
    const DatabaseDump accdb = libmdbDump(plan, write(Format::Ace12));
    EXPECT_EQ(firstDifference(expected, accdb), "") << ".accdb";
    EXPECT_TRUE(mdb == accdb) << "the .mdb and the .accdb read differently";
}

TEST_P(ReadBack, MdbReaderReadsExactlyWhatWasWritten) {
    const DatabasePlan& plan = GetParam().plan;
    const DatabaseDump expected = expectedDump(plan, Reader::MdbReader);
    const DatabaseDump mdb = mdbReaderDump(plan, write(Format::Jet4));
    EXPECT_EQ(firstDifference(expected, mdb), "") << ".mdb";
    const DatabaseDump accdb = mdbReaderDump(plan, write(Format::Ace12));
    EXPECT_EQ(firstDifference(expected, accdb), "") << ".accdb";
    EXPECT_TRUE(mdb == accdb) << "the .mdb and the .accdb read differently";
}

// cases() runs when the tests are registered, and the label names each instance.
INSTANTIATE_TEST_SUITE_P(Generated, ReadBack, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.label; });

} // namespace
} // namespace varrowmere::jet::test
