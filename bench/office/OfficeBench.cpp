// Prints the Base document writer's figures: statements per second for generated INSERT
// statements into one document, the file-end time, peak memory, and the overhead of one empty
// document once Java is running.
//
//   office_bench [rows, default 1000000] [empty documents, default 50]

#include "platform/office/HsqldbOffice.h"
#include "platform/office/OdbDatabase.h"
#include "platform/office/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

using namespace varrowmere;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::string insertFor(long i) {
    char date[16];
    std::snprintf(date, sizeof date, "%04ld-%02ld-%02ld", 1900 + i % 120, 1 + i % 12, 1 + i % 28);
    return "INSERT INTO \"Customers\"( \"ID\", \"Name\", \"Born\" ) VALUES (" + std::to_string(i) +
           ", 'Customer " + std::to_string(i) + " O''Brien', {d '" + date + "'} )";
}

} // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int emptyDocuments = argc > 2 ? std::atoi(argv[2]) : 50;
    TempFolder out("varrowmere-office-bench");
    HsqldbOffice office;

    const auto startup = Clock::now();
    office.createDocument(out.path() + "/warmup.odb")->finish();
    std::printf("first document (starts Java):  %8.1f ms\n", secondsSince(startup) * 1000);

    const auto overheadStart = Clock::now();
    for (int i = 0; i < emptyDocuments; ++i) {
        office.createDocument(out.path() + "/empty" + std::to_string(i) + ".odb")->finish();
    }
    std::printf("empty document, create+finish: %8.1f ms each (%d documents)\n",
                secondsSince(overheadStart) * 1000 / emptyDocuments, emptyDocuments);

    const std::string path = out.path() + "/Customers.odb";
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    statement.execute(
        R"(CREATE TABLE "Customers"( "ID" BIGINT , "Name" VARCHAR(75) , "Born" DATE  ))");
    const auto insertStart = Clock::now();
    for (long i = 0; i < rows; ++i)
        statement.execute(insertFor(i));
    const double insertSeconds = secondsSince(insertStart);
    std::printf("INSERT statements:             %8ld in %.1f s = %.0f statements/s\n", rows,
                insertSeconds, rows / insertSeconds);

    const auto finishStart = Clock::now();
    document->finish();
    std::printf("file end (SHUTDOWN + package): %8.1f s, document %.1f MB\n",
                secondsSince(finishStart), std::filesystem::file_size(path) / 1e6);

    const auto count = OdbDatabase::open(path).query("SELECT COUNT(*) FROM \"Customers\"");
    std::printf("rows read back from the file:  %8s\n", count.at(0).at(0).value_or("?").c_str());
    std::printf("peak memory (RSS, with JVM):   %8ld MB\n", peakRssMb());
    return 0;
}
