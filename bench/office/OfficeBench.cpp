// Prints the Base document writer's figures: rows per second into one document, as INSERT
// statement text (the way SQL Preview's statements run) and as row batches (the way a
// conversion sends them), the file-end time, peak memory, and the overhead of one empty
// document once Java is running. Times are wall clock and the process's CPU time (all threads,
// the JVM's included), which says more on a busy machine.
//
//   office_bench [rows, default 1000000] [empty documents, default 50]

#include "convert/values/RowBatch.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"
#include "platform/odb/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <ctime>
#include <sys/resource.h>

using namespace varrowmere;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CLOCK_PROCESS_CPUTIME_ID sums the CPU time of every thread in this process, so the JVM's threads
// count here too, unlike the wall time from secondsSince.
double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Integer division truncates: a peak of 2047 KB (Linux reports ru_maxrss in KB) prints as 1 MB.
long peakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Each field cycles with i: for i = 13 the date is 1913-02-14. Days stop at 28, so every date is
// valid in every month. The doubled quote in O''Brien sends a literal apostrophe through the SQL
// string quoting.
std::string insertFor(long i) {
    char date[16];
    std::snprintf(date, sizeof date, "%04ld-%02ld-%02ld", 1900 + i % 120, 1 + i % 12, 1 + i % 28);
    return "INSERT INTO \"Customers\"( \"ID\", \"Name\", \"Born\" ) VALUES (" + std::to_string(i) +
           ", 'Customer " + std::to_string(i) + " O''Brien', {d '" + date + "'} )";
}

} // namespace

int main(int argc, char** argv) {
    // atol and atoi return 0 for text that is not a number.
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int emptyDocuments = argc > 2 ? std::atoi(argv[2]) : 50;
    TempFolder out("varrowmere-office-bench");
    HsqldbOffice office;

    // The first document is timed on its own because it pays for starting Java. The loop below
    // then measures only the per-document cost once the JVM is running.
    const auto startup = Clock::now();
    office.createDocument(out.path() + "/warmup.odb")->finish();
    std::printf("first document (starts Java):  %8.1f ms\n", secondsSince(startup) * 1000);

    const auto overheadStart = Clock::now();
    for (int i = 0; i < emptyDocuments; ++i) {
        office.createDocument(out.path() + "/empty" + std::to_string(i) + ".odb")->finish();
    }
    std::printf("empty document, create+finish: %8.1f ms each (%d documents)\n",
                secondsSince(overheadStart) * 1000 / emptyDocuments, emptyDocuments);

    const std::string createTable =
        R"(CREATE TABLE "Customers"( "ID" BIGINT , "Name" VARCHAR(75) , "Born" DATE  ))";
    const std::string path = out.path() + "/Customers.odb";
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    statement.execute(createTable);
    // Only the INSERT loop is timed. The CREATE TABLE runs before the clock starts, while the
    // string building in insertFor counts toward the statement rate.
    auto insertStart = Clock::now();
    double cpuStart = cpuSeconds();
    for (long i = 0; i < rows; ++i)
        statement.execute(insertFor(i));
    double insertSeconds = secondsSince(insertStart);
    std::printf("INSERT statements:             %8ld in %.1f s = %.0f statements/s, CPU %.1f s\n",
                rows, insertSeconds, rows / insertSeconds, cpuSeconds() - cpuStart);

    // finish is timed separately because it shuts the database down and packages the file, so its
    // cost is kept out of the row rate.
    auto finishStart = Clock::now();
    cpuStart = cpuSeconds();
    document->finish();
    std::printf("file end (SHUTDOWN + package): %8.1f s, CPU %.1f s, document %.1f MB\n",
                secondsSince(finishStart), cpuSeconds() - cpuStart,
                std::filesystem::file_size(path) / 1e6);

    // Reopens the finished file and counts its rows, as a check that the inserts reached it. A
    // NULL count prints as ?.
    const auto count = OdbDatabase::open(path).query("SELECT COUNT(*) FROM \"Customers\"");
    std::printf("rows read back from the file:  %8s\n", count.at(0).at(0).value_or("?").c_str());

    // The same rows as batches of typed values.
    std::vector<Field> fields(3);
    fields[0] = {"ID", FieldType::LongInteger, 4};
    fields[1] = {"Name", FieldType::Text, 50};
    fields[2] = {"Born", FieldType::DateTime, 8};
    DatatypeList datatypes;
    // The schema comes from the typed fields through describeTable, with an empty datatype list.
    // That one schema builds both the CREATE TABLE text and the batch.
    const TableSchema schema = describeTable("Customers", fields, datatypes);
    const std::string batchPath = out.path() + "/Batches.odb";
    auto batchDocument = office.createDocument(batchPath);
    batchDocument->statement().execute(createTableStatement(schema));
    RowBatch batch(schema);
    auto inserter = batchDocument->statement().prepareRows(batch);
    // Without an inserter the batch figures cannot be taken, so the run ends with 1, after the
    // statement figures have already been printed.
    if (!inserter) {
        std::printf("row batches: not available (varrowmere-hsqldb.jar missing)\n");
        return 1;
    }
    Row row(3);
    insertStart = Clock::now();
    cpuStart = cpuSeconds();
    for (long i = 0; i < rows; ++i) {
        row[0].setInteger(i);
        // Typed text needs no SQL escaping, so the apostrophe stays single here.
        row[1].setText("Customer " + std::to_string(i) + " O'Brien");
        row[2].setDateTime({1900 + static_cast<int>(i % 120), 1 + static_cast<int>(i % 12),
                            1 + static_cast<int>(i % 28)});
        batch.add(row);
        // The batch is sent every 1000 rows and cleared for reuse. The call after the loop sends
        // the remainder, which is empty when rows is a multiple of 1000 (1,000,000 leaves 0).
        if (batch.rows() == 1000) {
            inserter->insert(batch);
            batch.clear();
        }
    }
    inserter->insert(batch);
    insertSeconds = secondsSince(insertStart);
    std::printf("row batches of 1000:           %8ld in %.1f s = %.0f rows/s, CPU %.1f s\n", rows,
                insertSeconds, rows / insertSeconds, cpuSeconds() - cpuStart);
    // The inserter was made from this document's statement. It is released before the document is
    // finished, and before the finish is timed.
    inserter.reset();
    finishStart = Clock::now();
    cpuStart = cpuSeconds();
    batchDocument->finish();
    std::printf("file end (SHUTDOWN + package): %8.1f s, CPU %.1f s, document %.1f MB\n",
                secondsSince(finishStart), cpuSeconds() - cpuStart,
                std::filesystem::file_size(batchPath) / 1e6);
    // This peak covers the whole run: every document written and the JVM inside this process.
    std::printf("peak memory (RSS, with JVM):   %8ld MB\n", peakRssMb());
    return 0;
}
