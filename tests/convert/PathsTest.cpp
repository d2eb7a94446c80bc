/*
 * Checks the path helpers a conversion run uses to name its output. normalisePath collapses
 * doubled slashes in one pass. fileNameOf and folderOf split at the last slash, and stripExtension
 * drops only a real extension. outputPathFor puts the source's stem plus .odb either beside the
 * source or in the output folder, and documentUrl turns that path into a file URL.
 */
#include "convert/run/Paths.h"

#include "convert/design/SourceDatabase.h"

#include <gtest/gtest.h>

using namespace varrowmere;

TEST(Paths, NormalisePath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/out//Sales.odb", "/out/Sales.odb"},
        {"/out///Sales.odb", "/out//Sales.odb"}, // one pass: three become two
        {"/out/Sales.odb", "/out/Sales.odb"},
        {"//server//share/x", "//server/share/x"},
        {"////server/x", "//server/x"},
        {"///", "//"},
        {"rel//x", "rel/x"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(normalisePath(in), out) << in;
}

TEST(Paths, Pieces) {
    EXPECT_EQ(fileNameOf("/in/Sales.2021.mdb"), "Sales.2021.mdb");
    EXPECT_EQ(fileNameOf("Sales.mdb"), "Sales.mdb");
    EXPECT_EQ(folderOf("/in/Sales.mdb"), "/in/");
    EXPECT_EQ(folderOf("Sales.mdb"), "");
    EXPECT_EQ(stripExtension("Sales.2021.mdb"), "Sales.2021");
    // A name whose only dot is its first character has no extension to strip.
    EXPECT_EQ(stripExtension(".profile"), ".profile");
    EXPECT_EQ(stripExtension("a.b.mdb"), "a.b");
    EXPECT_EQ(stripExtension("Sales"), "Sales");
    EXPECT_EQ(stripExtension(""), "");
}

TEST(Paths, OutputPathAndUrl) {
    EXPECT_EQ(outputPathFor("/in/Sales.2021.mdb", "/out/", false), "/out/Sales.2021.odb");
    // With the flag set, the source's own folder is used and the output folder argument is
    // ignored.
    EXPECT_EQ(outputPathFor("/in/Sales.2021.mdb", "/out/", true), "/in/Sales.2021.odb");
    EXPECT_EQ(outputPathFor("/in/Sales", "/out", true), "/in/Sales.odb");
    // Files with the same stem from different folders and extensions map to one output path, so a
    // later one would overwrite an earlier one.
    EXPECT_EQ(outputPathFor("/a/Same.mdb", "/out/", false),
              outputPathFor("/b/Same.accdb", "/out/", false));
    EXPECT_EQ(documentUrl("/out/Sales.2021.odb"), "file:///out/Sales.2021.odb");
}
