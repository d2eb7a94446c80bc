#include "convert/Paths.h"

#include "convert/SourceDatabase.h"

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
        EXPECT_EQ(NormalisePath(in), out) << in;
}

TEST(Paths, Pieces) {
    EXPECT_EQ(FileNameOf("/in/Sales.2021.mdb"), "Sales.2021.mdb");
    EXPECT_EQ(FileNameOf("Sales.mdb"), "Sales.mdb");
    EXPECT_EQ(FolderOf("/in/Sales.mdb"), "/in/");
    EXPECT_EQ(FolderOf("Sales.mdb"), "");
    EXPECT_EQ(StripExtension("Sales.2021.mdb"), "Sales.2021");
    EXPECT_EQ(StripExtension(".profile"), ".profile");
    EXPECT_EQ(StripExtension("a.b.mdb"), "a.b");
    EXPECT_EQ(StripExtension("Sales"), "Sales");
    EXPECT_EQ(StripExtension(""), "");
}

TEST(Paths, OutputPathAndUrl) {
    EXPECT_EQ(outputPathFor("/in/Sales.2021.mdb", "/out/", false), "/out/Sales.2021.odb");
    EXPECT_EQ(outputPathFor("/in/Sales.2021.mdb", "/out/", true), "/in/Sales.2021.odb");
    EXPECT_EQ(outputPathFor("/in/Sales", "/out", true), "/in/Sales.odb");
    EXPECT_EQ(outputPathFor("/a/Same.mdb", "/out/", false),
              outputPathFor("/b/Same.accdb", "/out/", false));
    EXPECT_EQ(documentUrl("/out/Sales.2021.odb"), "file:///out/Sales.2021.odb");
}

TEST(ConnectionString, ProviderByExtension) {
    EXPECT_EQ(connectionStringFor("/data/Orders.ACCDB"),
              "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/Orders.ACCDB;JET OLEDB:Database "
              "Password=");
    EXPECT_EQ(connectionStringFor("/data/Orders.mdb"),
              "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=/data/Orders.mdb;JET OLEDB:Database "
              "Password=");
    EXPECT_EQ(connectionStringFor("/data/Orders.MDB").substr(0, 8), "PROVIDER");
    EXPECT_EQ(connectionStringFor("/data/Orders.txt").substr(0, 8), "PROVIDER");
    EXPECT_EQ(dataSourceOf(connectionStringFor("/data/a;b.accdb")), "/data/a;b.accdb");
}
