// The statement generators in the Firebird dialect: the same statements with Firebird's type
// names and literal forms, names shortened to 31 bytes without two landing on one, and Text
// columns moved out of a row longer than 64 kB.

#include "convert/SqlText.h"
#include "convert/Statements.h"

#include <gtest/gtest.h>

using namespace varrowmere;

namespace {

Field field(std::string name, FieldType type, int32_t size, bool timeOfDay = false) {
    Field f;
    f.name = std::move(name);
    f.type = type;
    f.definedSize = size;
    f.hasTimeOfDay = timeOfDay;
    return f;
}

} // namespace

TEST(FirebirdDialect, TypesAndLiteralsOfEveryForm) {
    const std::vector<Field> fields = {
        field("ID", FieldType::LongInteger, 4),    field("Price", FieldType::Double, 8),
        field("Weight", FieldType::Single, 4),     field("Born", FieldType::DateTime, 8),
        field("At", FieldType::DateTime, 8, true), field("Active", FieldType::Boolean, 2),
        field("Notes", FieldType::Memo, 0),        field("Name", FieldType::Text, 50),
        field("Photo", FieldType::OleObject, 0)};
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Stock", fields, datatypes, nullptr, {.dialect = SqlDialect::Firebird});
    EXPECT_EQ(createTableStatement(schema),
              R"(CREATE TABLE "Stock"( "ID" BIGINT , "Price" DOUBLE PRECISION , )"
              R"("Weight" DOUBLE PRECISION , "Born" DATE , "At" TIMESTAMP , "Active" BOOLEAN , )"
              R"("Notes" BLOB SUB_TYPE TEXT , "Name" VARCHAR(75)  ))");
    EXPECT_EQ(datatypes.row(7).subItems[2], "BLOB SUB_TYPE TEXT");
    EXPECT_EQ(datatypes.row(2).subItems[2], "DOUBLE PRECISION");
    EXPECT_TRUE(schema.notes.empty());

    Row row(fields.size());
    row[0].setInteger(-9223372036854775807 - 1);
    row[1].setDouble(1e20);
    row[2].setSingle(1.1f);
    row[3].setDateTime({1970, 1, 2});
    row[4].setDateTime({1999, 12, 31, 23, 59, 0, 500});
    row[5].setBoolean(true);
    row[6].setText("it's");
    row[7].setNull();
    InsertBuilder builder(schema);
    ASSERT_TRUE(builder.build(row));
    EXPECT_EQ(builder.text(),
              R"(INSERT INTO "Stock"( "ID", "Price", "Weight", "Born", "At", "Active", "Notes", )"
              R"("Name" ) VALUES (-9223372036854775808, 1e+20, 1.1, DATE '1970-01-02', )"
              R"(TIMESTAMP '1999-12-31 23:59:00.5', TRUE, 'it''s', Null ))");
    row[5].setBoolean(false);
    row[4].setNull();
    ASSERT_TRUE(builder.build(row));
    const std::string& second = builder.text();
    EXPECT_NE(second.find(", Null, FALSE,"), std::string::npos) << second;
}

TEST(FirebirdDialect, LongNamesAreShortenedUniquelyAndReported) {
    const std::string longTable = "Customer addresses of the northern region";   // 41 bytes
    const std::string otherLong = "Customer addresses of the northern region 2"; // same 31
    const std::string fitting = "Customer addresses of the north";               // 31 bytes
    ASSERT_EQ(fitting.size(), FirebirdNameBytes);
    NameScope tables;
    tables.reserve(fitting); // a table of the file whose name fits keeps it
    DatatypeList datatypes;
    const std::vector<Field> fields = {
        field("Telephone number of the contact person", FieldType::Text, 20),
        field("Telephone number of the contact person (2)", FieldType::Text, 20),
        field("Telephone number of the contac", FieldType::Text, 20),
        field(std::string(30, 'a') + "éé", FieldType::Text, 20)};
    const TableSchema first = describeTable(longTable, fields, datatypes, nullptr,
                                            {.dialect = SqlDialect::Firebird}, &tables);
    const TableSchema second =
        describeTable(otherLong, {field("ID", FieldType::LongInteger, 4)}, datatypes, nullptr,
                      {.dialect = SqlDialect::Firebird}, &tables);
    EXPECT_EQ(first.documentName, "Customer addresses of the nor_2");
    EXPECT_EQ(second.documentName, "Customer addresses of the nor_3");
    EXPECT_EQ(first.quotedName, "\"Customer addresses of the nor_2\"");
    EXPECT_EQ(first.columnNames[0], "Telephone number of the contact");
    EXPECT_EQ(first.columnNames[1], "Telephone number of the conta_2");
    EXPECT_EQ(first.columnNames[2], "Telephone number of the contac");
    // Cut on a character boundary, never inside "é" (two bytes at bytes 31 and 32).
    EXPECT_EQ(first.columnNames[3], std::string(30, 'a'));
    for (const std::string& name : first.columnNames)
        EXPECT_LE(name.size(), FirebirdNameBytes) << name;
    // One note per shortened name, the table's and three columns'.
    EXPECT_EQ(first.notes.size(), 4u);
    EXPECT_NE(first.notes[0].find(longTable), std::string::npos);
    EXPECT_EQ(second.notes.size(), 1u);
    EXPECT_EQ(datatypes.row(1).subItems[2], "VARCHAR(25) as Telephone number of the contact");
    EXPECT_NE(createTableStatement(first).find("\"Telephone number of the conta_2\" VARCHAR(25)"),
              std::string::npos);
    EXPECT_EQ(insertPrefix(first).rfind("INSERT INTO \"Customer addresses of the nor_2\"", 0), 0u);

    // HSQLDB keeps every name whole.
    DatatypeList hsqldb;
    const TableSchema kept = describeTable(longTable, fields, hsqldb);
    EXPECT_EQ(kept.documentName, longTable);
    EXPECT_EQ(kept.columnNames[1], fields[1].name);
    EXPECT_TRUE(kept.notes.empty());
}

TEST(FirebirdDialect, TextBeyondTheRowLimitMovesIntoBlobsWidestFirst) {
    // 70 Text(255) columns declare 70 × (4 × 255 + 2 + 8) bytes, more than 64 kB.
    std::vector<Field> fields;
    for (int i = 1; i <= 70; ++i)
        fields.push_back(field("T" + std::to_string(i), FieldType::Text, i == 5 ? 100 : 255));
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Wide", fields, datatypes, nullptr, {.dialect = SqlDialect::Firebird});
    size_t bytes = 0, blobs = 0;
    for (const ColumnMapping& column : schema.columns) {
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
    EXPECT_TRUE(schema.columns[0].blob);  // the widest, first of them first
    EXPECT_FALSE(schema.columns[4].blob); // the narrower VARCHAR(175) stays
    EXPECT_EQ(datatypes.row(1).subItems[2], "BLOB SUB_TYPE TEXT");

    DatatypeList hsqldb;
    const TableSchema kept = describeTable("Wide", fields, hsqldb);
    for (const ColumnMapping& column : kept.columns)
        EXPECT_FALSE(column.blob);
}

TEST(FirebirdDialect, ExactNumbersUpToEighteenDigits) {
    EXPECT_EQ(exactNumericType(18, 4, SqlDialect::Firebird), "NUMERIC(18,4)");
    EXPECT_EQ(exactNumericType(19, 4, SqlDialect::Hsqldb), "NUMERIC(19,4)");
    EXPECT_EQ(exactNumericType(28, 6, SqlDialect::Firebird), std::nullopt);
    EXPECT_EQ(exactNumericType(28, 6, SqlDialect::Hsqldb), "NUMERIC(28,6)");
    // A Decimal of 28 digits stays exact text in both dialects' default mapping.
    Field decimal = field("Big", FieldType::Decimal, 17);
    decimal.precision = 28;
    decimal.scale = 6;
    EXPECT_EQ(mapField(decimal, nullptr, {.dialect = SqlDialect::Firebird}).columnType,
              " VARCHAR(30) ");
    EXPECT_EQ(mapField(decimal, nullptr, {.dialect = SqlDialect::Hsqldb}).columnType,
              " VARCHAR(30) ");
}

TEST(FirebirdDialect, BinaryFieldsStayOutAndAreNamed) {
    // Carrying binary fields gives HSQLDB a LONGVARBINARY column; a Firebird document takes no
    // binary values, so there the field stays out and the table's notes say so.
    const std::vector<Field> fields = {field("ID", FieldType::LongInteger, 4),
                                       field("Photo", FieldType::OleObject, 0),
                                       field("Key", FieldType::Binary, 16)};
    DatatypeList hsqldb;
    const TableSchema carried =
        describeTable("Pictures", fields, hsqldb, nullptr, {.carryBinary = true});
    EXPECT_EQ(carried.columns[1].form, ValueForm::Binary);
    EXPECT_TRUE(carried.notes.empty());

    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Pictures", fields, datatypes, nullptr,
                      {.carryBinary = true, .dialect = SqlDialect::Firebird});
    EXPECT_FALSE(schema.columns[1].transferable());
    EXPECT_FALSE(schema.columns[2].transferable());
    EXPECT_EQ(createTableStatement(schema), R"(CREATE TABLE "Pictures"( "ID" BIGINT  ))");
    ASSERT_EQ(schema.notes.size(), 2u);
    EXPECT_NE(schema.notes[0].find("binary field Photo is not transferred"), std::string::npos);
    EXPECT_NE(schema.notes[1].find("binary field Key is not transferred"), std::string::npos);
    // Without --binary nothing was asked for, and nothing extra is said.
    DatatypeList plain;
    EXPECT_TRUE(describeTable("Pictures", fields, plain, nullptr, {.dialect = SqlDialect::Firebird})
                    .notes.empty());
}
