// design_read_bench [tables] [rounds]
// Writes a file of `tables` tables (200 by default) with a primary key, a unique and a compound
// index each and an enforced relationship to the table before it, then opens it and reads the
// design of every table and the relationships, `rounds` times (5 by default). Prints the
// fastest and the median round in milliseconds, and the time per table.

#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace varrowmere;

jet::DatabasePlan manyTables(int count) {
    using T = jet::ColumnType;
    jet::DatabasePlan plan;
    plan.name = "design-bench";
    for (int t = 0; t < count; ++t) {
        const std::string name = "Table" + std::to_string(t);
        jet::TablePlan table = jet::listedTable(
            name,
            {{"ID", T::Long, 0, 18, 0, true},
             {"ParentID", T::Long},
             {"Code", T::Text, 20},
             {"Name", T::Text, 60},
             {"Amount", T::Currency},
             {"Day", T::DateTime},
             {"Note", T::Memo},
             {"Done", T::Boolean}},
            {{jet::Cell::integer(1), jet::Cell::integer(1), jet::Cell::text("c1"),
              jet::Cell::text("first"), jet::Cell::currency(10000), jet::Cell::dateTime(2024, 1, 2),
              jet::Cell(), jet::Cell::boolean(true)}});
        table.rules.indexes = {{"ByName", {"Name", "Day"}},
                               {"PrimaryKey", {"ID"}, true, true},
                               {"Code", {"Code"}, false, true},
                               {"ParentID", {"ParentID"}}};
        table.rules.fields = {{"Name", true, ""}, {"Amount", false, "0"}};
        plan.tables.push_back(std::move(table));
        if (t > 0)
            plan.relationships.push_back({"Table" + std::to_string(t - 1) + name,
                                          name,
                                          {"ParentID"},
                                          "Table" + std::to_string(t - 1),
                                          {"ID"},
                                          true,
                                          t % 2 == 0,
                                          t % 3 == 0});
    }
    return plan;
}

// Opens the file and reads every table's design and the relationships; returns seconds.
double readDesign(const fs::path& file, size_t& indexes) {
    const auto start = Clock::now();
    auto database = AccessSourceProvider().open(file.string());
    indexes = 0;
    for (const TableEntry& t : database->tables()) {
        if (t.type != "TABLE") continue;
        const TableDesign design = database->tableDesign(t.name);
        indexes += design.indexes.size() + (design.hasPrimaryKey() ? 1 : 0);
    }
    indexes += database->relationships().size();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int tables = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (tables < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: design_read_bench [tables] [rounds]\n");
        return 2;
    }
    const fs::path file =
        fs::temp_directory_path() / ("design-bench-" + std::to_string(::getpid()) + ".accdb");
    jet::writeDatabase(manyTables(tables), file, jet::Format::Ace12);
    std::vector<double> times;
    size_t indexes = 0;
    for (int r = 0; r < rounds; ++r)
        times.push_back(readDesign(file, indexes));
    fs::remove(file);
    std::sort(times.begin(), times.end());
    const double best = times.front() * 1000, median = times[times.size() / 2] * 1000;
    std::printf("design of %d tables (%zu keys, indexes and relationships read): "
                "fastest %.1f ms, median %.1f ms of %d rounds, %.3f ms per table\n",
                tables, indexes, best, median, rounds, median / tables);
    return 0;
}
