// Builds the INSERT INTO statements of 1,000,000 rows (ID, Name, Born and a memo) and prints
// rows per second and peak memory. Usage: statement_bench [rows]

#include "convert/values/Statements.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace varrowmere;

// Builds one INSERT per row with a single builder and a single Row that are reused throughout.
// Adding up each statement's length keeps the work from being optimised away and gives the volume
// of SQL produced.
int main(int argc, char* argv[]) {
    // atol returns 0 for a non-number, which makes the loop run no times.
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::vector<Field> fields(4);
    fields[0] = {"ID", FieldType::LongInteger, 4};
    fields[1] = {"Name", FieldType::Text, 50};
    fields[2] = {"Born", FieldType::DateTime, 8};
    fields[3] = {"Notes", FieldType::Memo, 536870910};
    DatatypeList datatypes;
    const TableSchema schema = describeTable("Customers", fields, datatypes);
    InsertBuilder builder(schema);

    Row row(4);
    const std::string memo(300, 'm');
    size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < rows; ++i) {
        row[0].setInteger(i);
        // Rows where i % 7 is 0 (0, 7, 14, …) get O'Brien, so the apostrophe's quoting is timed
        // too.
        row[1].setText(i % 7 ? "Smith" : "O'Brien");
        row[2].setDateTime({1970 + static_cast<int>(i % 50), 1 + static_cast<int>(i % 12),
                            1 + static_cast<int>(i % 28)});
        // Two rows in three carry the 300-byte memo, and every multiple of 3 is null.
        if (i % 3)
            row[3].setText(memo);
        else
            row[3].setNull();
        builder.build(row);
        bytes += builder.text().size();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("statements: %ld in %.3f s = %.0f rows/s (%.1f MB of SQL text)\n", rows, seconds,
                rows / seconds, bytes / 1e6);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
