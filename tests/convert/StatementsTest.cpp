/*
 * Checks how a table's fields become a CREATE TABLE statement, rows in the datatype list, and one
 * INSERT per row. All of it runs under the text mapping, where integers and currency are written
 * as quoted text. describeTable maps each field and records a datatype row for every field, even
 * one it cannot transfer. createTableStatement and InsertBuilder then use only the transferable
 * columns, and appendValueText writes single values.
 */
#include "convert/values/Statements.h"

#include "support/TestFields.h"

#include <gtest/gtest.h>

using namespace varrowmere;

namespace {

// The statement text InsertBuilder makes for one row.
std::string statementFor(InsertBuilder& builder, const Row& row) {
    // build fills the builder's text, which text() then returns; the builder is reused row after
    // row.
    builder.build(row);
    return builder.text();
}

using varrowmere::test::field;

// Numbers and dates as text, as earlier versions wrote them: the statements these tests check.
const MappingOptions TextMapping{.textMapping = true};

// The example table: Long Integer, Text(50), Date/Time and an OLE Object last.
std::vector<Field> customers() {
    // The OLE Object field is last, so dropping it leaves the other columns at their source
    // positions.
    return {field("ID", FieldType::LongInteger, 4), field("Name", FieldType::Text, 50),
            field("Born", FieldType::DateTime, 8), field("Photo", FieldType::OleObject, 0)};
}

Value text(std::string_view s) {
    Value v;
    v.setText(s);
    return v;
}
Value integer(int64_t i) {
    Value v;
    v.setInteger(i);
    return v;
}
// Defaults give midnight with no milliseconds, the case that is written as a plain date.
Value date(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    Value v;
    v.setDateTime({y, m, d, h, mi, s, ms});
    return v;
}

} // namespace

// Four datatype rows for three created columns: the OLE Object field is listed as "not
// transferred" but gets no column. Text (50) becomes VARCHAR(75) through varcharLength.
TEST(Statements, ExampleTableCreateAndDatatypeRows) {
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Customers", customers(), datatypes, TextMapping);
    EXPECT_EQ(createTableStatement(schema),
              R"(CREATE TABLE "Customers"( "ID" BIGINT , "Name" VARCHAR(75) , "Born" DATE  ))");
    ASSERT_EQ(datatypes.count(), 4);
    const std::vector<std::array<std::string, 4>> expected = {
        {"Customers", "ID", "Long Integer", "BIGINT"},
        {"Customers", "Name", "Text (50)", "VARCHAR(75)"},
        {"Customers", "Born", "Date/Time", "DATE"},
        {"Customers", "Photo", "OLE Object", "not transferred"}};
    for (int i = 1; i <= 4; ++i) {
        const auto& row = datatypes.row(i);
        const auto& want = expected[static_cast<size_t>(i - 1)];
        EXPECT_EQ(row.table, want[0]);
        EXPECT_EQ(row.subItems[0], want[1]);
        EXPECT_EQ(row.subItems[1], want[2]);
        EXPECT_EQ(row.subItems[2], want[3]);
    }
}

TEST(Statements, ExampleTableInserts) {
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Customers", customers(), datatypes, TextMapping);
    InsertBuilder builder(schema);
    Value photo;
    // The photo's bytes are skipped along with its column, so the statement names only three
    // columns and three values.
    photo.setBinary("\x01\x02");
    EXPECT_EQ(
        statementFor(builder, {integer(1), text("Smith"), date(1970, 1, 2), photo}),
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (1, 'Smith', {d '1970-01-02'} ))");
    // A Null text is Null, not '' as it once was: the two must stay apart in the document.
    EXPECT_EQ(statementFor(builder, {integer(2), Value{}, Value{}, Value{}}),
              R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (2, Null, Null ))");
}

// The untransferable fields sit at positions 0 and 2. Their values must be skipped by position so
// that 7 lands in A and true in B. Under the text mapping the Integer is written as '7', and a
// Boolean true is written as -1.
TEST(Statements, BinaryFieldFirstLeavesColumnsAligned) {
    DatatypeList datatypes;
    const std::vector<Field> fields = {
        field("Pic", FieldType::OleObject, 0), field("A", FieldType::Integer, 2),
        field("Blob", FieldType::Binary, 100), field("B", FieldType::Boolean, 2)};
    const TableSchema schema = describeTable("T", fields, datatypes, TextMapping);
    EXPECT_EQ(createTableStatement(schema),
              R"(CREATE TABLE "T"( "A" VARCHAR(25) , "B" BOOLEAN  ))");
    Value yes;
    yes.setBoolean(true);
    InsertBuilder builder(schema);
    EXPECT_EQ(statementFor(builder, {Value{}, integer(7), Value{}, yes}),
              R"(INSERT INTO "T"( "A", "B" ) VALUES ('7', -1 ))");
}

// Double quotes inside identifiers are doubled and apostrophes inside values are doubled. The
// datatype row keeps the table's name as given.
TEST(Statements, QuotesInNamesAndValuesAreDoubled) {
    DatatypeList datatypes;
    const TableSchema schema = describeTable(
        R"(Say "Hi")", {field(R"(Col"X)", FieldType::Text, 20)}, datatypes, TextMapping);
    EXPECT_EQ(createTableStatement(schema),
              R"(CREATE TABLE "Say ""Hi"""( "Col""X" VARCHAR(25)  ))");
    InsertBuilder builder(schema);
    EXPECT_EQ(statementFor(builder, {text("O'Brien")}),
              R"(INSERT INTO "Say ""Hi"""( "Col""X" ) VALUES ('O''Brien' ))");
    EXPECT_EQ(datatypes.row(1).table, R"(Say "Hi")");
}

// A Memo has no length in its column type, and its 300-character value passes whole, unlike Text,
// which is cut at 255.
TEST(Statements, MemoBecomesLongvarcharAndIsNeverCut) {
    DatatypeList datatypes;
    const TableSchema schema = describeTable("Notes", {field("Body", FieldType::Memo, 536870910)},
                                             datatypes, TextMapping);
    EXPECT_EQ(createTableStatement(schema), R"(CREATE TABLE "Notes"( "Body" LONGVARCHAR  ))");
    EXPECT_EQ(datatypes.row(1).subItems[1], "Memo");
    EXPECT_EQ(datatypes.row(1).subItems[2], "LONGVARCHAR");
    const std::string body(300, 'x');
    InsertBuilder builder(schema);
    EXPECT_EQ(statementFor(builder, {text(body)}),
              R"(INSERT INTO "Notes"( "Body" ) VALUES (')" + body + "' )");
}

TEST(Statements, DateColumnsWithTimeOfDayBecomeTimestamps) {
    DatatypeList datatypes;
    // The fourth argument marks the field as holding a time of day. That gives At a TIMESTAMP
    // column, while On stays DATE.
    const TableSchema schema = describeTable(
        "Log", {field("At", FieldType::DateTime, 8, true), field("On", FieldType::DateTime, 8)},
        datatypes, TextMapping);
    EXPECT_EQ(createTableStatement(schema), R"(CREATE TABLE "Log"( "At" TIMESTAMP , "On" DATE  ))");
    EXPECT_EQ(datatypes.row(1).subItems[1], "Date/Time");
    EXPECT_EQ(datatypes.row(1).subItems[2], "TIMESTAMP");
    InsertBuilder builder(schema);
    EXPECT_EQ(
        statementFor(builder, {date(1999, 12, 31, 23, 59), date(1999, 12, 31)}),
        R"(INSERT INTO "Log"( "At", "On" ) VALUES ({ts '1999-12-31 23:59:00'}, {d '1999-12-31'} ))");
    // 250 milliseconds are written as .25, with trailing zeros dropped. A Null date is written as
    // Null.
    EXPECT_EQ(statementFor(builder, {date(2001, 2, 3, 4, 5, 6, 250), Value{}}),
              R"(INSERT INTO "Log"( "At", "On" ) VALUES ({ts '2001-02-03 04:05:06.25'}, Null ))");
}

TEST(Statements, ValueTextByType) {
    struct Case {
        const char* what;
        Field field;
        Value value;
        std::string expected;
    };
    Value yes, no, single, dbl, big, tiny, money, negativeMoney, dec, guid, fixedBinary;
    yes.setBoolean(true);
    no.setBoolean(false);
    single.setSingle(1.1f);
    dbl.setDouble(1.5);
    big.setDouble(1e20);
    tiny.setDouble(0.1 + 0.2);
    // Currency is stored in ten-thousandths: 125000 is written as '12.5', and -1 as '-0.0001'.
    money.setCurrency(125000);
    negativeMoney.setCurrency(-1);
    // Trailing zeros of a decimal are dropped, so -42.5000 is written as '-42.5'.
    dec.setDecimal("-42.5000");
    guid.setGuid("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    // The explicit length keeps the leading zero byte. Fixed binary is written as uppercase hex,
    // two digits per byte.
    fixedBinary.setBinary(std::string("\x00\xff", 2));
    Field fixedBinaryField = field("B", FieldType::FixedBinary, 2);
    const std::vector<Case> cases = {
        {"true", field("F", FieldType::Boolean, 2), yes, "-1"},
        {"false", field("F", FieldType::Boolean, 2), no, "0"},
        {"null boolean", field("F", FieldType::Boolean, 2), Value{}, "Null"},
        {"single from its float", field("F", FieldType::Single, 4), single, "1.1"},
        {"double", field("F", FieldType::Double, 8), dbl, "1.5"},
        {"double with exponent", field("F", FieldType::Double, 8), big, "1e+20"},
        {"double kept exactly", field("F", FieldType::Double, 8), tiny, "0.30000000000000004"},
        {"negative long", field("F", FieldType::LongInteger, 4), integer(-17), "-17"},
        {"currency as text", field("F", FieldType::Currency, 8), money, "'12.5'"},
        {"smallest negative currency", field("F", FieldType::Currency, 8), negativeMoney,
         "'-0.0001'"},
        {"decimal as text", field("F", FieldType::Decimal, 19), dec, "'-42.5'"},
        {"guid", field("F", FieldType::ReplicationId, 16), guid,
         "'{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}'"},
        {"fixed binary as hex", fixedBinaryField, fixedBinary, "'00FF'"},
        {"empty text", field("F", FieldType::Text, 10), text(""), "''"},
        {"null text", field("F", FieldType::Text, 10), Value{}, "Null"},
        {"null number written as text", field("F", FieldType::Integer, 2), Value{}, "Null"},
        {"null memo", field("F", FieldType::Memo, 0), Value{}, "Null"},
        {"line breaks pass", field("F", FieldType::Text, 10), text("a\r\nb"), "'a\r\nb'"},
    };
    for (const Case& c : cases) {
        std::string out;
        appendValueText(out, mapField(c.field, TextMapping), c.value);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// The limit counts UTF-16 units. It is applied before apostrophes are doubled, so doubling can
// make the literal longer than 255 characters.
TEST(Statements, TextIsCutTo255UnitsBeforeApostrophesAreDoubled) {
    const ColumnMapping column = mapField(field("F", FieldType::Text, 255), TextMapping);
    std::string out;
    appendValueText(out, column, text(std::string(300, 'a')));
    EXPECT_EQ(out, "'" + std::string(255, 'a') + "'");

    // 256 characters, one an apostrophe: the apostrophe is kept (doubled), the last 'a' cut.
    out.clear();
    // The apostrophe is the first of 256 units and survives the cut. It appears doubled after the
    // opening quote, followed by the first 254 letters.
    appendValueText(out, column, text("'" + std::string(255, 'a')));
    EXPECT_EQ(out, "'''" + std::string(254, 'a') + "'");

    // The cut never splits a character outside the BMP (two UTF-16 units).
    out.clear();
    // 254 units plus a surrogate pair would make 256, so the whole character is dropped rather
    // than half of it.
    appendValueText(out, column, text(std::string(254, 'a') + "\xF0\x9F\x98\x80"));
    EXPECT_EQ(out, "'" + std::string(254, 'a') + "'");
}

// The number column cannot take "abc". build returns false, records field index 0 with its cause,
// and writes Null in that place. The rest of the row is kept.
TEST(Statements, AValueItsColumnCannotTakeCostsThatValueAlone) {
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("T", {field("N", FieldType::LongInteger, 4), field("S", FieldType::Text, 5)},
                      datatypes, TextMapping);
    InsertBuilder builder(schema);
    std::vector<LostValue> lost;
    EXPECT_FALSE(builder.build({text("abc"), text("x")}, &lost));
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].field, 0u);
    EXPECT_EQ(lost[0].cause, "the number column cannot hold a value of kind text");
    EXPECT_EQ(builder.text(), R"(INSERT INTO "T"( "N", "S" ) VALUES (Null, 'x' ))");
    // Without a list to put it in, the value's fault is thrown.
    EXPECT_THROW(builder.build({text("abc"), text("x")}), ValueError);
}

