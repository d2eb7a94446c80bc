// The statement generators in the Firebird dialect: the same statements with Firebird's type
// names and literal forms, names shortened to 31 bytes without two landing on one, and Text
// columns moved out of a row longer than 64 kB.

#include "convert/values/RowBatch.h"
#include "convert/values/SqlText.h"
#include "convert/values/Statements.h"
#include "support/TestFields.h"

#include <gtest/gtest.h>

using namespace varrowmere;

namespace {

using varrowmere::test::field;

// Numbers and dates as text, as earlier versions wrote them: the statements most tests here check.
const MappingOptions FirebirdText{.textMapping = true, .dialect = SqlDialect::Firebird};
// Leaves the dialect at its default; the tests use it as the HSQLDB side of each comparison.
const MappingOptions HsqldbText{.textMapping = true};

} // namespace

// Photo, an OLE Object, is left out of the table because carryBinary is off, and a Single maps
// like a Double.
TEST(FirebirdDialect, TypesAndLiteralsOfEveryForm) {
    const std::vector<Field> fields = {
        field("ID", FieldType::LongInteger, 4),    field("Price", FieldType::Double, 8),
        field("Weight", FieldType::Single, 4),     field("Born", FieldType::DateTime, 8),
        field("At", FieldType::DateTime, 8, true), field("Active", FieldType::Boolean, 2),
        field("Notes", FieldType::Memo, 0),        field("Name", FieldType::Text, 50),
        field("Photo", FieldType::OleObject, 0)};
    DatatypeList datatypes;
    const TableSchema schema = describeTable("Stock", fields, datatypes, FirebirdText);
    EXPECT_EQ(createTableStatement(schema),
              R"(CREATE TABLE "Stock"( "ID" BIGINT , "Price" DOUBLE PRECISION , )"
              R"("Weight" DOUBLE PRECISION , "Born" DATE , "At" TIMESTAMP , "Active" BOOLEAN , )"
              R"("Notes" BLOB SUB_TYPE TEXT , "Name" VARCHAR(75)  ))");
    // datatypes rows count fields from 1, so row(7) is Notes and row(2) is Price; subItems[2]
    // holds the target type without its padding spaces.
    EXPECT_EQ(datatypes.row(7).subItems[2], "BLOB SUB_TYPE TEXT");
    EXPECT_EQ(datatypes.row(2).subItems[2], "DOUBLE PRECISION");
    // Dropping Photo adds no note.
    EXPECT_TRUE(schema.notes.empty());

    // Photo's ninth value is never set, and the statement has no column for it.
    Row row(fields.size());
    // Written as -max-1 because 9223372036854775808 does not fit a signed 64-bit literal; the
    // statement shows the full minimum.
    row[0].setInteger(-9223372036854775807 - 1);
    // 1e20 is written in exponent form, 1e+20.
    row[1].setDouble(1e20);
    // A Single's 1.1f is written as 1.1, not as the longer digits of its double value.
    row[2].setSingle(1.1f);
    // Born, a date without a time, becomes a DATE literal.
    row[3].setDateTime({1970, 1, 2});
    // 500 ms is written as .5 after the seconds.
    row[4].setDateTime({1999, 12, 31, 23, 59, 0, 500});
    row[5].setBoolean(true);
    // The apostrophe is doubled inside the quoted text.
    row[6].setText("it's");
    row[7].setNull();
    InsertBuilder builder(schema);
    ASSERT_TRUE(builder.build(row));
    EXPECT_EQ(builder.text(),
              R"(INSERT INTO "Stock"( "ID", "Price", "Weight", "Born", "At", "Active", "Notes", )"
              R"("Name" ) VALUES (-9223372036854775808, 1e+20, 1.1, DATE '1970-01-02', )"
              R"(TIMESTAMP '1999-12-31 23:59:00.5', TRUE, 'it''s', Null ))");
    // Reuses the builder: the second build replaces its text.
    row[5].setBoolean(false);
    row[4].setNull();
    ASSERT_TRUE(builder.build(row));
    const std::string& second = builder.text();
    // At is now Null, followed by Active as FALSE.
    EXPECT_NE(second.find(", Null, FALSE,"), std::string::npos) << second;
}

TEST(FirebirdDialect, LongNamesAreShortenedUniquelyAndReported) {
    const std::string longTable = "Customer addresses of the northern region";   // 41 bytes
    const std::string otherLong = "Customer addresses of the northern region 2"; // same 31
    const std::string fitting = "Customer addresses of the north";               // 31 bytes
    // Asserts that fitting is exactly as long as Firebird allows, so it needs no cut.
    ASSERT_EQ(fitting.size(), FirebirdNameBytes);
    NameScope tables;
    tables.reserve(fitting); // a table of the file whose name fits keeps it
    DatatypeList datatypes;
    const std::vector<Field> fields = {
        field("Telephone number of the contact person", FieldType::Text, 20),
        field("Telephone number of the contact person (2)", FieldType::Text, 20),
        field("Telephone number of the contac", FieldType::Text, 20),
        field(std::string(30, 'a') + "éé", FieldType::Text, 20)};
    // Both tables share the scope, so their names are checked against each other and against the
    // reserved one.
    const TableSchema first =
        describeTable(longTable, fields, datatypes, FirebirdText, &tables);
    const TableSchema second = describeTable(otherLong, {field("ID", FieldType::LongInteger, 4)},
                                             datatypes, FirebirdText, &tables);
    // Cut to 31 bytes, the long name would equal the reserved one, so it keeps 29 bytes and takes
    // _2; the second long name meets the same clash and _2 is taken, so it gets _3.
    EXPECT_EQ(first.documentName, "Customer addresses of the nor_2");
    EXPECT_EQ(second.documentName, "Customer addresses of the nor_3");
    EXPECT_EQ(first.quotedName, "\"Customer addresses of the nor_2\"");
    // Cut to 31 bytes, the first column name is free and kept; the second cuts to the same text,
    // so it keeps 29 bytes plus _2, and the third, at 30 bytes, fits whole.
    EXPECT_EQ(first.columnNames[0], "Telephone number of the contact");
    EXPECT_EQ(first.columnNames[1], "Telephone number of the conta_2");
    EXPECT_EQ(first.columnNames[2], "Telephone number of the contac");
    // Cut on a character boundary, never inside "é" (two bytes at bytes 31 and 32).
    EXPECT_EQ(first.columnNames[3], std::string(30, 'a'));
    for (const std::string& name : first.columnNames)
        EXPECT_LE(name.size(), FirebirdNameBytes) << name;
    // One note per shortened name, the table's and three columns'.
    EXPECT_EQ(first.notes.size(), 4u);
    // Each note quotes the name as it was before shortening.
    EXPECT_NE(first.notes[0].find(longTable), std::string::npos);
    // The second table's only note is its own name; ID fits.
    EXPECT_EQ(second.notes.size(), 1u);
    // The datatypes list names the target type together with the shortened column name.
    EXPECT_EQ(datatypes.row(1).subItems[2], "VARCHAR(25) as Telephone number of the contact");
    EXPECT_NE(createTableStatement(first).find("\"Telephone number of the conta_2\" VARCHAR(25)"),
              std::string::npos);
    // rfind from position 0 tests that the statement starts with the shortened table name.
    EXPECT_EQ(insertPrefix(first).rfind("INSERT INTO \"Customer addresses of the nor_2\"", 0), 0u);

    // HSQLDB keeps every name whole.
    DatatypeList hsqldb;
    const TableSchema kept = describeTable(longTable, fields, hsqldb, HsqldbText);
    EXPECT_EQ(kept.documentName, longTable);
    EXPECT_EQ(kept.columnNames[1], fields[1].name);
    EXPECT_TRUE(kept.notes.empty());
}

// Characters beyond U+FFFF: Firebird's names cannot hold them, PostgreSQL's can. A name that
// fits PostgreSQL's 63 bytes keeps them; a longer one is cut on a character's boundary, its
// characters kept.
TEST(FirebirdDialect, OnlyFirebirdReplacesCharactersBeyondTheBasicPlane) {
    const std::string emoji = "Emoji\xF0\x9F\x98\x80"; // "Emoji😀", 9 bytes
    std::string longName(60, 'x');
    longName += "\xF0\x9F\x98\x80"; // the emoji at bytes 61 to 64
    const std::vector<Field> fields = {field(emoji, FieldType::LongInteger, 4),
                                       field(longName, FieldType::LongInteger, 4)};
    DatatypeList datatypes;
    // PostgreSQL allows 63 bytes: the 9-byte emoji name stays whole, while a cut of the 64-byte
    // name at 63 would split the emoji, so it is dropped, leaving 60 bytes.
    const TableSchema postgres = describeTable(
        emoji, fields, datatypes, {.textMapping = true, .dialect = SqlDialect::Postgres});
    EXPECT_EQ(postgres.documentName, emoji);
    EXPECT_EQ(postgres.columnNames[0], emoji);
    EXPECT_EQ(postgres.columnNames[1], std::string(60, 'x'));
    ASSERT_EQ(postgres.notes.size(), 1u); // the long name only
    EXPECT_NE(postgres.notes[0].find("(at most 63 bytes)"), std::string::npos);
    // Firebird replaces the character in the table name and the column name alike.
    const TableSchema firebird = describeTable(emoji, fields, datatypes, FirebirdText);
    EXPECT_EQ(firebird.documentName, "Emoji\xEF\xBF\xBD");
    EXPECT_EQ(firebird.columnNames[0], "Emoji\xEF\xBF\xBD");
}

TEST(FirebirdDialect, TextBeyondTheRowLimitMovesIntoBlobsWidestFirst) {
    // 70 Text(255) columns declare 70 × (4 × 255 + 2 + 8) bytes, more than 64 kB.
    std::vector<Field> fields;
    for (int i = 1; i <= 70; ++i)
        fields.push_back(field("T" + std::to_string(i), FieldType::Text, i == 5 ? 100 : 255));
    DatatypeList datatypes;
    const TableSchema schema = describeTable("Wide", fields, datatypes, FirebirdText);
    size_t bytes = 0, blobs = 0;
    for (const ColumnMapping& column : schema.columns) {
        // Sums each column's declared bytes as Firebird counts them, blobs included, to check that
        // the row now fits.
        bytes += firebirdRecordBytes(column);
        if (column.blob) {
            ++blobs;
            EXPECT_EQ(column.columnType, " BLOB SUB_TYPE TEXT ");
            EXPECT_EQ(column.length, 255); // values are still cut as in the VARCHAR
        }
    }
    EXPECT_LE(bytes, FirebirdRowBytes);
    EXPECT_EQ(blobs, 7u); // 70 columns of 1,030 bytes: seven must go
    EXPECT_EQ(schema.notes.size(), blobs);
    // Among equal widths the earliest columns move first, and T5 at index 4 is passed over.
    EXPECT_TRUE(schema.columns[0].blob);  // the widest, first of them first
    EXPECT_FALSE(schema.columns[4].blob); // the narrower VARCHAR(175) stays
    // The datatypes row for T1 shows the blob type.
    EXPECT_EQ(datatypes.row(1).subItems[2], "BLOB SUB_TYPE TEXT");

    DatatypeList hsqldb;
    // HSQLDB has no such row limit here, so no column moves.
    const TableSchema kept = describeTable("Wide", fields, hsqldb, HsqldbText);
    for (const ColumnMapping& column : kept.columns)
        EXPECT_FALSE(column.blob);
}

TEST(FirebirdDialect, ExactNumbersUpToEighteenDigits) {
    // Firebird takes up to 18 digits and above that gets no exact type, while HSQLDB keeps 28.
    EXPECT_EQ(exactNumericType(18, 4, SqlDialect::Firebird), "NUMERIC(18,4)");
    EXPECT_EQ(exactNumericType(19, 4, SqlDialect::Hsqldb), "NUMERIC(19,4)");
    EXPECT_EQ(exactNumericType(28, 6, SqlDialect::Firebird), std::nullopt);
    EXPECT_EQ(exactNumericType(28, 6, SqlDialect::Hsqldb), "NUMERIC(28,6)");
    // A Decimal of 28 digits stays exact text in both dialects' text mapping.
    Field decimal = field("Big", FieldType::Decimal, 17);
    decimal.precision = 28;
    decimal.scale = 6;
    // Both dialects give the 28-digit Decimal a VARCHAR(30) in the text mapping.
    EXPECT_EQ(mapField(decimal, FirebirdText).columnType, " VARCHAR(30) ");
    EXPECT_EQ(mapField(decimal, HsqldbText).columnType, " VARCHAR(30) ");
}

// With textMapping not set, Access number types take Firebird's own names: Byte and Integer both
// SMALLINT, Currency NUMERIC(18,4), Single FLOAT; the 28-digit Decimal falls back to text.
TEST(FirebirdDialect, AccessTypedColumnsInFirebirdsForms) {
    Field decimal = field("Exact", FieldType::Decimal, 17);
    decimal.precision = 12;
    decimal.scale = 3;
    Field wide = field("Wide", FieldType::Decimal, 17);
    wide.precision = 28;
    wide.scale = 6;
    const std::vector<Field> fields = {field("B", FieldType::Byte, 1),
                                       field("I", FieldType::Integer, 2),
                                       field("L", FieldType::LongInteger, 4),
                                       field("N", FieldType::LargeNumber, 8),
                                       field("C", FieldType::Currency, 8),
                                       field("S", FieldType::Single, 4),
                                       field("D", FieldType::Double, 8),
                                       decimal,
                                       wide};
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("T", fields, datatypes, {.dialect = SqlDialect::Firebird});
    EXPECT_EQ(schema.columnDefinitions,
              "\"B\" SMALLINT , \"I\" SMALLINT , \"L\" INTEGER , \"N\" BIGINT , "
              "\"C\" NUMERIC(18,4) , \"S\" FLOAT , \"D\" DOUBLE PRECISION , "
              "\"Exact\" NUMERIC(12,3) , \"Wide\" VARCHAR(30) ");
    // Only the Decimal Firebird cannot hold as a number says so.
    ASSERT_EQ(schema.notes.size(), 1u);
    EXPECT_NE(schema.notes[0].find("Wide (Decimal of 28 digits) is text"), std::string::npos)
        << schema.notes[0];
}

// With carryBinary both binary fields become binary blobs, and unwrapOle marks only the OLE Object
// field.
TEST(FirebirdDialect, BinaryFieldsAreBinaryBlobsWithHexadecimalLiterals) {
    const std::vector<Field> fields = {field("ID", FieldType::LongInteger, 4),
                                       field("Photo", FieldType::OleObject, 0),
                                       field("Key", FieldType::Binary, 16)};
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Pictures", fields, datatypes,
                      {.carryBinary = true, .textMapping = true, .dialect = SqlDialect::Firebird});
    EXPECT_EQ(createTableStatement(schema),
              R"(CREATE TABLE "Pictures"( "ID" BIGINT , "Photo" BLOB SUB_TYPE BINARY , )"
              R"("Key" BLOB SUB_TYPE BINARY  ))");
    EXPECT_TRUE(schema.notes.empty());
    // subItems[1] holds the Access type name, subItems[2] the Firebird one.
    EXPECT_EQ(datatypes.row(2).subItems[1], "OLE Object");
    EXPECT_EQ(datatypes.row(2).subItems[2], "BLOB SUB_TYPE BINARY");
    EXPECT_EQ(datatypes.row(3).subItems[1], "Binary");
    EXPECT_TRUE(schema.columns[1].unwrapOle);
    EXPECT_FALSE(schema.columns[2].unwrapOle);
    // Without --binary they stay out, as for HSQLDB.
    DatatypeList plain;
    EXPECT_EQ(createTableStatement(describeTable("Pictures", fields, plain, FirebirdText)),
              R"(CREATE TABLE "Pictures"( "ID" BIGINT  ))");

    // The statement text and a batch's row (the bytes bound as they are) say the same; an empty
    // value is no Null.
    Row row(3);
    row[0].setInteger(7);
    // Built with an explicit length of 3 so the leading zero byte is kept.
    row[1].setBinary(std::string("\x00\xff\x10", 3));
    row[2].setBinary("");
    InsertBuilder builder(schema);
    ASSERT_TRUE(builder.build(row));
    const std::string expected =
        R"(INSERT INTO "Pictures"( "ID", "Photo", "Key" ) VALUES (7, x'00FF10', x'' ))";
    EXPECT_EQ(builder.text(), expected);
    // RowBatch keeps the values by row and column, each with its kind.
    RowBatch batch(schema);
    batch.add(row);
    EXPECT_EQ(batch.value(0, 1).kind, Value::Kind::Binary);
    EXPECT_EQ(batch.value(0, 1).text, std::string("\x00\xff\x10", 3));
    EXPECT_EQ(batch.value(0, 2).kind, Value::Kind::Binary);
    EXPECT_EQ(batch.value(0, 2).text, "");
    // The batch's text for row 0 matches the builder's, hex literals included.
    EXPECT_EQ(batch.statementText(0), expected);
    // Changes only Key; adding the row again makes a second row at index 1.
    row[2].setNull();
    batch.add(row);
    EXPECT_TRUE(batch.value(1, 2).isNull());
    EXPECT_EQ(batch.statementText(1),
              R"(INSERT INTO "Pictures"( "ID", "Photo", "Key" ) VALUES (7, x'00FF10', Null ))");
}

TEST(FirebirdDialect, DaysTheOldCalendarSkipsAreHeldInFirebirdOnly) {
    // 1582-10-05 to 1582-10-14 exist for Access and Firebird; HSQLDB would move them.
    const std::vector<Field> fields = {field("Day", FieldType::DateTime, 8),
                                       field("At", FieldType::DateTime, 8, true)};
    Row row(2);
    row[0].setDateTime({1582, 10, 5});
    row[1].setDateTime({1582, 10, 14, 23, 59, 59});
    DatatypeList datatypes;
    // The same row goes through the batch and the builder, and both keep the dates as given.
    const TableSchema firebird = describeTable("T", fields, datatypes, FirebirdText);
    RowBatch batch(firebird);
    batch.add(row);
    EXPECT_EQ(batch.statementText(0), R"(INSERT INTO "T"( "Day", "At" ) VALUES )"
                                      R"((DATE '1582-10-05', TIMESTAMP '1582-10-14 23:59:59' ))");
    InsertBuilder builder(firebird);
    ASSERT_TRUE(builder.build(row));
    EXPECT_EQ(builder.text(), batch.statementText(0));

    // The same datatypes list is reused for the HSQLDB schema.
    const TableSchema hsqldb = describeTable("T", fields, datatypes, HsqldbText);
    RowBatch refused(hsqldb);
    // A copy whose only skipped day is in the TIMESTAMP shows that column refused on its own.
    Row onlyTimestamp = row;
    onlyTimestamp[0].setNull();
    EXPECT_THROW(refused.add(row), std::invalid_argument);
    EXPECT_THROW(refused.add(onlyTimestamp), std::invalid_argument);
    // A refused row adds nothing, so the batch stays empty.
    EXPECT_EQ(refused.rows(), 0u);
}
