// access_read_bench [rows] [folder]
// Writes the benchmark table (jetwriter's benchmarkDatabase) with a tenth of the rows and with
// all of them, reads every row of each through the reader and through mdb-export, and prints
// rows per second, the ratio to mdb-export and the peak memory after each size: rows are
// streamed, so the peak must not grow with the row count.

#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Reading {
    uint64_t rows = 0;
    uint64_t bytes = 0; // text and binary, so nothing is optimised away
    double seconds = 0;
};

Reading readWithReader(const fs::path& file) {
    const auto start = Clock::now();
    varrowmere::AccessSourceProvider provider;
    auto db = provider.open(file.string());
    auto rows = db->openTable("People");
    Reading r;
    for (; !rows->atEnd(); rows->moveNext()) {
        ++r.rows;
        for (const auto& v : rows->row())
            r.bytes += v.text.size() + uint64_t(v.integer & 1);
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return r;
}

// mdb-export of the same table, output thrown away; timed from fork to exit.
double timeMdbExport(const fs::path& file) {
    // Whatever this process has buffered would otherwise be written twice: by the child too.
    std::fflush(stdout);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        execlp("mdb-export", "mdb-export", file.c_str(), "People", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void measure(const fs::path& file, uint64_t rows) {
    if (!fs::exists(file)) {
        std::printf("writing %s (%llu rows)...\n", file.c_str(), (unsigned long long)rows);
        varrowmere::jet::writeDatabase(varrowmere::jet::benchmarkDatabase(rows), file,
                                       varrowmere::jet::Format::Jet4);
    }
    const Reading ours = readWithReader(file);
    const double theirs = timeMdbExport(file);
    const double ourRate = double(ours.rows) / ours.seconds;
    std::printf("%-28s rows %9llu  reader %6.2f s  %9.0f rows/s", file.filename().c_str(),
                (unsigned long long)ours.rows, ours.seconds, ourRate);
    if (theirs > 0)
        std::printf("  mdb-export %6.2f s  %9.0f rows/s  ratio %.2f", theirs,
                    double(ours.rows) / theirs, theirs / ours.seconds);
    std::printf("  peak RSS %ld KiB\n", peakKilobytes());
}

} // namespace

int main(int argc, char** argv) {
    const uint64_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    try {
        std::printf("ratio = mdb-export time / reader time (above 1: the reader is faster)\n");
        measure(folder / ("varrowmere-bench-" + std::to_string(rows / 10) + ".mdb"), rows / 10);
        measure(folder / ("varrowmere-bench-" + std::to_string(rows) + ".mdb"), rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
