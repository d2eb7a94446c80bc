// Base documents with an embedded Firebird database, written and reopened through the real
// engine: every value form comes back exactly, through prepared rows and through statement text
// alike; the package is what LibreOffice opens; refused statements and rows cost nothing else.

#include "platform/firebird/FirebirdDocument.h"

#include "OfficeTestSupport.h"
#include "convert/values/RowBatch.h"
#include "convert/values/SqlText.h"
#include "convert/values/Statements.h"
#include "support/FirebirdOdb.h"
#include "platform/firebird/FirebirdOffice.h"
#include "platform/office/HsqldbOffice.h"
#include "support/TestFields.h"

#include <algorithm>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <zip.h>

namespace varrowmere::test {
namespace {

class FirebirdDocumentTest : public ScratchFolderTest {};

std::vector<Field> everyForm() {
    Field decimal = field("Decimal", FieldType::Decimal, 17);
    decimal.precision = 28;
    decimal.scale = 6;
    return {field("Long", FieldType::LongInteger, 4),
            field("Double", FieldType::Double, 8),
            field("Single", FieldType::Single, 4),
            field("Day", FieldType::DateTime, 8),
            field("Stamp", FieldType::DateTime, 8, true),
            field("Flag", FieldType::Boolean, 2),
            field("Memo", FieldType::Memo, 0),
            field("Name", FieldType::Text, 10),
            decimal,
            field("Money", FieldType::Currency, 8),
            field("Photo", FieldType::OleObject, 0)};
}

std::string longMemo() {
    std::string text;
    for (int i = 0; text.size() < 100000; ++i)
        text += "memo line " + std::to_string(i) + " Zoë 😀\r\n";
    return text;
}

// Rows with the edge values of each form, and what the document must give back for them.
struct Case {
    Row row;
    Row stored;
};

std::vector<Case> cases() {
    const size_t n = everyForm().size();
    auto blank = [n] { return Row(n); };
    std::vector<Case> all;
    {
        Case c{blank(), blank()};
        c.row[0].setInteger(std::numeric_limits<int64_t>::min());
        c.row[1].setDouble(1e20);
        c.row[2].setSingle(1.1f);
        c.row[3].setDateTime({1899, 12, 30});
        c.row[4].setDateTime({1999, 12, 31, 23, 59, 0, 500});
        c.row[5].setBoolean(true);
        c.row[6].setText(longMemo());
        c.row[7].setText("O'Brien, Zoë 😀 and more😀");
        c.row[8].setDecimal("-1234567890123456789012.345600");
        c.row[9].setCurrency(-922337203685477LL * 10000 - 5808);
        c.stored = c.row;
        c.stored[1].setDouble(1e20);
        c.stored[2].setDouble(1.1); // the single's shortest decimal, read as a double
        // VARCHAR(25): 25 UTF-16 units, each emoji counting two; never half an emoji.
        c.stored[7].setText("O'Brien, Zoë 😀 and more");
        c.stored[8].setText("-1234567890123456789012.3456");
        c.stored[9].setText("-922337203685477.5808");
        all.push_back(c);
    }
    {
        Case c{blank(), blank()};
        c.row[0].setInteger(std::numeric_limits<int64_t>::max());
        c.row[1].setDouble(-2.5e-7);
        c.row[2].setSingle(3.4028235e38f);
        c.row[3].setDateTime({9999, 12, 31});
        c.row[4].setDateTime({2024, 2, 29, 0, 0, 0, 1});
        c.row[5].setBoolean(false);
        c.row[6].setText("");
        c.row[7].setText("");
        c.row[8].setDecimal("0.000001");
        c.row[9].setCurrency(1);
        c.stored = c.row;
        c.stored[2].setDouble(3.4028235e38);
        c.stored[8].setText("0.000001");
        c.stored[9].setText("0.0001");
        all.push_back(c);
    }
    {
        // Null stays Null in every column, text columns too.
        Case c{blank(), blank()};
        c.row[1].setDouble(0.1);
        c.row[2].setSingle(-0.5f);
        c.stored = c.row;
        c.stored[1].setDouble(0.1);
        c.stored[2].setDouble(-0.5);
        all.push_back(c);
    }
    {
        Case c{blank(), blank()};
        c.row[1].setDouble(1.7976931348623157e308);
        c.row[2].setSingle(1e-45f); // smallest single
        c.stored = c.row;
        c.stored[2].setDouble(1e-45);
        all.push_back(c);
    }
    return all;
}

// The statement text of a row whose values all fit their columns.
const std::string& built(InsertBuilder& builder, const Row& row) {
    EXPECT_TRUE(builder.build(row));
    return builder.text();
}

void expectSameValue(const Value& got, const Value& want, const std::string& where) {
    ASSERT_EQ(got.kind, want.kind) << where;
    switch (want.kind) {
    case Value::Kind::Double:
        EXPECT_EQ(std::signbit(got.real), std::signbit(want.real)) << where;
        EXPECT_EQ(got.real, want.real) << where;
        break;
    case Value::Kind::DateTime:
        EXPECT_EQ(got.date, want.date) << where;
        break;
    case Value::Kind::Text:
    case Value::Kind::Binary:
        EXPECT_EQ(got.text.size(), want.text.size()) << where;
        EXPECT_TRUE(got.text == want.text) << where;
        break;
    default:
        EXPECT_EQ(got.integer, want.integer) << where;
    }
}

TEST_F(FirebirdDocumentTest, EveryValueFormComesBackExactlyThroughRowsAndThroughStatements) {
    FirebirdOffice office;
    const std::string path = at("Values.odb");
    auto document = office.createDocument(path);
    DatatypeList datatypes;
    // The value forms of the text mapping (every form there is); typed columns have their own test.
    const MappingOptions forms{.textMapping = true, .dialect = SqlDialect::Firebird};
    const TableSchema byRow = describeTable("By row", everyForm(), datatypes, forms);
    const TableSchema byText = describeTable("By text", everyForm(), datatypes, forms);
    document->statement().execute(createTableStatement(byRow));
    document->statement().execute(createTableStatement(byText));
    RowBatch batch(byRow);
    auto inserter = document->statement().prepareRows(batch);
    ASSERT_TRUE(inserter);
    InsertBuilder statementText(byText);
    std::vector<Case> all = cases();
    for (const Case& c : all)
        batch.add(c.row);
    EXPECT_TRUE(inserter->insert(batch).empty());
    // Firebird 3 takes statements of at most 64 kB and UTF8 literals of at most 16,383
    // characters: the 100,000-byte memo goes in as a row only; its statement is refused whole.
    // The text path gets a memo that fits.
    try {
        document->statement().execute(built(statementText, all[0].row));
        ADD_FAILURE() << "a statement of more than 64 kB was accepted";
    } catch (const SqlError& error) {
        EXPECT_NE(std::string(error.what()).find("exceeds the maximum length"), std::string::npos);
    }
    std::vector<Case> byTextRows = all;
    byTextRows[0].row[6].setText(sql::utf16Prefix(longMemo(), 16000));
    byTextRows[0].stored[6] = byTextRows[0].row[6];
    for (const Case& c : byTextRows)
        document->statement().execute(built(statementText, c.row));
    document->finish();

    ASSERT_TRUE(FirebirdOdb::namesFirebird(path));
    FirebirdOdb odb = FirebirdOdb::open(path);
    EXPECT_EQ(odb.tables(), (std::vector<std::string>{"By row", "By text"}));
    const auto columns = odb.columns("By row");
    const std::vector<std::string> types = {
        "BIGINT",  "DOUBLE PRECISION",   "DOUBLE PRECISION", "DATE",        "TIMESTAMP",
        "BOOLEAN", "BLOB SUB_TYPE TEXT", "VARCHAR(25)",      "VARCHAR(30)", "VARCHAR(25)"};
    ASSERT_EQ(columns.size(), types.size());
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(columns[i].type, types[i]) << columns[i].name;

    for (const auto& [table, expected] :
         {std::pair{"By row", all}, std::pair{"By text", byTextRows}}) {
        const auto rows = odb.query(std::string("SELECT * FROM \"") + table + "\"");
        ASSERT_EQ(rows.size(), expected.size()) << table;
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < types.size(); ++c)
                expectSameValue(rows[r][c], expected[r].stored[c],
                                std::string(table) + " row " + std::to_string(r + 1) + " " +
                                    columns[c].name);
    }
}

// In columns of their Access types, Currency and Decimal go into exact NUMERIC columns: their
// extremes arrive digit for digit, through rows (bound, not through a double) and statement text.
TEST_F(FirebirdDocumentTest, AccessTypedColumnsKeepCurrencyAndDecimalsExact) {
    Field decimal = field("Decimal", FieldType::Decimal, 17);
    decimal.precision = 18;
    decimal.scale = 4;
    const std::vector<Field> fields = {field("Money", FieldType::Currency, 8), decimal,
                                       field("Small", FieldType::Integer, 2)};
    const MappingOptions options{.dialect = SqlDialect::Firebird};
    DatatypeList datatypes;
    const TableSchema byRow = describeTable("By row", fields, datatypes, options);
    const TableSchema byText = describeTable("By text", fields, datatypes, options);
    EXPECT_EQ(byRow.columnDefinitions,
              "\"Money\" NUMERIC(18,4) , \"Decimal\" NUMERIC(18,4) , \"Small\" SMALLINT ");

    struct Numbers {
        int64_t money; // ten-thousandths
        const char* decimal;
        int64_t small;
        const char* moneyText; // as the document gives it back
    };
    const Numbers cases[] = {
        {INT64_MAX, "99999999999999.9999", 32767, "922337203685477.5807"},
        {INT64_MIN, "-99999999999999.9999", -32768, "-922337203685477.5808"},
        {3, "0.0003", 0, "0.0003"},
        {-10000, "-1.0000", -1, "-1.0000"},
    };
    FirebirdOffice office;
    const std::string path = at("Numbers.odb");
    auto document = office.createDocument(path);
    document->statement().execute(createTableStatement(byRow));
    document->statement().execute(createTableStatement(byText));
    RowBatch batch(byRow);
    auto inserter = document->statement().prepareRows(batch);
    ASSERT_TRUE(inserter);
    InsertBuilder statementText(byText);
    for (const Numbers& n : cases) {
        Row row(3);
        row[0].setCurrency(n.money);
        row[1].setDecimal(n.decimal);
        row[2].setInteger(n.small);
        batch.add(row);
        document->statement().execute(built(statementText, row));
    }
    EXPECT_TRUE(inserter->insert(batch).empty());
    document->finish();

    FirebirdOdb odb = FirebirdOdb::open(path);
    for (const char* table : {"By row", "By text"}) {
        const auto rows =
            odb.query(std::string("SELECT CAST(\"Money\" AS VARCHAR(30)), CAST(\"Decimal\" AS "
                                  "VARCHAR(30)), \"Small\" FROM \"") +
                      table + "\"");
        ASSERT_EQ(rows.size(), std::size(cases)) << table;
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r][0].text, cases[r].moneyText) << table << " row " << r + 1;
            EXPECT_EQ(rows[r][1].text, cases[r].decimal) << table << " row " << r + 1;
            EXPECT_EQ(rows[r][2].integer, cases[r].small) << table << " row " << r + 1;
        }
    }
}

// Bytes of every value: all 256 byte values, repeated.
std::string bytesOf(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    return bytes;
}

TEST_F(FirebirdDocumentTest, BinaryValuesAndSkippedCalendarDaysComeBackExactly) {
    // A literal holds at most 65,535 bytes: longer values go bound, through rows and statement
    // text alike. The text beside them looks like a literal and a comment, and stays text.
    FirebirdOffice office;
    const std::string path = at("Bytes.odb");
    auto document = office.createDocument(path);
    const std::vector<Field> fields = {
        field("ID", FieldType::LongInteger, 4), field("Data", FieldType::OleObject, 0),
        field("Key", FieldType::Binary, 16),    field("Name", FieldType::Text, 50),
        field("Day", FieldType::DateTime, 8),   field("At", FieldType::DateTime, 8, true)};
    DatatypeList datatypes;
    const MappingOptions options{.carryBinary = true, .dialect = SqlDialect::Firebird};
    const TableSchema byRow = describeTable("By row", fields, datatypes, options);
    const TableSchema byText = describeTable("By text", fields, datatypes, options);
    document->statement().execute(createTableStatement(byRow));
    document->statement().execute(createTableStatement(byText));

    const std::vector<size_t> sizes = {0, 1, 65535, 65536, 300000, 2u << 20};
    std::vector<Row> rows;
    for (size_t i = 0; i < sizes.size(); ++i) {
        Row row(fields.size());
        row[0].setInteger(static_cast<int64_t>(i));
        row[1].setBinary(bytesOf(sizes[i], static_cast<int>(i)));
        row[2].setBinary(bytesOf(16, 200 + static_cast<int>(i)));
        row[3].setText("x'00' -- it's /* text");
        row[4].setDateTime({1582, 10, 5 + static_cast<int>(i)});
        row[5].setDateTime({1582, 10, 14, 23, 59, 59, 999});
        rows.push_back(row);
    }
    Row nulls(fields.size());
    nulls[0].setInteger(99);
    rows.push_back(nulls); // Null stays Null, an empty value stays empty

    RowBatch batch(byRow);
    auto inserter = document->statement().prepareRows(batch);
    ASSERT_TRUE(inserter);
    for (const Row& row : rows)
        batch.add(row);
    EXPECT_TRUE(inserter->insert(batch).empty());
    InsertBuilder statementText(byText);
    for (const Row& row : rows)
        document->statement().execute(built(statementText, row));
    // A row the document refuses is run again as its statement text made from the batch.
    Row again = rows[4];
    again[0].setInteger(50);
    batch.clear();
    batch.add(again);
    std::string fromBatch = batch.statementText(0);
    EXPECT_EQ(fromBatch.size(), built(statementText, again).size() - 1); // "By row", "By text"
    fromBatch.replace(fromBatch.find("\"By row\""), 8, "\"By text\"");
    document->statement().execute(fromBatch);
    document->finish();

    FirebirdOdb odb = FirebirdOdb::open(path);
    const auto columns = odb.columns("By text");
    ASSERT_EQ(columns.size(), fields.size());
    EXPECT_EQ(columns[1].type, "BLOB SUB_TYPE BINARY");
    EXPECT_EQ(columns[2].type, "BLOB SUB_TYPE BINARY");
    std::vector<Row> withAgain = rows;
    withAgain.insert(withAgain.end() - 1, again);
    for (const auto& [table, expected] :
         {std::pair{std::string("By row"), rows}, std::pair{std::string("By text"), withAgain}}) {
        const auto stored = odb.query("SELECT * FROM \"" + table + "\" ORDER BY \"ID\"");
        ASSERT_EQ(stored.size(), expected.size()) << table;
        for (size_t r = 0; r < expected.size(); ++r)
            for (size_t c = 0; c < fields.size(); ++c) {
                const std::string where =
                    table + " row " + std::to_string(r) + " " + fields[c].name;
                if (expected[r][c].isNull())
                    EXPECT_TRUE(stored[r][c].isNull()) << where;
                else
                    expectSameValue(stored[r][c], expected[r][c], where);
            }
    }
}

TEST_F(FirebirdDocumentTest, MemosOnEitherSideOfTheLongestParameterComeBackWhole) {
    // A memo's text goes to the engine as a VARCHAR parameter up to 32,765 bytes and as a blob
    // written here beyond that: both sides of the boundary, ending in characters of one to four
    // bytes, and Null between them; bytes of the same lengths beside them in the same rows.
    FirebirdOffice office;
    const std::string path = at("Memos.odb");
    auto document = office.createDocument(path);
    const std::vector<Field> fields = {field("ID", FieldType::LongInteger, 4),
                                       field("Notes", FieldType::Memo, 0),
                                       field("Data", FieldType::OleObject, 0)};
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Memos", fields, datatypes,
                      {.carryBinary = true, .dialect = SqlDialect::Firebird});
    document->statement().execute(createTableStatement(schema));
    struct Length {
        size_t bytes;
        std::string last; // the text's last character
    };
    const std::vector<Length> lengths = {{32764, "x"}, {32765, "x"},  {32766, "x"},
                                         {32765, "é"}, {32766, "é"},  {32765, "😀"},
                                         {32768, "😀"}, {0, ""}};
    std::vector<Row> rows;
    for (size_t i = 0; i < lengths.size(); ++i) {
        Row row(fields.size());
        row[0].setInteger(static_cast<int64_t>(i));
        std::string text(lengths[i].bytes - lengths[i].last.size(), 'a' + static_cast<char>(i));
        row[1].setText(text + lengths[i].last);
        ASSERT_EQ(row[1].text.size(), lengths[i].bytes);
        row[2].setBinary(bytesOf(lengths[i].bytes, static_cast<int>(i)));
        rows.push_back(row);
        Row nulls(fields.size());
        nulls[0].setInteger(static_cast<int64_t>(100 + i));
        rows.push_back(nulls);
    }
    RowBatch batch(schema);
    auto inserter = document->statement().prepareRows(batch);
    ASSERT_TRUE(inserter);
    for (const Row& row : rows)
        batch.add(row);
    EXPECT_TRUE(inserter->insert(batch).empty());
    document->finish();

    FirebirdOdb odb = FirebirdOdb::open(path);
    const auto stored = odb.query(R"(SELECT "ID", "Notes", "Data" FROM "Memos" ORDER BY "ID")");
    std::vector<Row> expected = rows;
    std::sort(expected.begin(), expected.end(),
              [](const Row& a, const Row& b) { return a[0].integer < b[0].integer; });
    ASSERT_EQ(stored.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r)
        for (size_t c = 0; c < fields.size(); ++c) {
            const std::string where =
                "row " + std::to_string(expected[r][0].integer) + " " + fields[c].name;
            if (expected[r][c].isNull())
                EXPECT_TRUE(stored[r][c].isNull()) << where;
            else
                expectSameValue(stored[r][c], expected[r][c], where);
        }
}

std::string entry(const std::string& package, const char* name, int* index = nullptr) {
    int error = 0;
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &error);
    if (!archive) return "<no package>";
    std::string text;
    const zip_int64_t at = zip_name_locate(archive, name, 0);
    if (index) *index = static_cast<int>(at);
    if (at >= 0) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(at), 0, &stat);
        if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(at), 0)) {
            text.resize(stat.size);
            zip_fread(file, text.data(), stat.size);
            zip_fclose(file);
        }
        if (std::string(name) == "mimetype" && stat.comp_method != ZIP_CM_STORE)
            text = "<compressed>";
    } else {
        text = "<missing>";
    }
    zip_discard(archive);
    return text;
}

TEST_F(FirebirdDocumentTest, TheJavaEnginesSignalHandlersOutliveFirebirdsWork) {
    // One process can write both kinds of document (the window keeps running after a change of
    // engine): the JVM turns null references and its safepoint polls into SIGSEGV and needs its
    // handlers, which the Firebird engine resets to the default action after its work.
    HsqldbOffice hsqldb;
    auto first = hsqldb.createDocument(at("Java.odb"));
    first->statement().execute(R"(CREATE TABLE "J"( "ID" INTEGER ))");
    first->finish();
    auto handlers = [] {
        std::vector<void*> now;
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
            struct sigaction action {};
            ::sigaction(signal, nullptr, &action);
            now.push_back(reinterpret_cast<void*>(action.sa_sigaction));
        }
        return now;
    };
    const std::vector<void*> java = handlers();
    ASSERT_NE(java[0], reinterpret_cast<void*>(SIG_DFL));

    FirebirdOffice office;
    auto document = office.createDocument(at("Firebird.odb"));
    document->statement().execute(
        R"(CREATE TABLE "F"( "ID" INTEGER CHECK ("ID" > 0), "Name" VARCHAR(9) DEFAULT 'x' ))");
    document->statement().execute(R"(INSERT INTO "F"( "ID" ) VALUES (1))");
    EXPECT_THROW(document->statement().execute(R"(INSERT INTO "F"( "ID" ) VALUES (-1))"),
                 SqlError);
    document->statement().execute(R"(UPDATE "F" SET "ID" = "ID" + 1 WHERE "ID" > 0)");
    EXPECT_EQ(handlers(), java);
    document->finish();
    EXPECT_EQ(handlers(), java);
    // Reading text blobs (here the columns' defaults) is work the engine guards with handlers
    // of its own.
    const std::vector<Row> rows = FirebirdOdb::open(at("Firebird.odb"))
                                      .query("SELECT TRIM(f.RDB$FIELD_NAME), "
                                             "TRIM(CASE WHEN f.RDB$NULL_FLAG = 1 THEN 'NO' ELSE "
                                             "'YES' END), f.RDB$DEFAULT_SOURCE "
                                             "FROM RDB$RELATION_FIELDS f JOIN RDB$RELATIONS r ON "
                                             "r.RDB$RELATION_NAME = f.RDB$RELATION_NAME "
                                             "ORDER BY f.RDB$RELATION_NAME, f.RDB$FIELD_POSITION");
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(handlers(), java);

    // The JVM still runs statements, failing ones among them, after Firebird's work.
    auto second = hsqldb.createDocument(at("Java2.odb"));
    for (int i = 0; i < 200; ++i)
        EXPECT_THROW(second->statement().execute(R"(INSERT INTO "Missing" VALUES (1))"), SqlError);
    second->finish();
}

TEST_F(FirebirdDocumentTest, PackageNamesTheFirebirdEngineAndCarriesItsBackup) {
    FirebirdOffice office;
    const std::string path = at("Empty.odb");
    // The package without a database, which the office starts empty.
    const std::string blank = at("Blank.odb");
    writeFirebirdPackage(blank, {});
    int index = -1;
    EXPECT_EQ(entry(blank, "mimetype", &index), "application/vnd.oasis.opendocument.base");
    EXPECT_EQ(index, 0);
    EXPECT_NE(entry(blank, "content.xml").find("xlink:href=\"sdbc:embedded:firebird\""),
              std::string::npos);
    EXPECT_EQ(entry(blank, "database/firebird.fbk"), "<missing>");
    EXPECT_THROW(FirebirdOdb::open(blank), DocumentError);

    auto document = office.createDocument(path);
    EXPECT_FALSE(std::filesystem::exists(path)); // nothing is written before finish()

    document->statement().execute(R"(CREATE TABLE "T"( "N" BIGINT  ))");
    document->statement().execute(R"(INSERT INTO "T"( "N" ) VALUES (7 ))");
    document->finish();
    const std::string backup = entry(path, "database/firebird.fbk");
    EXPECT_GT(backup.size(), 1000u);
    EXPECT_NE(
        entry(path, "META-INF/manifest.xml").find("manifest:full-path=\"database/firebird.fbk\""),
        std::string::npos);
    EXPECT_EQ(entry(path, "mimetype", &index), "application/vnd.oasis.opendocument.base");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(FirebirdOdb::open(path).query(R"(SELECT "N" FROM "T")").at(0).at(0).integer, 7);
    // No stray files beside the documents.
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(scratch.path()))
        ++files;
    EXPECT_EQ(files, 2u); // Blank.odb and this one
}

TEST_F(FirebirdDocumentTest, RefusedStatementsAndRowsAreReportedAndTheRestIsKept) {
    FirebirdOffice office;
    const std::string path = at("Errors.odb");
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    statement.execute(
        R"(CREATE TABLE "K"( "ID" BIGINT NOT NULL PRIMARY KEY, "Name" VARCHAR(25) ))");
    try {
        statement.execute(R"(CREATE TABLE "K"( "ID" BIGINT ))");
        ADD_FAILURE() << "a second table K was accepted";
    } catch (const SqlError& error) {
        const std::string text = error.what();
        // Firebird's own words, then the statement.
        EXPECT_NE(text.find("already exists"), std::string::npos) << text;
        EXPECT_NE(text.find(R"(in statement [CREATE TABLE "K"( "ID" BIGINT )])"), std::string::npos)
            << text;
    }
    statement.execute(R"(INSERT INTO "K"( "ID", "Name" ) VALUES (1, 'one' ))");
    EXPECT_THROW(statement.execute(R"(INSERT INTO "K"( "ID", "Name" ) VALUES ('x', 'bad' ))"),
                 SqlError);

    DatatypeList datatypes;
    const TableSchema schema = describeTable(
        "K", {field("ID", FieldType::LongInteger, 4), field("Name", FieldType::Text, 10)},
        datatypes, {.dialect = SqlDialect::Firebird});
    // One batch: a row, a duplicate key, a row; the refused one is named, the others stored.
    RowBatch batch(schema);
    auto inserter = statement.prepareRows(batch);
    ASSERT_TRUE(inserter);
    Row row(2);
    row[0].setInteger(2);
    row[1].setText("two");
    batch.add(row);
    row[1].setText("again");
    batch.add(row);
    // A value that does not fit its column never enters a batch: the driver sends that row as
    // statement text, which reports it.
    row[0].setText("not a number");
    EXPECT_THROW(batch.add(row), std::invalid_argument);
    EXPECT_EQ(batch.rows(), 2u);
    row[0].setInteger(3);
    row[1].setText("three");
    batch.add(row);
    EXPECT_EQ(inserter->insert(batch), (std::vector<size_t>{1}));
    // The statement text of a rejected row, for its report.
    EXPECT_EQ(batch.statementText(1), R"(INSERT INTO "K"( "ID", "Name" ) VALUES (2, 'again' ))");
    // A table that does not exist cannot take rows.
    DatatypeList more;
    const TableSchema missing = describeTable("Missing", {field("ID", FieldType::LongInteger, 4)},
                                              more, {.dialect = SqlDialect::Firebird});
    EXPECT_THROW(statement.prepareRows(RowBatch(missing)), SqlError);
    document->finish();
    EXPECT_THROW(statement.execute("DELETE FROM \"K\""), DocumentError);
    EXPECT_THROW(document->finish(), DocumentError);

    FirebirdOdb odb = FirebirdOdb::open(path);
    const auto rows = odb.query(R"(SELECT "ID", "Name" FROM "K" ORDER BY "ID")");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1].text, "one");
    EXPECT_EQ(rows[1][1].text, "two");
    EXPECT_EQ(rows[2][1].text, "three");
    EXPECT_EQ(odb.primaryKey("K"), std::vector<std::string>{"ID"});
}

TEST_F(FirebirdDocumentTest, ADocumentNeverFinishedLeavesItsPathAsItWas) {
    FirebirdOffice office;
    const std::string dropped = at("Dropped.odb"), abandoned = at("Abandoned.odb");
    for (const std::string& path : {dropped, abandoned}) {
        std::ofstream(path) << "an earlier document";
        auto document = office.createDocument(path);
        document->statement().execute(R"(CREATE TABLE "Lost"( "N" BIGINT ))");
        if (path == abandoned) document->abandon();
    }
    for (const std::string& path : {dropped, abandoned}) {
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "an earlier document") << path;
    }
    EXPECT_THROW(office.createDocument(at("missing/Doc.odb")), DocumentError);
}

} // namespace
} // namespace varrowmere::test
