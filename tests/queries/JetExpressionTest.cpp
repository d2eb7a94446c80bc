// Jet expressions written for HSQLDB 1.8 and Firebird 3, each checked as text and then run on
// the real engine over known rows: the rows a condition selects are the rows Access selects.

#include "OfficeTestSupport.h"
#include "convert/jetsql/JetExpressionParser.h"
#include "convert/jetsql/JetExpressionTranslator.h"
#include "platform/firebird/FirebirdDatabase.h"
#include "platform/office/EmbeddedDatabase.h"

#include <gtest/gtest.h>

namespace varrowmere::test {
namespace {

// The rows every case runs over.
const char* const CreateRows[] = {
    R"(INSERT INTO "T" VALUES (1, 'Apple', 12.5, '1997-03-15 10:30:00', TRUE, 'red', 3))",
    R"(INSERT INTO "T" VALUES (2, 'Banana', 4.25, '1998-11-02 00:00:00', FALSE, NULL, 10))",
    R"(INSERT INTO "T" VALUES (3, 'Cherry_1', 30, '1997-07-04 00:00:00', TRUE, 'dark', 7))",
    R"(INSERT INTO "T" VALUES (4, 'date', NULL, NULL, FALSE, NULL, NULL))",
};

// One Jet condition with its exact expected HSQLDB and Firebird texts and the IDs it selects,
// comma-joined in ascending order; an empty rows text goes with cases that must throw on both
// engines.
struct ExpressionCase {
    const char* jet;
    const char* hsqldb;   // nullptr: no equivalent in HSQLDB 1.8
    const char* firebird; // nullptr: no equivalent in Firebird 3
    const char* rows;     // the IDs of the rows the condition selects
};

// Worked rows: & wraps each operand in COALESCE, so Banana & "-" & Null gives "Banana-" (row 2),
// while + keeps Null (only row 1). Qty is cast to a double before "/", so 10/4 = 2.5 selects row
// 2. CLng rounds 3*1.4 = 4.2 to 4 (row 1). DateDiff from 1997-01-01 to 1997-03-15 is 31+28+14 = 73
// (row 1). Firebird's quarter is (month+2)/3, so July gives 3. Avg(Price) ignores row 4's Null:
// 46.75/3 ≈ 15.58, leaving only 30 (row 3).
const ExpressionCase Cases[] = {
    {"[T].[Price] > 10", R"("T"."Price" > 10)", R"("T"."Price" > 10)", "1,3"},
    {"T!Name = \"Apple\"", R"("T"."Name" = 'Apple')", R"("T"."Name" = 'Apple')", "1"},
    {"[Born] Between #1/1/1997# And #12/31/1997#",
     R"("Born" BETWEEN CAST('1997-01-01' AS DATE) AND CAST('1997-12-31' AS DATE))",
     R"("Born" BETWEEN CAST('1997-01-01' AS DATE) AND CAST('1997-12-31' AS DATE))", "1,3"},
    {"[Born] < #3/15/1997 11:00:00 AM#", R"("Born" < CAST('1997-03-15 11:00:00' AS TIMESTAMP))",
     R"("Born" < CAST('1997-03-15 11:00:00' AS TIMESTAMP))", "1"},
    {"[Name] & \"-\" & [Note] = \"Banana-\"",
     R"((COALESCE(CAST("Name" AS VARCHAR(32767)), '') || '-' || COALESCE(CAST("Note" AS VARCHAR(32767)), '')) = 'Banana-')",
     R"((COALESCE(CAST("Name" AS VARCHAR(8191)), '') || '-' || COALESCE(CAST("Note" AS VARCHAR(8191)), '')) = 'Banana-')",
     "2"},
    {"\"n\" + [Note] = \"nred\"", R"(('n' || CAST("Note" AS VARCHAR(32767))) = 'nred')",
     R"(('n' || CAST("Note" AS VARCHAR(8191))) = 'nred')", "1"},
    {"[Name] Like \"?pple\"", R"("Name" LIKE '_pple')", R"("Name" LIKE '_pple')", "1"},
    {"[Name] Like \"*_1\"", R"("Name" LIKE '%\_1' ESCAPE '\')", R"("Name" LIKE '%\_1' ESCAPE '\')",
     "3"},
    {"[Name] Not Like \"[*]*\"", R"("Name" NOT LIKE '*%')", R"("Name" NOT LIKE '*%')", "1,2,3,4"},
    {"[Flag] = True", R"("Flag" = TRUE)", R"("Flag" = TRUE)", "1,3"},
    {"[Flag] = No", R"("Flag" = FALSE)", R"("Flag" = FALSE)", "2,4"},
    {"Not [Flag]", R"(NOT "Flag")", R"(NOT "Flag")", "2,4"},
    {"IIf([Price]>10,\"dear\",\"cheap\") = \"cheap\"",
     R"(CASE WHEN "Price" > 10 THEN 'dear' ELSE 'cheap' END = 'cheap')",
     R"(CASE WHEN "Price" > 10 THEN 'dear' ELSE 'cheap' END = 'cheap')", "2,4"},
    {"Nz([Price],0) = 0", R"(COALESCE("Price", 0) = 0)", R"(COALESCE("Price", 0) = 0)", "4"},
    {"IsNull([Note])", R"(("Note" IS NULL))", R"(("Note" IS NULL))", "2,4"},
    {"CCur([Price]*[Qty]/100)*100 = 37.5",
     R"((CAST(CAST("Price" * "Qty" AS DOUBLE) / 100 AS DECIMAL(19,4)) * 100) = 37.5)",
     R"((CAST(CAST("Price" * "Qty" AS DOUBLE PRECISION) / 100 AS NUMERIC(18,4)) * 100) = 37.5)",
     "1"},
    {"[Qty]/4 = 2.5", R"((CAST("Qty" AS DOUBLE) / 4) = 2.5)",
     R"((CAST("Qty" AS DOUBLE PRECISION) / 4) = 2.5)", "2"},
    {"CLng([Qty]*1.4) = 4", R"(CAST(ROUND("Qty" * 1.4, 0) AS INTEGER) = 4)",
     R"(CAST(ROUND("Qty" * 1.4, 0) AS INTEGER) = 4)", "1"},
    {"CInt([Price]) = 30", R"(CAST(ROUND("Price", 0) AS SMALLINT) = 30)",
     R"(CAST(ROUND("Price", 0) AS SMALLINT) = 30)", "3"},
    {"CDbl([Qty]) < 3.5", R"(CAST("Qty" AS DOUBLE) < 3.5)",
     R"(CAST("Qty" AS DOUBLE PRECISION) < 3.5)", "1"},
    {"CStr([Qty]) = \"10\"", R"(CAST("Qty" AS VARCHAR(255)) = '10')",
     R"(CAST("Qty" AS VARCHAR(255)) = '10')", "2"},
    {"CDate([Born]) > #1/1/1998#", R"(CAST("Born" AS TIMESTAMP) > CAST('1998-01-01' AS DATE))",
     R"(CAST("Born" AS TIMESTAMP) > CAST('1998-01-01' AS DATE))", "2"},
    {"Year([Born]) = 1997", R"(YEAR("Born") = 1997)", R"(EXTRACT(YEAR FROM "Born") = 1997)", "1,3"},
    {"Month([Born]) = 11 Or Day([Born]) = 4", R"((MONTH("Born") = 11) OR (DAYOFMONTH("Born") = 4))",
     R"((EXTRACT(MONTH FROM "Born") = 11) OR (EXTRACT(DAY FROM "Born") = 4))", "2,3"},
    {"DatePart(\"q\",[Born],1,0) = 3", R"(QUARTER("Born") = 3)",
     R"(((EXTRACT(MONTH FROM "Born") + 2) / 3) = 3)", "3"},
    {"DateDiff(\"d\",#1/1/1997#,[Born]) = 73",
     R"(DATEDIFF('dd', CAST('1997-01-01' AS DATE), "Born") = 73)",
     R"(DATEDIFF(DAY FROM CAST('1997-01-01' AS DATE) TO "Born") = 73)", "1"},
    {"DateAdd(\"m\",1,[Born]) > #12/1/1998#", nullptr,
     R"(DATEADD(1 MONTH TO "Born") > CAST('1998-12-01' AS DATE))", "2"},
    {"Format([Born],\"yyyy\") = \"1998\"", R"(CAST(YEAR("Born") AS VARCHAR(4)) = '1998')",
     R"(CAST(EXTRACT(YEAR FROM "Born") AS VARCHAR(4)) = '1998')", "2"},
    {"Format([Born],\"mm\") = \"03\"",
     R"(RIGHT('0' || CAST(MONTH("Born") AS VARCHAR(2)), 2) = '03')",
     R"(LPAD(CAST(EXTRACT(MONTH FROM "Born") AS VARCHAR(2)), 2, '0') = '03')", "1"},
    {"Format([Price],\"Currency\") = \"$1.00\"", nullptr, nullptr, ""},
    {"Format([Price],\"Scientific\") = \"1.25E+01\"", nullptr, nullptr, ""},
    {"Left([Name],2) = \"Ba\" Or Right([Name],2) = \"_1\"",
     R"((LEFT("Name", 2) = 'Ba') OR (RIGHT("Name", 2) = '_1'))",
     R"((LEFT("Name", 2) = 'Ba') OR (RIGHT("Name", 2) = '_1'))", "2,3"},
    {"Mid([Name],2,3) = \"ppl\"", R"(SUBSTRING("Name" FROM 2 FOR 3) = 'ppl')",
     R"(SUBSTRING("Name" FROM 2 FOR 3) = 'ppl')", "1"},
    {"Len([Name]) = 4", R"(LENGTH("Name") = 4)", R"(CHAR_LENGTH("Name") = 4)", "4"},
    {"InStr([Name],\"an\") = 2", R"(LOCATE('an', "Name") = 2)", R"(POSITION('an', "Name") = 2)",
     "2"},
    {"Trim(\"  x \") & UCase([Name]) = \"xDATE\"",
     R"((COALESCE(CAST(LTRIM(RTRIM('  x ')) AS VARCHAR(32767)), '') || COALESCE(CAST(UPPER("Name") AS VARCHAR(32767)), '')) = 'xDATE')",
     R"((COALESCE(CAST(TRIM('  x ') AS VARCHAR(8191)), '') || COALESCE(CAST(UPPER("Name") AS VARCHAR(8191)), '')) = 'xDATE')",
     "4"},
    {"LCase([Name]) = \"apple\"", R"(LOWER("Name") = 'apple')", R"(LOWER("Name") = 'apple')", "1"},
    {"[ID] In (1,3)", R"("ID" IN (1, 3))", R"("ID" IN (1, 3))", "1,3"},
    {"[ID] Not In (1,3)", R"("ID" NOT IN (1, 3))", R"("ID" NOT IN (1, 3))", "2,4"},
    {"[Price] > (SELECT Avg([Price]) FROM T)", R"("Price" > (SELECT AVG("Price") FROM "T"))",
     R"("Price" > (SELECT AVG("Price") FROM "T"))", "3"},
    {"[Qty] = (SELECT Max(Qty) FROM T AS X WHERE X.Flag = Yes)",
     R"("Qty" = (SELECT MAX("Qty") FROM "T" AS "X" WHERE "X"."Flag" = TRUE))",
     R"("Qty" = (SELECT MAX("Qty") FROM "T" AS "X" WHERE "X"."Flag" = TRUE))", "3"},
    {"[Qty] Mod 3 = 1", R"(MOD("Qty", 3) = 1)", R"(MOD("Qty", 3) = 1)", "2,3"},
    {"[Note] Is Not Null And Not [Qty] <= 5", R"(("Note" IS NOT NULL) AND (NOT ("Qty" <= 5)))",
     R"(("Note" IS NOT NULL) AND (NOT ("Qty" <= 5)))", "3"},
    {"-[Qty] < -5", R"((-"Qty") < (-5))", R"((-"Qty") < (-5))", "2,3"},
    {"[Qty]^2 = 49", R"(POWER("Qty", 2) = 49)", R"(POWER("Qty", 2) = 49)", "3"},
    {"[Qty] Xor 1", nullptr, nullptr, ""},
};

// A validation rule whose left operand is omitted; column supplies it. Only the HSQLDB text is
// given, so the Firebird test compares rows alone.
struct RuleCase {
    const char* rule;
    const char* column;
    const char* hsqldb;
    const char* rows;
};

// Validation rules: a condition on one column whose left operand is left out.
const RuleCase Rules[] = {
    {">0", "Qty", R"("Qty" > 0)", "1,2,3"},
    {"Between 5 And 10", "Qty", R"("Qty" BETWEEN 5 AND 10)", "2,3"},
    {"In (\"Apple\",\"date\")", "Name", R"("Name" IN ('Apple', 'date'))", "1,4"},
    {"Like \"?????\"", "Name", R"("Name" LIKE '_____')", "1"},
    {"Is Null Or >=#1/1/1998#", "Born",
     R"(("Born" IS NULL) OR ("Born" >= CAST('1998-01-01' AS DATE)))", "2,4"},
    {"\"red\" Or \"dark\"", "Note", R"(("Note" = 'red') OR ("Note" = 'dark'))", "1,3"},
    {"<>0 And Not Is Null", "Qty", R"(("Qty" <> 0) AND (NOT ("Qty" IS NULL)))", "1,2,3"},
};

// For {"1", "3"} this gives "1,3"; for no IDs it gives "", which matches the cases that select
// nothing.
std::string joinedIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

// ORDER BY "ID" makes the joined IDs come out ascending, the order the expected strings use.
std::string selectIds(const std::string& condition) {
    return R"(SELECT "ID" FROM "T" WHERE )" + condition + R"( ORDER BY "ID")";
}

class HsqldbRows {
  public:
    // The column order matches the values in CreateRows; Price is DECIMAL(19,4) here and
    // NUMERIC(18,4) on Firebird.
    HsqldbRows() {
        database_.connection().execute(
            R"(CREATE TABLE "T" ("ID" INTEGER PRIMARY KEY, "Name" VARCHAR(50), "Price" DECIMAL(19,4),)"
            R"( "Born" TIMESTAMP, "Flag" BOOLEAN, "Note" VARCHAR(50), "Qty" INTEGER))");
        for (const char* insert : CreateRows)
            database_.connection().execute(insert);
    }
    std::string ids(const std::string& condition) {
        std::vector<std::string> ids;
        for (const TextRow& row : database_.connection().query(selectIds(condition)))
            ids.push_back(row.at(0).value_or("NULL"));
        return joinedIds(ids);
    }

  private:
    EmbeddedDatabase database_;
};

class FirebirdRows {
  public:
    // Each Firebird test creates its own database file at the path it is given.
    explicit FirebirdRows(const std::string& path) : database_(FirebirdDatabase::create(path)) {
        database_->execute(
            R"(CREATE TABLE "T" ("ID" INTEGER PRIMARY KEY, "Name" VARCHAR(50), "Price" NUMERIC(18,4),)"
            R"( "Born" TIMESTAMP, "Flag" BOOLEAN, "Note" VARCHAR(50), "Qty" INTEGER))");
        for (const char* insert : CreateRows)
            database_->execute(insert);
        // The inserted rows are committed before any query runs over them.
        database_->commitRows();
    }
    std::string ids(const std::string& condition) {
        std::vector<std::string> ids;
        for (const Row& row : database_->query(selectIds(condition)))
            ids.push_back(std::to_string(row.at(0).integer));
        return joinedIds(ids);
    }

  private:
    std::unique_ptr<FirebirdDatabase> database_;
};

class JetExpressionTest : public ScratchFolderTest {};

// A case with no HSQLDB form must throw UntranslatableExpression; every other case is checked
// first as exact text and then by the rows it selects.
TEST_F(JetExpressionTest, TranslationsSelectTheSameRowsOnHsqldb) {
    HsqldbRows rows;
    for (const ExpressionCase& c : Cases) {
        SCOPED_TRACE(c.jet);
        if (!c.hsqldb) {
            EXPECT_THROW(translateJetExpression(c.jet, SqlDialect::Hsqldb),
                         UntranslatableExpression);
            continue;
        }
        const std::string sql = translateJetExpression(c.jet, SqlDialect::Hsqldb);
        EXPECT_EQ(sql, c.hsqldb);
        // Comparing joined ID strings shows the full selection in a failure message, not just a
        // count.
        EXPECT_EQ(rows.ids(sql), c.rows);
    }
    for (const RuleCase& r : Rules) {
        SCOPED_TRACE(r.rule);
        const std::string sql = translateJetRule(r.rule, r.column, SqlDialect::Hsqldb);
        EXPECT_EQ(sql, r.hsqldb);
        EXPECT_EQ(rows.ids(sql), r.rows);
    }
}

TEST_F(JetExpressionTest, TranslationsSelectTheSameRowsOnFirebird) {
    FirebirdRows rows(at("expressions.fdb"));
    for (const ExpressionCase& c : Cases) {
        SCOPED_TRACE(c.jet);
        if (!c.firebird) {
            EXPECT_THROW(translateJetExpression(c.jet, SqlDialect::Firebird),
                         UntranslatableExpression);
            continue;
        }
        const std::string sql = translateJetExpression(c.jet, SqlDialect::Firebird);
        EXPECT_EQ(sql, c.firebird);
        EXPECT_EQ(rows.ids(sql), c.rows);
    }
    for (const RuleCase& r : Rules) {
        SCOPED_TRACE(r.rule);
        // Firebird rules have no expected text, so only the rows are checked.
        EXPECT_EQ(rows.ids(translateJetRule(r.rule, r.column, SqlDialect::Firebird)), r.rows);
    }
}

// Format patterns with an SQL equivalent: the rows each selects on both engines.
const std::pair<const char*, const char*> FormatCases[] = {
    {"Format([Born],\"mmmm yyyy\") = \"March 1997\"", "1"},
    {"Format([Born],\"dd.mm.yy\") = \"04.07.97\"", "3"},
    {"Format([Born],\"mmm d, yyyy\") = \"Nov 2, 1998\"", "2"},
    {"Format([Born],\"hh:nn\") = \"10:30\" And Format([Born],\"hh:mm\") = \"10:30\"", "1"},
    {"Format([Born],\"dddd\") = \"Saturday\" Or Format([Born],\"ddd\") = \"Mon\"", "1,2"},
    {"Format([Born],\"oooo\") = \"July\"", "3"},
    {"Format([Price],\"0.00\") = \"4.25\" Or Format([Price],\"Fixed\") = \"12.50\"", "1,2"},
    {"Format([Price]/100,\"Percent\") = \"30.00%\"", "3"},
    {"Format([Qty],\"0\") = \"7\"", "3"},
    // Thousands grouped, with the sign before a literal "$"; every group count up to 10^12.
    {"Format([Price]*1000,\"#,##0.00\") = \"12,500.00\"", "1"},
    {"Format([Price]*100,\"#,##0\") = \"425\"", "2"},
    {"Format([Price]*100000,\"Standard\") = \"3,000,000.00\"", "3"},
    {"Format(-[Price]*123456.789,\"$#,##0.00\") = \"-$1,543,209.86\"", "1"},
    {"Format([Price]*4000000000,\"#,##0\") = \"50,000,000,000\"", "1"},
    {"Format([Price]*40000000000,\"#,###,##0\") = \"1,200,000,000,000\"", "3"},
    {"Format([Price]/10,\"#,##0.0%\") = \"125.0%\"", "1"},
    {"Format([Price]-13,\"#,##0.00\") = \"-0.50\"", "1"},
};

// Only the selected rows are compared, on both engines, and the SQL is printed on failure. For
// example, 30 × 40000000000 = 1.2e12 gives "1,200,000,000,000" (row 3), and −12.5 × 123456.789 =
// −1543209.8625 gives "-$1,543,209.86" (row 1).
TEST_F(JetExpressionTest, FormatPatternsSelectTheSameRowsOnBothEngines) {
    HsqldbRows hsqldb;
    FirebirdRows firebird(at("formats.fdb"));
    for (const auto& [jet, expected] : FormatCases) {
        SCOPED_TRACE(jet);
        const std::string h = translateJetExpression(jet, SqlDialect::Hsqldb);
        EXPECT_EQ(hsqldb.ids(h), expected) << h;
        const std::string f = translateJetExpression(jet, SqlDialect::Firebird);
        EXPECT_EQ(firebird.ids(f), expected) << f;
    }
}

// Covers an unclosed bracket, quote and call, a dangling operator, two adjacent names, and a date
// literal with month 13.
TEST(JetExpressionParserTest, MalformedTextIsASyntaxError) {
    for (const char* text : {"[Price > 1", "\"open", "#13/45/1997#", "1 +", "Left([A],", "A B"})
        EXPECT_THROW(JetExpressionParser::parse(text), JetSyntaxError) << text;
}

// Declared parameters and form references become named parameters: a space becomes "_"
// (:Beginning_Date), and a form reference keeps only its last part (:EndingDate), even when it is
// not declared, as Forms!Orders!OrderID shows.
TEST(JetExpressionParserTest, FormReferencesAndDeclaredParametersBecomeNamedParameters) {
    JetExpressionTranslator translator(SqlDialect::Hsqldb);
    translator.setParameters({"[Beginning Date]", "Forms![Sales by Year Dialog]!EndingDate"});
    EXPECT_EQ(translator.translate(
                  JetExpressionParser::parse("[Orders].[ShippedDate] Between [Beginning Date] And "
                                             "[Forms]![Sales by Year Dialog]![EndingDate]")),
              R"("Orders"."ShippedDate" BETWEEN :Beginning_Date AND :EndingDate)");
    EXPECT_EQ(translator.translate(JetExpressionParser::parse("[OrderID]=Forms!Orders!OrderID")),
              R"("OrderID" = :OrderID)");
}

} // namespace
} // namespace varrowmere::test
