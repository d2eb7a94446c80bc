// A series of statements crosses into the engine in one call and runs up to the first one the
// engine rejects: what ran is in the document, the rejection reads as execute() would report
// it, and nothing after it ran.

#include "OfficeTestSupport.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"

#include <string_view>
#include <vector>

namespace varrowmere::test {
namespace {

class StatementSeriesTest : public ScratchFolderTest {};

const char* const CreateT = R"(CREATE TABLE "T"( "ID" BIGINT , "Name" VARCHAR(3)  ))";

std::string failureText(const Statement::SeriesOutcome& outcome) {
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const SqlError& error) {
        return error.what();
    } catch (const std::exception& other) {
        return std::string("not an SqlError: ") + other.what();
    }
}

TEST_F(StatementSeriesTest, RunsUpToTheRejectedStatementWhichFailsAsOnItsOwn) {
    HsqldbOffice office;
    const std::string path = at("Series.odb");
    auto document = office.createDocument(path);
    Statement& statement = document->statement();

    // Text beyond U+FFFF takes two UTF-16 units: the texts after it still start where they do.
    const std::vector<std::string_view> series = {
        CreateT,
        R"(INSERT INTO "T"( "ID", "Name" ) VALUES (1, '😀x' ))",
        R"(INSERT INTO "T"( "ID", "Name" ) VALUES (2, 'Åbo' ))",
        R"(INSERT INTO "T"( "ID", "Name" ) VALUES (3, 'Four' ))", // too long
        R"(INSERT INTO "T"( "ID", "Name" ) VALUES (4, 'd' ))",
    };
    const Statement::SeriesOutcome outcome = statement.executeSeries(series);
    EXPECT_EQ(outcome.ran, 3u);
    ASSERT_TRUE(outcome.failure);
    const std::string text = failureText(outcome);

    // The same statement on its own is refused with the same words.
    try {
        statement.execute(std::string(series[3]));
        ADD_FAILURE() << "accepted on its own";
    } catch (const SqlError& error) {
        EXPECT_EQ(text, error.what());
    }
    EXPECT_NE(text.find("too long"), std::string::npos) << text;

    // The series goes on from after the rejected statement.
    const Statement::SeriesOutcome rest = statement.executeSeries({series.begin() + 4, 1});
    EXPECT_EQ(rest.ran, 1u);
    EXPECT_FALSE(rest.failure);
    EXPECT_EQ(statement.executeSeries({}).ran, 0u);
    document->finish();

    const auto rows =
        OdbDatabase::open(path).query(R"(SELECT "ID", "Name" FROM "T" ORDER BY "ID")");
    EXPECT_EQ(rows, (std::vector<TextRow>{{"1", "😀x"}, {"2", "Åbo"}, {"4", "d"}}));
}

TEST_F(StatementSeriesTest, AFirstStatementRejectedRunsNothingAndAFinishedDocumentRefuses) {
    HsqldbOffice office;
    auto document = office.createDocument(at("First.odb"));
    Statement& statement = document->statement();
    statement.execute(CreateT);
    const std::vector<std::string_view> series = {CreateT, R"(INSERT INTO "T" VALUES (1, 'a'))"};
    const Statement::SeriesOutcome outcome = statement.executeSeries(series);
    EXPECT_EQ(outcome.ran, 0u);
    EXPECT_NE(failureText(outcome).find("Table already exists"), std::string::npos);
    document->finish();
    EXPECT_THROW(statement.executeSeries(series), DocumentError);
}

} // namespace
} // namespace varrowmere::test
