// Rows sent as batches without statement text end up in the table exactly as their statement
// text puts them there, rejected rows included: the same rows are rejected, and each one's
// statement text is the text the statement generator makes.

#include "convert/values/RowBatch.h"

#include "OfficeTestSupport.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"
#include "support/TestFields.h"

namespace varrowmere::test {
namespace {

class RowBatchTest : public ScratchFolderTest {};

std::vector<Row> sampleRows() {
    std::vector<Row> rows;
    auto row = [&rows](int64_t id) {
        rows.emplace_back(9);
        rows.back()[0].setInteger(id);
        return &rows.back();
    };
    Row* r = row(1);
    (*r)[1].setText("O'Brien \"the\" 1st");
    (*r)[2].setDouble(1e20);
    (*r)[3].setBoolean(true);
    (*r)[4].setDateTime({1970, 1, 2});
    (*r)[5].setDateTime({1999, 12, 31, 23, 59, 0, 500});
    (*r)[6].setText(std::string(5000, 'm') + "\r\nend");
    (*r)[7].setCurrency(-125000);
    (*r)[8].setBinary(std::string("\x01\xff", 2));
    r = row(2); // every value Null
    r = row(3);
    (*r)[1].setText("Zo\u00eb \U0001F600 and a text far longer than its column"); // cut
    (*r)[2].setSingle(0.1f);
    (*r)[3].setBoolean(false);
    (*r)[4].setDateTime({2001, 12, 31});
    (*r)[5].setDateTime({2001, 1, 1});
    (*r)[6].setText("");
    (*r)[7].setCurrency(0);
    r = row(4); // a date the database refuses
    (*r)[4].setDateTime({2001, 13, 45});
    r = row(5);
    (*r)[1].setInteger(42); // a number into a text column
    (*r)[2].setInteger(-7);
    (*r)[3].setInteger(5);
    (*r)[6].setDateTime({2020, 2, 29, 12, 0, 0, 0});
    r = row(6);
    (*r)[2].setDouble(-2.5e-300);
    (*r)[7].setDecimal("-0.50");
    r = row(7); // an integer too large for the BIGINT column
    (*r)[0].setDouble(1e300);
    (*r)[8].setBinary("rejected with its row");
    r = row(8); // bytes that are no UTF-8: a zero, a lone continuation byte, every byte value
    std::string bytes("\x00\x80\xc3(\xff", 5);
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    (*r)[1].setText("after bytes");
    (*r)[8].setBinary(bytes);
    r = row(9); // no bytes at all, which is not Null
    (*r)[8].setBinary("");
    return rows;
}

// Binary values travel as their bytes beside the text, in every engine's inserter.
TEST_F(RowBatchTest, BatchesStoreWhatStatementTextStoresAndRejectTheSameRows) {
    const std::vector<Field> fields = {
        field("ID", FieldType::LongInteger, 4),   field("Name", FieldType::Text, 20),
        field("Score", FieldType::Double, 8),     field("Flag", FieldType::Boolean, 2),
        field("Born", FieldType::DateTime, 8),    field("At", FieldType::DateTime, 8, true),
        field("Notes", FieldType::Memo, 0),       field("Amount", FieldType::Currency, 8),
        field("Picture", FieldType::OleObject, 0)};
    DatatypeList datatypes;
    const TableSchema schema = describeTable("T", fields, datatypes, {.carryBinary = true});
    const std::vector<Row> rows = sampleRows();

    HsqldbOffice office;
    auto byText = office.createDocument(at("text.odb"));
    auto byBatch = office.createDocument(at("batch.odb"));
    byText->statement().execute(createTableStatement(schema));
    byBatch->statement().execute(createTableStatement(schema));

    InsertBuilder builder(schema);
    RowBatch batch(schema);
    std::vector<size_t> rejectedByText;
    for (size_t i = 0; i < rows.size(); ++i) {
        builder.build(rows[i]);
        batch.add(rows[i]);
        EXPECT_EQ(batch.statementText(i), builder.text()) << "row " << i;
        try {
            byText->statement().execute(builder.text());
        } catch (const SqlError&) {
            rejectedByText.push_back(i);
        }
    }
    EXPECT_EQ(rejectedByText, (std::vector<size_t>{3, 6}));

    auto inserter = byBatch->statement().prepareRows(batch);
    ASSERT_NE(inserter, nullptr) << "varrowmere-hsqldb.jar is not on the Java class path";
    EXPECT_EQ(inserter->insert(batch), rejectedByText);
    byText->finish();
    byBatch->finish();

    const std::string query = R"(SELECT * FROM "T" ORDER BY "ID")";
    const auto expected = OdbDatabase::open(at("text.odb")).query(query);
    EXPECT_EQ(expected.size(), 7u);
    EXPECT_EQ(OdbDatabase::open(at("batch.odb")).query(query), expected);
}

TEST_F(RowBatchTest, ValueOfTheWrongKindLeavesTheBatchAsItWas) {
    const std::vector<Field> fields = {field("ID", FieldType::LongInteger, 4),
                                       field("Name", FieldType::Text, 20)};
    DatatypeList datatypes;
    const TableSchema schema = describeTable("T", fields, datatypes);
    RowBatch batch(schema);
    Row row(2);
    row[0].setInteger(1);
    row[1].setText("one");
    batch.add(row);
    const size_t bytes = batch.valueBytes();
    Row wrong(2);
    wrong[0].setText("not a number");
    wrong[1].setText("two");
    EXPECT_THROW(batch.add(wrong), std::invalid_argument);
    EXPECT_EQ(batch.rows(), 1u);
    EXPECT_EQ(batch.valueBytes(), bytes);
    EXPECT_EQ(batch.value(0, 1).text, "one");
    // The next row takes the place the refused one left.
    wrong[0].setInteger(2);
    batch.add(wrong);
    EXPECT_EQ(batch.statementText(1), R"(INSERT INTO "T"( "ID", "Name" ) VALUES (2, 'two' ))");
    EXPECT_EQ(batch.parameterisedInsert(), R"(INSERT INTO "T"( "ID", "Name" ) VALUES (?, ? ))");
}

// Values a batch cannot hold as the statement text has them are left to the statement path,
// which carries or reports them: the days the engine's calendar lacks (never moved ten days
// on). Bytes are held as they are.
TEST_F(RowBatchTest, MissingCalendarDaysStayOutOfBatches) {
    const std::vector<Field> fields = {field("Photo", FieldType::OleObject, 0),
                                       field("At", FieldType::DateTimeExtended, 42)};
    DatatypeList datatypes;
    const TableSchema schema = describeTable("T", fields, datatypes, {.carryBinary = true});
    RowBatch batch(schema);
    Row bytes(2);
    bytes[0].setBinary(std::string("\x01\xff", 2));
    batch.add(bytes);
    EXPECT_EQ(batch.value(0, 0).text, std::string("\x01\xff", 2));
    Row missingDay(2);
    missingDay[1].setDateTime({1582, 10, 10, 12});
    EXPECT_THROW(batch.add(missingDay), std::invalid_argument);
    Row fine(2);
    fine[1].setDateTime({1582, 10, 15, 12});
    batch.add(fine);
    EXPECT_EQ(batch.rows(), 2u);
}

} // namespace
} // namespace varrowmere::test
