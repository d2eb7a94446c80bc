// Prints what carrying pictures costs: a table of pictures (each a bitmap wrapped as Access
// wraps an inserted picture) converted with "Carry pictures, files and attachments", against
// writing the same picture bytes into a document through the database engine alone (the same
// INSERT statements, built in memory). Also the peak memory after each, which must not grow
// with the table, and the same conversion into a Firebird document (bytes bound as blobs).
//
//   picture_bench [rows, default 10000] [picture kB, default 50]

#include "convert/run/ConversionDriver.h"
#include "convert/values/SqlText.h"
#include "convert/values/Statements.h"
#include "jetwriter/DatabasePlan.h"
#include "jetwriter/OleObject.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/FirebirdOdb.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"
#include "platform/odb/TempFolder.h"

#include <chrono>
#include <cmath>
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

// A square-ish bitmap of about `kb` kilobytes, different for every row.
jet::Cell::Bytes pictureFor(uint64_t row, int kb) {
    const int side = static_cast<int>(std::sqrt(kb * 1024.0 / 3));
    return jet::smallBitmap(side, side, static_cast<int>(row % 251));
}

class QuietHost : public ConversionHost {
  public:
    QuietHost(std::string file, std::string folder,
              DocumentEngine engine = DocumentEngine::Hsqldb)
        : file_(std::move(file)) {
        options_.outputFolder = std::move(folder);
        options_.carryBinary = true;
        options_.engine = engine;
    }
    int fileCount() override { return 1; }
    std::string fileAt(int) override { return file_; }
    ConversionOptions options() override { return options_; }
    StopToken& stopToken() override { return stop_; }
    void fault(const Fault& fault) override {
        std::fprintf(stderr, "%s: %s\n", faultKindName(fault.kind), fault.cause.c_str());
    }
    PreviewResult showPreview(PreviewRun& run) override {
        return run.result(PreviewDecision::RunAll);
    }

  private:
    StopToken stop_;
    std::string file_;
    ConversionOptions options_;
};

} // namespace

int main(int argc, char** argv) {
    const uint64_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
    const int kb = argc > 2 ? std::atoi(argv[2]) : 50;
    TempFolder work("varrowmere-picture-bench");

    // The Access file: ID and a wrapped picture per row.
    jet::TablePlan table{"Pictures", {{"ID", jet::ColumnType::Long}, {"Picture", jet::ColumnType::Ole}},
                         rows, nullptr};
    table.row = [kb](uint64_t i) {
        return std::vector<jet::Cell>{jet::Cell::integer(static_cast<int64_t>(i)),
                                      jet::Cell::bytes(jet::oleWrappedBitmap(pictureFor(i, kb)))};
    };
    const jet::DatabasePlan plan{"Pictures", jet::Format::Ace12, {table}, {}, {}};
    const std::string source = work.path() + "/Pictures.accdb";
    auto start = Clock::now();
    jet::writeDatabase(plan, source, plan.format);
    const double pictureMb = double(pictureFor(0, kb).size()) * double(rows) / 1e6;
    std::printf("Access file written:           %8.1f s, %.0f MB (%llu rows, %.1f MB of pictures)\n",
                secondsSince(start), std::filesystem::file_size(source) / 1e6,
                static_cast<unsigned long long>(rows), pictureMb);

    HsqldbOffice office;
    office.createDocument(work.path() + "/warmup.odb")->finish(); // starts Java
    const long rssBefore = peakRssMb();

    // The engine alone: the same bytes, the same statements, built in memory.
    start = Clock::now();
    {
        auto document = office.createDocument(work.path() + "/Alone.odb");
        Statement& insert = document->statement();
        insert.execute(R"(CREATE TABLE "Pictures"( "ID" BIGINT , "Picture" LONGVARBINARY  ))");
        std::string statement;
        for (uint64_t i = 0; i < rows; ++i) {
            const jet::Cell::Bytes picture = pictureFor(i, kb);
            statement = R"(INSERT INTO "Pictures"( "ID", "Picture" ) VALUES ()" +
                        std::to_string(i) + ", '";
            sql::appendHex(statement, std::string_view(reinterpret_cast<const char*>(picture.data()),
                                                        picture.size()));
            statement += "' )";
            insert.execute(statement);
        }
        document->finish();
    }
    const double alone = secondsSince(start);
    const long rssAlone = peakRssMb();
    std::printf("engine alone (same bytes):     %8.1f s, %.1f MB/s of pictures, peak %ld MB\n",
                alone, pictureMb / alone, rssAlone);

    // Reading and statement text alone, nothing executed: where the conversion's own time goes.
    start = Clock::now();
    {
        AccessSourceProvider sources;
        auto database = sources.open(source);
        auto rows = database->openTable("Pictures");
        DatatypeList datatypes;
        const TableSchema schema = describeTable("Pictures", rows->fields(), datatypes,
                                                 {.carryBinary = true});
        InsertBuilder builder(schema);
        size_t bytes = 0;
        for (; !rows->atEnd(); rows->moveNext()) {
            builder.build(rows->row());
            bytes += builder.text().size();
        }
        std::printf("reading + statement text only: %8.1f s (%.0f MB of statements)\n",
                    secondsSince(start), bytes / 1e6);
    }

    // The whole conversion: read, unwrap, write.
    start = Clock::now();
    PreviewSession state;
    ConversionDriver driver(state, makeConversionEngine());
    QuietHost host(source, work.path() + "/");
    driver.run(host);
    const double carried = secondsSince(start);
    const long rssCarried = peakRssMb();
    std::printf("conversion with --binary:      %8.1f s, %.1f MB/s of pictures, peak %ld MB\n",
                carried, pictureMb / carried, rssCarried);
    std::printf("ratio conversion / engine:     %8.2f (target: at most 2)\n", carried / alone);
    std::printf("peak memory growth:            %8ld MB over the engine alone (%ld MB before)\n",
                rssCarried - rssAlone, rssBefore);

    const auto count = OdbDatabase::open(work.path() + "/Pictures.odb")
                           .query(R"(SELECT COUNT("Picture") FROM "Pictures")");
    std::printf("pictures read back:            %8s\n", count.at(0).at(0).value_or("?").c_str());

    // The same conversion into a Firebird document (the process's peak memory above already
    // holds Java's; the time is what compares).
    std::filesystem::create_directory(work.path() + "/firebird");
    start = Clock::now();
    QuietHost firebirdHost(source, work.path() + "/firebird/", DocumentEngine::Firebird);
    driver.run(firebirdHost);
    const double firebird = secondsSince(start);
    std::printf("conversion with --binary into Firebird: %.1f s, %.1f MB/s of pictures "
                "(%.2f × the HSQLDB conversion's time)\n",
                firebird, pictureMb / firebird, firebird / carried);
    const auto firebirdCount = FirebirdOdb::open(work.path() + "/firebird/Pictures.odb")
                                   .query(R"(SELECT COUNT("Picture") FROM "Pictures")");
    std::printf("pictures read back (Firebird): %8lld\n",
                static_cast<long long>(firebirdCount.at(0).at(0).integer));
    return 0;
}
