// No document is ever written over an Access file of the run, nor over a file that is not a
// Base document: such a file is refused with one line, the others are converted.

#include "ConverterChild.h"
#include "../driver/Fixtures.h"
#include "jetwriter/DatabasePlan.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;
using jet::Cell;
using jet::ColumnType;

namespace {

// Counts matches, overlapping ones included, because each search resumes one character past the
// last match rather than past its end: count("aaa", "aa") finds matches at 0 and 1, so it gives 2.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Writes a small Jet4 database named Sales with one table T holding two Long rows. The same helper
// makes both the sources and the files that must survive, so the kept file is never empty.
void writeAccess(const fs::path& path) {
    jet::DatabasePlan plan;
    plan.name = "Sales";
    plan.tables.push_back(jet::listedTable("T", {{"ID", ColumnType::Long}},
                                           {{Cell::integer(1)}, {Cell::integer(2)}}));
    jet::writeDatabase(plan, path, jet::Format::Jet4);
}

// One way a document's path can land on a file that must survive. setUp builds the files in a
// fresh folder and returns the converter's arguments together with the path that is compared byte
// for byte.
struct Case {
    std::string name;
    // Makes the files in `folder` and returns the arguments, and the file that must stay.
    std::function<std::pair<std::vector<std::string>, fs::path>(const fs::path& folder)> setUp;
    // Text that must appear in the refusal line, once for each expected report.
    std::string report; // in the line about it
    // Also the expected number of lines carrying the program's prefix. In the two-source case,
    // Sales.mdb's document would overwrite the source Sales.odb, and Sales.odb's own document
    // would overwrite itself, so that case expects 2.
    size_t reports = 1; // lines; a source that would replace itself has one of its own
};

} // namespace

TEST(SourceProtection, AFileWhereItsDocumentWouldGoStaysByteForByte) {
    const std::string replace = "would replace the Access file";
    const std::vector<Case> cases = {
        {"an Access file named .odb, beside its source",
         [](const fs::path& f) {
             // The file is both the source and, beside itself, the path of its own document.
             writeAccess(f / "Sales.odb");
             return std::pair{std::vector<std::string>{"--beside-source", (f / "Sales.odb")},
                              f / "Sales.odb"};
         },
         replace},
        {"an Access file named .odb, -o its own folder",
         [](const fs::path& f) {
             writeAccess(f / "Sales.odb");
             // With -o naming the source's own folder, the document path is again the source.
             return std::pair{std::vector<std::string>{"-o", f, (f / "Sales.odb")},
                              f / "Sales.odb"};
         },
         replace},
        {"the document's path a symbolic link to the source",
         [](const fs::path& f) {
             fs::create_directory(f / "out");
             writeAccess(f / "Sales.mdb");
             // Writing out/Sales.odb would follow the link into Sales.mdb, so the kept file is the
             // link's target.
             fs::create_symlink(f / "Sales.mdb", f / "out" / "Sales.odb");
             return std::pair{std::vector<std::string>{"-o", f / "out", (f / "Sales.mdb")},
                              f / "Sales.mdb"};
         },
         replace},
        {"the document's path a hard link to the source",
         [](const fs::path& f) {
             fs::create_directory(f / "out");
             writeAccess(f / "Sales.mdb");
             // The two paths differ as strings but name the same file, so only a check of file
             // identity finds the clash.
             fs::create_hard_link(f / "Sales.mdb", f / "out" / "Sales.odb");
             return std::pair{std::vector<std::string>{"-o", f / "out", (f / "Sales.mdb")},
                              f / "Sales.mdb"};
         },
         replace},
        {"another source of the run where the document would go",
         [](const fs::path& f) {
             writeAccess(f / "Sales.mdb");
             writeAccess(f / "Sales.odb");
             return std::pair{std::vector<std::string>{"--beside-source", f / "Sales.mdb",
                                                       f / "Sales.odb"},
                              f / "Sales.odb"};
         },
         replace, 2},
        {"a file that is not a Base document where the document would go",
         [](const fs::path& f) {
             writeAccess(f / "Sales.mdb");
             // Only Sales.mdb is a source here. The kept file is the plain-text file, and its
             // refusal carries a report of its own.
             std::ofstream(f / "Sales.odb") << "the user's notes\n";
             return std::pair{std::vector<std::string>{"--beside-source", f / "Sales.mdb"},
                              f / "Sales.odb"};
         },
         "exists and is not a Base document"},
    };
    for (const Case& c : cases) {
        for (const char* engine : {"hsqldb", "firebird"}) {
            SCOPED_TRACE(c.name + " (" + engine + ")");
            ScratchFolder folder;
            auto [args, kept] = c.setUp(folder.path());
            // Another file of the run is converted all the same.
            writeAccess(folder.path() / "Other.mdb");
            args.push_back(folder.path() / "Other.mdb");
            // Putting the engine option first makes args[2] the first argument from setUp, which
            // the -o check below relies on.
            args.insert(args.begin(), {"--engine", engine});
            const std::string before = readAll(kept);
            // An empty snapshot would make the later byte comparison prove little.
            ASSERT_FALSE(before.empty());
            fs::create_directory(folder.path() / "tmp");
            ConverterChild run(args, folder.path() / "tmp", folder.path() / "stderr");
            // Exit status 1 is expected even though Other.mdb is converted.
            EXPECT_EQ(run.wait(), 1);
            const std::string err = readAll(folder.path() / "stderr");
            EXPECT_TRUE(readAll(kept) == before);
            // Every prefixed line must be a refusal, so the run reports nothing else.
            EXPECT_EQ(count(err, "varrowmere-convert: "), c.reports) << err;
            EXPECT_EQ(count(err, c.report), c.reports) << err;
            const fs::path otherDocument =
                args[2] == "-o" ? fs::path(args[3]) / "Other.odb" : folder.path() / "Other.odb";
            EXPECT_TRUE(fs::is_regular_file(otherDocument)) << err;
        }
    }
}
