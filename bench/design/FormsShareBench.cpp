// forms_share_bench <varrowmere-convert> [tables] [rounds] [engine]
// Writes a file of `tables` tables (200 by default), each with a keyed autonumber, text, number,
// date, Yes/No and memo fields and a relationship to the table before it (so that each form has
// a subform), then converts it with varrowmere-convert into an `engine` document (firebird by
// default), with forms and with --no-forms, `rounds` times each (3 by default), alternating.
// Prints the median conversion time of each and the share the forms add.

#include "jetwriter/DatabasePlan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
namespace jet = varrowmere::jet;

jet::DatabasePlan relatedTables(int count) {
    using T = jet::ColumnType;
    jet::DatabasePlan plan;
    plan.name = "forms-bench";
    for (int t = 0; t < count; ++t) {
        const std::string name = "Table" + std::to_string(t);
        jet::TablePlan table = jet::listedTable(
            name,
            {{"ID", T::Long, 0, 18, 0, true},
             {"ParentID", T::Long},
             {"Name", T::Text, 60},
             {"Amount", T::Currency},
             {"Day", T::DateTime},
             {"Done", T::Boolean},
             {"Note", T::Memo}},
            {{jet::Cell::integer(1), jet::Cell::integer(1), jet::Cell::text("first"),
              jet::Cell::currency(10000), jet::Cell::dateTime(2024, 1, 2),
              jet::Cell::boolean(true), jet::Cell::text("a note")}});
        table.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};
        plan.tables.push_back(std::move(table));
        if (t > 0)
            plan.relationships.push_back({"Parent" + name, name, {"ParentID"},
                                          "Table" + std::to_string(t - 1), {"ID"}, true, false,
                                          false});
    }
    return plan;
}

// Runs the converter once; returns its wall time in seconds, or a negative number when it
// failed.
double convertOnce(const std::string& convert, const std::string& engine, const fs::path& file,
                   const fs::path& out, bool forms) {
    fs::remove_all(out);
    fs::create_directories(out);
    std::vector<std::string> args = {convert, "--engine", engine, "-o", out.string()};
    if (!forms) args.push_back("--no-forms");
    args.push_back(file.string());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int tables = argc > 2 ? std::atoi(argv[2]) : 200;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::string engine = argc > 4 ? argv[4] : "firebird";
    if (argc < 2 || tables < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: forms_share_bench <varrowmere-convert> [tables] [rounds] "
                             "[engine]\n");
        return 2;
    }
    const fs::path work =
        fs::temp_directory_path() / ("forms-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path file = work / "forms-bench.mdb";
    jet::writeDatabase(relatedTables(tables), file, jet::Format::Jet4);
    std::vector<double> with, without;
    for (int r = 0; r < rounds; ++r) {
        with.push_back(convertOnce(argv[1], engine, file, work / "with", true));
        without.push_back(convertOnce(argv[1], engine, file, work / "without", false));
    }
    fs::remove_all(work);
    if (*std::min_element(with.begin(), with.end()) < 0 ||
        *std::min_element(without.begin(), without.end()) < 0) {
        std::fprintf(stderr, "forms_share_bench: a conversion failed\n");
        return 1;
    }
    const double a = median(with), b = median(without);
    std::printf("%d tables into %s: with forms %.2f s, without %.2f s (medians of %d): the "
                "forms add %.1f %%\n",
                tables, engine.c_str(), a, b, rounds, 100.0 * (a - b) / b);
    return 0;
}
