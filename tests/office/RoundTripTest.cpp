// Statements of every form the converter generates run in a real document; the reopened file
// gives every value back unchanged.

#include "OfficeTestSupport.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"

#include <optional>

namespace varrowmere::test {
namespace {

// The fixture adds nothing to ScratchFolderTest: each test writes its documents inside the
// inherited scratch folder through at().
class RoundTripTest : public ScratchFolderTest {};

// Writes a small table, finishes the document, then reopens the file with OdbDatabase to check the
// table kind, the column types and sizes, and the rows.
TEST_F(RoundTripTest, ExampleTableRowsComeBackFromTheReopenedDocument) {
    HsqldbOffice office;
    const std::string path = at("Sales.odb");
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    statement.execute(
        R"(CREATE TABLE "Customers"( "ID" BIGINT , "Name" VARCHAR(75) , "Born" DATE  ))");
    statement.execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (1, 'Smith', {d '1970-01-02'} ))");
    // An empty text and a Null date in one row: the expected rows below tell them apart as "" and
    // std::nullopt.
    statement.execute(R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (2, '', Null ))");
    document->finish();

    auto db = OdbDatabase::open(path);
    EXPECT_EQ(db.tables(), std::vector<std::string>{"Customers"});
    // A plain CREATE TABLE must come back as a CACHED table.
    EXPECT_EQ(db.tableKind("Customers"), "CACHED");
    const auto columns = db.columns("Customers");
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, "ID");
    EXPECT_EQ(columns[0].type, "BIGINT");
    EXPECT_EQ(columns[1].name, "Name");
    EXPECT_EQ(columns[1].type, "VARCHAR");
    EXPECT_EQ(columns[1].size, 75);
    EXPECT_EQ(columns[2].type, "DATE");
    // ORDER BY fixes the row order that expected is compared against.
    const auto rows = db.query(R"(SELECT "ID", "Name", "Born" FROM "Customers" ORDER BY "ID")");
    const std::vector<TextRow> expected = {{"1", "Smith", "1970-01-02"}, {"2", "", std::nullopt}};
    EXPECT_EQ(rows, expected);
}

// One row per case: the literal as the statement generators write it, and the value the
// engine gives back as text.
struct LiteralCase {
    const char* column;
    const char* type;
    std::string literal;
    std::optional<std::string> stored;
};

// Doubles each single quote inside the SQL quotes, so O'Brien becomes 'O''Brien'.
std::string quoteText(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

TEST_F(RoundTripTest, EveryLiteralFormKeepsItsValue) {
    // Appends numbered CRLF-ended lines until the text reaches 100000 characters, then cuts it to
    // exactly 100000, so the last line may stop partway.
    const std::string memo = [] {
        std::string text;
        for (int i = 0; text.size() < 100000; ++i)
            text += "memo line " + std::to_string(i) + "\r\n";
        return text.substr(0, 100000);
    }();
    // stored is the engine's text for the value and may differ in form from the literal: -1 reads
    // back as true, 1E+20 as 1.0E20, and the half second as nine fraction digits.
    const std::vector<LiteralCase> cases = {
        {"Yes", "BOOLEAN", "-1", "true"},
        {"No", "BOOLEAN", "0", "false"},
        {"Huge", "DOUBLE", "1E+20", "1.0E20"},
        {"Tiny", "DOUBLE", "-2.5E-7", "-2.5E-7"},
        {"Quote", "VARCHAR(20)", quoteText("O'Brien"), "O'Brien"},
        {"Emoji", "VARCHAR(20)", quoteText("Zoë 😀 𝄞"), "Zoë 😀 𝄞"},
        {"Lines", "LONGVARCHAR", quoteText("one\r\ntwo\nthree\r"), "one\r\ntwo\nthree\r"},
        {"Memo", "LONGVARCHAR", quoteText(memo), memo},
        {"Stamp", "TIMESTAMP", "{ts '1999-12-31 23:59:00.5'}", "1999-12-31 23:59:00.500000000"},
        {"Day", "DATE", "{d '1970-01-02'}", "1970-01-02"},
        {"Nothing", "VARCHAR(5)", "Null", std::nullopt},
    };
    // Doubled double quotes escape inside quoted names, so the table is named a"b and each column
    // is x" plus the case name. All four strings grow in case order, so column i of the single row
    // matches cases[i].
    std::string create = R"(CREATE TABLE "a""b"( "ID" INTEGER )";
    std::string names = R"("ID")";
    std::string values = "1";
    std::string select = "SELECT ";
    for (const auto& c : cases) {
        create += std::string(R"(, "x"")") + c.column + "\" " + c.type + " ";
        names += std::string(R"(, "x"")") + c.column + "\"";
        values += ", " + c.literal;
        // "SELECT " is 7 characters long, so only the first column is written without a leading
        // comma.
        select += std::string(select.size() > 7 ? ", " : "") + R"("x"")" + c.column + "\"";
    }
    HsqldbOffice office;
    const std::string path = at("Literals.odb");
    auto document = office.createDocument(path);
    document->statement().execute(create + " )");
    document->statement().execute(R"(INSERT INTO "a""b"( )" + names + " ) VALUES (" + values +
                                  " )");
    document->finish();

    auto db = OdbDatabase::open(path);
    // The name comes back unescaped, as a"b.
    ASSERT_EQ(db.tables(), std::vector<std::string>{"a\"b"});
    const auto rows = db.query(select + R"( FROM "a""b")");
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rows[0][i], cases[i].stored) << cases[i].column;
    }
}

// Once abandoned, the document refuses further statements and finish() with DocumentError, and
// nothing appears at the path.
TEST_F(RoundTripTest, AbandonedDocumentWritesNothing) {
    HsqldbOffice office;
    const std::string path = at("Abandoned.odb");
    auto document = office.createDocument(path);
    document->statement().execute(R"(CREATE TABLE "T"( "N" INTEGER ))");
    document->statement().execute(R"(INSERT INTO "T"( "N" ) VALUES (7 ))");
    document->abandon();
    EXPECT_THROW(document->statement().execute(R"(INSERT INTO "T"( "N" ) VALUES (8 ))"),
                 DocumentError);
    EXPECT_THROW(document->finish(), DocumentError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Both documents hold a table T at the same time. Finishing them in the reverse order still leaves
// each file with only its own row.
TEST_F(RoundTripTest, SeveralDocumentsAtOnceStayApart) {
    HsqldbOffice office;
    auto first = office.createDocument(at("First.odb"));
    auto second = office.createDocument(at("Second.odb"));
    first->statement().execute(R"(CREATE TABLE "T"( "N" INTEGER ))");
    second->statement().execute(R"(CREATE TABLE "T"( "N" INTEGER ))");
    first->statement().execute(R"(INSERT INTO "T"( "N" ) VALUES (1 ))");
    second->statement().execute(R"(INSERT INTO "T"( "N" ) VALUES (2 ))");
    second->finish();
    first->finish();
    EXPECT_EQ(OdbDatabase::open(at("First.odb")).query(R"(SELECT "N" FROM "T")"),
              std::vector<TextRow>{{"1"}});
    EXPECT_EQ(OdbDatabase::open(at("Second.odb")).query(R"(SELECT "N" FROM "T")"),
              std::vector<TextRow>{{"2"}});
}

} // namespace
} // namespace varrowmere::test
