// Statements of every form the converter generates run in a real document; the reopened file
// gives every value back unchanged.

#include "OfficeTestSupport.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/office/OdbDatabase.h"

#include <optional>

namespace varrowmere::test {
namespace {

using Value = std::optional<std::string>;

class RoundTripTest : public ScratchFolderTest {};

TEST_F(RoundTripTest, ExampleTableRowsComeBackFromTheReopenedDocument) {
    HsqldbOffice office;
    const std::string path = at("Sales.odb");
    auto document = office.createDocument(path);
    Statement& oSQL = document->statement();
    oSQL.Execute(R"(CREATE TABLE "Customers"( "ID" BIGINT , "Name" VARCHAR(75) , "Born" DATE  ))");
    oSQL.Execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (1, 'Smith', {d '1970-01-02'} ))");
    oSQL.Execute(R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (2, '', Null ))");
    document->finish();

    auto db = OdbDatabase::open(path);
    EXPECT_EQ(db.tables(), std::vector<std::string>{"Customers"});
    EXPECT_EQ(db.tableKind("Customers"), "CACHED");
    const auto columns = db.columns("Customers");
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, "ID");
    EXPECT_EQ(columns[0].type, "BIGINT");
    EXPECT_EQ(columns[1].type, "VARCHAR");
    EXPECT_EQ(columns[1].size, 75);
    EXPECT_EQ(columns[2].type, "DATE");
    const auto rows = db.query(R"(SELECT "ID", "Name", "Born" FROM "Customers" ORDER BY "ID")");
    const std::vector<TextRow> expected = {{"1", "Smith", "1970-01-02"}, {"2", "", std::nullopt}};
    EXPECT_EQ(rows, expected);
}

} // namespace
} // namespace varrowmere::test
