// Statements the engine rejects raise SqlError with the engine's own message; the document
// stays usable and what ran before and after is kept.

#include "OfficeTestSupport.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"

namespace varrowmere::test {
namespace {

// engineMessage is a fragment searched for in the error text, not the whole message.
struct RejectedCase {
    const char* what;
    const char* sql;
    const char* engineMessage;
};

class StatementErrorTest : public ScratchFolderTest {};

// Each case runs against the same open document and must throw SqlError whose text holds
// "SQLException" and the fragment. The cases fail on a duplicate table, an overlong value, a
// syntax error and an unknown table. None of them adds a row, as the final query shows only IDs 1
// and 5.
TEST_F(StatementErrorTest, RejectedStatementsCarryTheEngineMessageAndLaterOnesStillRun) {
    const RejectedCase cases[] = {
        {"same table twice", R"(CREATE TABLE "T"( "ID" BIGINT , "Name" VARCHAR(3)  ))",
         "Table already exists"},
        {"value too long", R"(INSERT INTO "T"( "ID", "Name" ) VALUES (2, 'Four' ))", "too long"},
        {"syntax error",
         R"(INSERT INTO "T"( "ID", "Name" ) VALUES (3, 'x' )"
         R"( garbage)",
         "Unexpected token"},
        {"unknown table", R"(INSERT INTO "Nope"( "ID" ) VALUES (4 ))", "Table not found"},
    };
    HsqldbOffice office;
    const std::string path = at("Errors.odb");
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    statement.execute(R"(CREATE TABLE "T"( "ID" BIGINT , "Name" VARCHAR(3)  ))");
    statement.execute(R"(INSERT INTO "T"( "ID", "Name" ) VALUES (1, 'One' ))");
    for (const auto& c : cases) {
        try {
            statement.execute(c.sql);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SqlError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("SQLException"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.engineMessage), std::string::npos) << c.what << ": " << text;
        }
    }
    // 'Abc' is exactly three characters, the column's limit, so it is accepted where 'Four' was
    // not. This proves the document still runs statements after four rejections.
    statement.execute(R"(INSERT INTO "T"( "ID", "Name" ) VALUES (5, 'Abc' ))");
    document->finish();

    const auto rows =
        OdbDatabase::open(path).query(R"(SELECT "ID", "Name" FROM "T" ORDER BY "ID")");
    EXPECT_EQ(rows, (std::vector<TextRow>{{"1", "One"}, {"5", "Abc"}}));
}

// The whole message is compared: the Java exception class, the engine's text, and the statement it
// quotes, which shows only CREATE TABLE "T" without the column list.
TEST_F(StatementErrorTest, ErrorTextIsTheJavaExceptionDescription) {
    HsqldbOffice office;
    auto document = office.createDocument(at("Text.odb"));
    document->statement().execute(R"(CREATE TABLE "T"( "ID" BIGINT ))");
    try {
        document->statement().execute(R"(CREATE TABLE "T"( "ID" BIGINT ))");
        FAIL() << "accepted";
    } catch (const SqlError& error) {
        EXPECT_STREQ(error.what(), "java.sql.SQLException: Table already exists: T in statement "
                                   "[CREATE TABLE \"T\"]");
    }
}

} // namespace
} // namespace varrowmere::test
