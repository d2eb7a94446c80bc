// The Firebird forms of a table's design, run in the real engine after the rows: an identity
// column that continues past the stored numbers, primary keys, unique constraints, indexes and
// foreign keys with their rules, all still there in the reopened document.

#include "OfficeTestSupport.h"
#include "convert/design/KeyStatements.h"
#include "support/FirebirdOdb.h"
#include "platform/firebird/FirebirdOffice.h"

namespace varrowmere::test {
namespace {

class FirebirdKeysTest : public ScratchFolderTest {};

TEST_F(FirebirdKeysTest, IdentityContinuesAndKeysHoldInTheReopenedDocument) {
    FirebirdOffice office;
    const std::string path = at("Keys.odb");
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    const SqlDialect d = SqlDialect::Firebird;
    statement.execute("CREATE TABLE \"Customers\"( \"ID\" BIGINT " + identityClause(d) +
                      " NOT NULL, \"Code\" VARCHAR(10) , \"Name\" VARCHAR(25)  )");
    statement.execute(R"(CREATE TABLE "Orders"( "No" BIGINT NOT NULL, "Customer" BIGINT  ))");
    // Autonumbers with gaps, as Access keeps them.
    for (const char* row : {"(1, 'A', 'Smith')", "(2, 'B', 'Jones')", "(7, 'C', 'Brown')"})
        statement.execute(
            std::string(R"(INSERT INTO "Customers"( "ID", "Code", "Name" ) VALUES )") + row);
    for (const char* row : {"(10, 1)", "(11, 7)", "(12, 7)"})
        statement.execute(std::string(R"(INSERT INTO "Orders"( "No", "Customer" ) VALUES )") + row);

    statement.execute(addPrimaryKeyStatement("Customers", "PK_Customers", {"ID"}));
    statement.execute(restartIdentityStatement("Customers", "ID", 7, d));
    statement.execute(addUniqueStatement("Customers", "UQ_Customers_Code", {"Code"}));
    statement.execute(createIndexStatement("Customers", "IX_Customers_Name", {"Name"}));
    statement.execute(addPrimaryKeyStatement("Orders", "PK_Orders", {"No"}));
    ForeignKey key{"FK_Orders_Customers",
                   "Orders",
                   {"Customer"},
                   "Customers",
                   {"ID"},
                   ReferentialAction::Cascade,
                   ReferentialAction::Cascade};
    statement.execute(addForeignKeyStatement(key));
    // A rule the stored rows break is refused; the rows stay.
    EXPECT_THROW(
        statement.execute(addUniqueStatement("Orders", "UQ_Orders_Customer", {"Customer"})),
        SqlError);
    document->finish();

    FirebirdOdb odb = FirebirdOdb::open(path);
    EXPECT_EQ(odb.primaryKey("Customers"), std::vector<std::string>{"ID"});
    EXPECT_EQ(odb.primaryKey("Orders"), std::vector<std::string>{"No"});
    EXPECT_EQ(odb.query(R"(SELECT COUNT(*) FROM "Orders")").at(0).at(0).integer, 3);
    // A row added without its number gets the next one after the largest stored.
    odb.execute(R"(INSERT INTO "Customers"( "Code", "Name" ) VALUES ('D', 'New'))");
    const auto added = odb.query(R"(SELECT "ID" FROM "Customers" WHERE "Code" = 'D')");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0][0].integer, 8);
    EXPECT_THROW(odb.execute(R"(INSERT INTO "Customers"( "Code" ) VALUES ('A'))"), SqlError);
    EXPECT_THROW(odb.execute(R"(INSERT INTO "Orders"( "No", "Customer" ) VALUES (13, 99))"),
                 SqlError);
    // Cascades: a changed customer number follows into its orders, a deleted one takes them.
    odb.execute(R"(UPDATE "Customers" SET "ID" = 70 WHERE "ID" = 7)");
    EXPECT_EQ(
        odb.query(R"(SELECT COUNT(*) FROM "Orders" WHERE "Customer" = 70)").at(0).at(0).integer, 2);
    odb.execute(R"(DELETE FROM "Customers" WHERE "ID" = 70)");
    EXPECT_EQ(odb.query(R"(SELECT COUNT(*) FROM "Orders")").at(0).at(0).integer, 1);
    const auto indexes = odb.query(
        "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_Customers_Name'");
    EXPECT_EQ(indexes.size(), 1u);
}

TEST(KeyStatements, FormsOfEachDialect) {
    EXPECT_EQ(restartIdentityStatement("T", "ID", 41, SqlDialect::Firebird),
              R"(ALTER TABLE "T" ALTER COLUMN "ID" RESTART WITH 41)");
    EXPECT_EQ(restartIdentityStatement("T", "ID", 41, SqlDialect::Hsqldb),
              R"(ALTER TABLE "T" ALTER COLUMN "ID" RESTART WITH 42)");
    EXPECT_EQ(addForeignKeyStatement({"FK",
                                      "Order \"Lines\"",
                                      {"A", "B"},
                                      "P",
                                      {"X", "Y"},
                                      ReferentialAction::NoAction,
                                      ReferentialAction::SetNull}),
              R"(ALTER TABLE "Order ""Lines""" ADD CONSTRAINT "FK" FOREIGN KEY ("A", "B") )"
              R"(REFERENCES "P" ("X", "Y") ON DELETE SET NULL)");
}

} // namespace
} // namespace varrowmere::test
