// Time and peak memory to write the benchmark table (default 1,000,000 rows).
//   bench_jetwriter [rows] [file]     file defaults to a temporary .mdb, removed afterwards
#include "jetwriter/DatabasePlan.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

using namespace varrowmere::jet;

int main(int argc, char** argv) {
    // Text that is not a number makes strtoull return 0, so a bad first argument asks for a table
    // of zero rows.
    const std::uint64_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    // Any second argument both names the output file and keeps it. Without one, the file goes to
    // the temp folder, named with the process id so that runs side by side don't clash, and it is
    // removed at the end.
    const bool keep = argc > 2;
    const std::filesystem::path file =
        keep ? std::filesystem::path(argv[2])
             : std::filesystem::temp_directory_path() /
                   ("varrowmere-bench-" + std::to_string(::getpid()) + ".mdb");
    // Only an exact lowercase .accdb extension selects Ace12. Every other name, .ACCDB included,
    // is written as Jet4.
    const Format format = file.extension() == ".accdb" ? Format::Ace12 : Format::Jet4;
    try {
        // The clock starts before benchmarkDatabase is called, so the time covers building the
        // table plan as well as writing it.
        const auto start = std::chrono::steady_clock::now();
        writeDatabase(benchmarkDatabase(rows), file, format);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const auto bytes = std::filesystem::file_size(file);
        std::printf("rows            %llu\n", static_cast<unsigned long long>(rows));
        std::printf("time            %.2f s (%.0f rows/s)\n", seconds.count(),
                    double(rows) / seconds.count());
        // ru_maxrss is the peak for the whole process so far. On Linux it is in kilobytes, hence
        // the division by 1024 to get MB.
        std::printf("peak memory     %.1f MB (ru_maxrss)\n", double(usage.ru_maxrss) / 1024.0);
        std::printf("file            %.1f MB, %llu pages\n", double(bytes) / (1024.0 * 1024.0),
                    static_cast<unsigned long long>(bytes / 4096));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_jetwriter: %s\n", e.what());
        return 1;
    }
    if (!keep) std::filesystem::remove(file);
    return 0;
}
