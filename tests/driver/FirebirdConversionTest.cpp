// Access files that Firebird cannot take as they are, converted into Firebird documents by the
// whole run: names that shorten onto each other (tables, fields, keys, indexes and
// relationships), a 28-digit Decimal, a table whose declared
// row is longer than 64 kB with a 40,000-character memo. Every row arrives; every change the
// engine needed is named in the run's notes, none is an error. Pictures, files and attachments
// (--binary) and the days HSQLDB's calendar lacks arrive byte for byte and day for day.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "jetwriter/OleObject.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"
#include "support/FirebirdOdb.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

class FirebirdConversion : public ::testing::Test {
  protected:
    // Writes the plan as an Access file, converts it into a Firebird document and opens that.
    FirebirdOdb convert(const jet::DatabasePlan& plan) {
        // Source and output file names both come from the plan name: a plan named "LongNames" is
        // written to LongNames.accdb in the input folder and read back from LongNames.odb in the
        // output folder.
        const fs::path source = in.path() / (plan.name + ".accdb");
        jet::writeDatabase(plan, source, jet::Format::Ace12);
        // The file list is replaced, so each run converts exactly this one source. Options a test
        // set beforehand, such as carryBinary, stay, because only the folder and engine are
        // overwritten here.
        host.files = {source.string()};
        host.opts.outputFolder = out.asFolderText();
        host.opts.engine = DocumentEngine::Firebird;
        driver.run(host);
        // A fault becomes a non-fatal failure rather than an abort, so the test still opens and
        // checks the document. Any change the engine forced is expected among the notes, not among
        // the faults.
        for (const Fault& r : host.faults)
            ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;
        return FirebirdOdb::open((out.path() / (plan.name + ".odb")).string());
    }
    const std::vector<std::string>& notes() const { return host.notes; }
    // True when any note contains part anywhere in it. Because a substring is enough, a caller can
    // match on the front of a note only, as the relationship check does with "Relationship … is
    // named ".
    bool noted(const std::string& part) const {
        return std::any_of(notes().begin(), notes().end(),
                           [&](const std::string& n) { return n.find(part) != std::string::npos; });
    }

    ScratchFolder in, out;
    PreviewSession state;
    ScriptedHost host;
    // Declared after state and host, so state is already built when the driver is handed it. The
    // driver reads Access files through AccessSourceProvider, which the first callable creates.
    ConversionDriver driver{state,
                            {[] { return std::make_unique<AccessSourceProvider>(); },
                             test::realOffice}};
};

} // namespace

TEST_F(FirebirdConversion, NamesThatShortenOntoEachOtherStayApart) {
    // The first 31 bytes of this name are exactly the name fits. Counting "Customer"=8, "
    // addresses"=18, " of"=21, " the"=25, " north"=31 shows it. The same holds for second, so all
    // three table names land on one name.
    const std::string first = "Customer addresses of the northern region";
    const std::string second = "Customer addresses of the northern region, old";
    const std::string fits = "Customer addresses of the north"; // exactly 31 bytes, kept
    // Both field names share their first 31 bytes, "Telephone number of the contact", so cutting
    // them alone would give one table two equal column names.
    const std::string longField = "Telephone number of the contact person";
    const std::string otherField = "Telephone number of the contact person, mobile";
    jet::DatabasePlan plan;
    plan.name = "LongNames";
    plan.tables = {
        jet::listedTable(
            first,
            {{"ID", jet::ColumnType::Long},
             {longField, jet::ColumnType::Text, 20},
             {otherField, jet::ColumnType::Text, 20}},
            {{jet::Cell::integer(1), jet::Cell::text("555-1"), jet::Cell::text("0170-1")},
             {jet::Cell::integer(2), jet::Cell::text("555-2"), jet::Cell::null()}}),
        jet::listedTable(second, {{"ID", jet::ColumnType::Long}}, {{jet::Cell::integer(3)}}),
        jet::listedTable(fits, {{"ID", jet::ColumnType::Long}}, {{jet::Cell::integer(4)}}),
    };
    FirebirdOdb odb = convert(plan);
    const std::vector<std::string> tables = odb.tables();
    // Three tables, none merged into another, and none longer than 31 bytes.
    ASSERT_EQ(tables.size(), 3u);
    for (const std::string& name : tables)
        EXPECT_LE(name.size(), 31u) << name;
    // fits already meets the limit and must keep its name verbatim, so the two longer names are
    // the ones that give way.
    EXPECT_NE(std::find(tables.begin(), tables.end(), fits), tables.end());
    // Each table keeps its own rows under its own shortened name.
    for (const auto& [source, id] : {std::pair{first, 1}, std::pair{second, 3}}) {
        const auto shortened = std::find_if(tables.begin(), tables.end(), [&](const auto& t) {
            // The short-circuit skips fits, which is never queried here; its single row is checked
            // separately.
            return t != fits &&
                   odb.query("SELECT MIN(\"ID\") FROM \"" + t + "\"")[0][0].integer == id;
        });
        ASSERT_NE(shortened, tables.end()) << source;
        EXPECT_TRUE(noted("Table " + source + " is named " + *shortened)) << source;
    }
    EXPECT_EQ(odb.query("SELECT \"ID\" FROM \"" + fits + "\"")[0][0].integer, 4);

    // Only the first table has three columns, so the column count finds it whatever name it was
    // given.
    const std::string table = [&] {
        for (const std::string& t : tables)
            if (odb.columns(t).size() == 3) return t;
        return std::string();
    }();
    const auto columns = odb.columns(table);
    ASSERT_EQ(columns.size(), 3u);
    // Both fields cut to the same 31 bytes, so equal names here would mean the second one was not
    // moved aside.
    EXPECT_NE(columns[1].name, columns[2].name);
    EXPECT_TRUE(noted("field " + longField + " is named " + columns[1].name));
    EXPECT_TRUE(noted("field " + otherField + " is named " + columns[2].name));
    const auto rows = odb.query("SELECT \"" + columns[1].name + "\", \"" + columns[2].name +
                                "\" FROM \"" + table + "\" ORDER BY \"ID\"");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].text, "555-1");
    EXPECT_EQ(rows[0][1].text, "0170-1");
    // Row 2 left the mobile field empty.
    EXPECT_TRUE(rows[1][1].isNull()); // Null stays Null, as for HSQLDB
    // The datatype view names the document's column beside the Access field.
    bool shown = false;
    // Datatype view rows are counted from 1 to count() inclusive. The third sub-item must show the
    // declared type, then "as" and the column name the document gave the mobile field.
    for (int i = 1; i <= state.datatypes.count(); ++i)
        shown |= state.datatypes.row(i).subItems[2] == "VARCHAR(25) as " + columns[2].name;
    EXPECT_TRUE(shown);
    EXPECT_EQ(driver.lastSummary().filesWritten, 1);
}

// Constraint and index names are made from table and relationship names: for long ones they are
// cut to 31 bytes, land on each other and are kept apart, and every key, index and foreign key
// names the tables' and columns' shortened names. The keys work in the reopened document.
TEST_F(FirebirdConversion, ConstraintNamesThatShortenOntoEachOtherStayApart) {
    // orders begins with all 41 bytes of customers, so both cut to the same 31 bytes, "Customer
    // addresses of the north". The orders table is the one that must take another name.
    const std::string customers = "Customer addresses of the northern region";
    const std::string orders = "Customer addresses of the northern region orders";
    const std::string phone = "Telephone number of the contact person";
    // This field is 34 bytes; cut to 31 it becomes "Customer address the order goes", which the
    // column check below expects.
    const std::string customer = "Customer address the order goes to";
    jet::TablePlan first = jet::listedTable(
        customers,
        {{"ID", jet::ColumnType::Long, 0, 18, 0, true}, {phone, jet::ColumnType::Text, 20}},
        {{jet::Cell::integer(1), jet::Cell::text("555-1")},
         {jet::Cell::integer(4), jet::Cell::text("555-4")}});
    // The first index is the primary key. Telephone arrives as a UNIQUE constraint and the second
    // table's Customer index as the single plain index, which gives four constraints and one index
    // below.
    first.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}, {"Telephone", {phone}, false, true}};
    jet::TablePlan second = jet::listedTable(
        orders,
        {{"OrderID", jet::ColumnType::Long, 0, 18, 0, true}, {customer, jet::ColumnType::Long}},
        {{jet::Cell::integer(10), jet::Cell::integer(1)},
         {jet::Cell::integer(11), jet::Cell::integer(4)},
         {jet::Cell::integer(12), jet::Cell::integer(4)}});
    second.rules.indexes = {{"PrimaryKey", {"OrderID"}, true, true},
                            {"Customer", {customer}, false, false}};
    jet::DatabasePlan plan;
    plan.name = "LongKeys";
    plan.tables = {first, second};
    // Its name is customers followed by "Orders", 47 bytes, so the foreign key name must be cut as
    // well. The foreign key runs from the order's customer field to the customers' ID.
    plan.relationships = {
        {customers + "Orders", orders, {customer}, customers, {"ID"}, true, false, true}};
    convert(plan);
    EXPECT_TRUE(driver.lastSummary().readOnlyTables.empty());

    EngineDocument db = EngineDocument::open(DocumentEngine::Firebird,
                                             (out.path() / "LongKeys.odb").string(), true);
    // TRIM is needed because Firebird stores system-table names as blank-padded CHAR. NOT NULL
    // constraints and the engine's own RDB$ relations are left out, leaving only the keys this
    // conversion made.
    const auto all = db.query("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$CONSTRAINT_TYPE), "
                              "TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE "
                              "RDB$CONSTRAINT_TYPE <> 'NOT NULL' AND RDB$RELATION_NAME NOT "
                              "STARTING WITH 'RDB$' ORDER BY 1, 2");
    const auto indexes = db.indexes();
    ASSERT_EQ(all.size(), 4u); // two primary keys, a unique constraint, a foreign key
    ASSERT_EQ(indexes.size(), 1u);
    // The set starts with the plain index's name. Four distinct constraint names must join it, so
    // any two names that are alike, across constraints and index, leave fewer than five.
    std::set<std::string> names = {*indexes[0][1]};
    for (const TextRow& constraint : all) {
        EXPECT_LE(constraint[2]->size(), 31u) << *constraint[2];
        names.insert(*constraint[2]);
        // Each shortening is named in the notes.
        EXPECT_TRUE(noted("is named " + *constraint[2] + " in the document")) << *constraint[2];
    }
    EXPECT_EQ(names.size(), 5u); // one name space: no two alike
    EXPECT_TRUE(noted("Relationship " + customers + "Orders is named "));

    // The first table's name cut to 31 bytes; the second one's cut lands on it and gives way.
    const std::string shortCustomers = "Customer addresses of the north";
    std::string shortOrders;
    // Every constraint not on the customers table belongs to the orders table, its primary key and
    // its foreign key alike. Whichever comes last gives the same name.
    for (const TextRow& constraint : all)
        if (*constraint[0] != shortCustomers) shortOrders = *constraint[0];
    ASSERT_FALSE(shortOrders.empty());
    EXPECT_LE(shortOrders.size(), 31u);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const TextRow& constraint) {
        return *constraint[0] == shortCustomers && *constraint[1] == "UNIQUE";
    }));
    // The expected rows are sorted by table name, so the listing must come back in that same order
    // to compare equal.
    Rows keys = {{shortCustomers, "ID", "1"}, {shortOrders, "OrderID", "1"}};
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(db.primaryKeys(), keys);
    const std::string shortCustomer = db.columns(shortOrders).at(1).first;
    EXPECT_EQ(shortCustomer, "Customer address the order goes");
    EXPECT_EQ(db.foreignKeys(),
              (Rows{{shortOrders, shortCustomer, shortCustomers, "ID", "NO ACTION", "CASCADE"}}));
    EXPECT_EQ(indexes[0], (TextRow{shortOrders, *indexes[0][1], "true", shortCustomer}));

    // The identity numbers on, the unique constraint and the foreign key hold, and a deleted
    // customer takes its orders along.
    const std::string c = "\"" + shortCustomers + "\"", o = "\"" + shortOrders + "\"";
    // ID is left out, so the document must number it on. The existing IDs are 1 and 4, and the
    // next one is expected to be 5.
    db.execute("INSERT INTO " + c + " (\"" + db.columns(shortCustomers).at(1).first +
               "\") VALUES ('555-5')");
    EXPECT_EQ(db.query("SELECT MAX(\"ID\") FROM " + c), Rows{{"5"}});
    // ID 6 is new, but '555-1' repeats the first customer's telephone, so the unique constraint
    // must refuse the row.
    EXPECT_THROW(db.execute("INSERT INTO " + c + " VALUES (6, '555-1')"), SqlError);
    // No customer 99 exists, so the foreign key must refuse the order.
    EXPECT_THROW(db.execute("INSERT INTO " + o + " VALUES (13, 99)"), SqlError);
    // Customer 4 has orders 11 and 12. Deleting it must cascade to both and leave only order 10.
    db.execute("DELETE FROM " + c + " WHERE \"ID\" = 4");
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM " + o), Rows{{"1"}});
}

// At 28 digits the value is kept as text. The longest row shows the width:
// "-9999999999999999999999.999999" is 22 plus 6 digits, plus the sign and the point, which makes
// 30 characters, the VARCHAR(30) expected.
TEST_F(FirebirdConversion, ADecimalOf28DigitsArrivesAsExactText) {
    jet::DatabasePlan plan;
    plan.name = "Decimals";
    jet::Column big{"Big", jet::ColumnType::Decimal};
    big.precision = 28;
    big.scale = 6;
    plan.tables = {jet::listedTable(
        "Amounts", {{"ID", jet::ColumnType::Long}, big},
        {{jet::Cell::integer(1), jet::Cell::decimal("1234567890123456789012.345678")},
         {jet::Cell::integer(2), jet::Cell::decimal("-9999999999999999999999.999999")},
         {jet::Cell::integer(3), jet::Cell::decimal("0.000001")}})};
    FirebirdOdb odb = convert(plan);
    EXPECT_EQ(odb.columns("Amounts").at(1).type, "VARCHAR(30)");
    // The three values cover the widest positive, the widest negative and the smallest step at
    // scale 6. The last one also checks that the leading "0." is kept.
    const auto rows = odb.query(R"(SELECT "Big" FROM "Amounts" ORDER BY "ID")");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].text, "1234567890123456789012.345678");
    EXPECT_EQ(rows[1][0].text, "-9999999999999999999999.999999");
    EXPECT_EQ(rows[2][0].text, "0.000001");
}

TEST_F(FirebirdConversion, ARowLongerThan64KilobytesMovesTextIntoBlobsAndKeepsEveryCharacter) {
    std::vector<jet::Column> columns = {{"ID", jet::ColumnType::Long}};
    // 70 text fields of 255 characters each, plus ID and the memo, make the 72 columns checked
    // below.
    for (int i = 1; i <= 70; ++i)
        columns.push_back({"Text" + std::to_string(i), jet::ColumnType::Text, 255});
    columns.push_back({"Notes", jet::ColumnType::Memo});
    std::string memo;
    // Pieces are appended until the text reaches 40,000 bytes, then cut to exactly that. Each
    // piece carries multibyte characters, so byte and character counts differ throughout.
    for (int i = 0; memo.size() < 40000; ++i)
        memo += "Zeile " + std::to_string(i) + " – Größe ";
    memo.resize(40000); // ASCII at the end: whole characters
    // Access keeps a row's data within 4 kB: full-length text in a few fields, short in the rest.
    auto text = [](int i) {
        // Fields 1 to 3 are full: 254 copies of one letter ('b', 'c' or 'd') plus "é" make 255
        // characters. The rest are short, such as "cell 4 é", so the Access row still fits.
        return i <= 3 ? std::string(254, static_cast<char>('a' + i)) + "é"
                      : "cell " + std::to_string(i) + " é";
    };
    std::vector<jet::Cell> row = {jet::Cell::integer(1)};
    for (int i = 1; i <= 70; ++i)
        row.push_back(jet::Cell::text(text(i)));
    row.push_back(jet::Cell::text(memo));
    jet::DatabasePlan plan;
    plan.name = "Wide";
    plan.tables = {jet::listedTable("Wide table", columns, {row})};
    FirebirdOdb odb = convert(plan);

    const auto written = odb.columns("Wide table");
    ASSERT_EQ(written.size(), 72u);
    int blobs = 0;
    for (const FirebirdColumn& c : written)
        if (c.type == "BLOB SUB_TYPE TEXT" && c.name != "Notes") {
            ++blobs;
            EXPECT_TRUE(noted("field " + c.name + " is BLOB SUB_TYPE TEXT instead of VARCHAR(255)"))
                << c.name;
        }
    EXPECT_EQ(blobs, 7);
    // One note per moved field and no other notes in this run.
    EXPECT_EQ(notes().size(), 7u);
    const auto rows = odb.query(R"(SELECT * FROM "Wide table")");
    ASSERT_EQ(rows.size(), 1u);
    // Column 0 is ID, so row position i holds field Text i.
    for (int i = 1; i <= 70; ++i)
        EXPECT_EQ(rows[0][static_cast<size_t>(i)].text, text(i))
            << written[static_cast<size_t>(i)].name;
    // The size check gives a readable failure. The full comparison uses EXPECT_TRUE, so a mismatch
    // does not print 40,000 characters.
    EXPECT_EQ(rows[0][71].text.size(), memo.size());
    EXPECT_TRUE(rows[0][71].text == memo);
}

namespace {

// Copies the bytes unchanged into a string, so binary values compare directly with a Value's text.
std::string asText(const jet::Cell::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

} // namespace

TEST_F(FirebirdConversion, PicturesFilesAndSkippedCalendarDaysArriveExactly) {
    const jet::Cell::Bytes bitmap = jet::smallBitmap(40, 30, 5);
    const jet::Cell::Bytes file(70000, 0x5A); // more than a statement's literal may hold
    jet::Cell::Bytes raw(100000);
    // Because 31 is odd, i*31 % 256 runs through all 256 byte values in every block of 256. For
    // example, i=0 gives 0, i=1 gives 31 and i=9 gives 279-256=23.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 31 % 256);
    const jet::Cell::Bytes key = {0x00, 0x27, 0xFF, 0x10};
    // Days that HSQLDB's calendar lacks.
    const jet::Cell skipped = jet::Cell::extendedDateTime(1582, 10, 10, 12, 0, 0, 1230000);
    const jet::Cell firstSkipped = jet::Cell::extendedDateTime(1582, 10, 5);
    jet::DatabasePlan plan;
    plan.name = "Pictures";
    plan.tables = {jet::listedTable(
        "Album",
        {{"ID", jet::ColumnType::Long},
         {"Picture", jet::ColumnType::Ole},
         {"Key", jet::ColumnType::Binary, 16},
         {"Taken", jet::ColumnType::DateTimeExtended}},
        {{jet::Cell::integer(1), jet::Cell::bytes(jet::oleWrappedBitmap(bitmap)),
          jet::Cell::bytes(key), skipped},
         {jet::Cell::integer(2), jet::Cell::bytes(jet::olePackagedFile("data.bin", file)),
          jet::Cell::null(), firstSkipped},
         {jet::Cell::integer(3), jet::Cell::bytes(raw), jet::Cell::bytes({0x01}),
          jet::Cell::null()},
         {jet::Cell::integer(4), jet::Cell::null(), jet::Cell::null(), jet::Cell::null()}})};
    // Must be set before convert, which leaves this option as it is.
    host.opts.carryBinary = true;
    FirebirdOdb odb = convert(plan);
    // Googletest streams the message only when the check fails, so front() is read only when a
    // note exists.
    EXPECT_TRUE(notes().empty()) << notes().front();
    EXPECT_EQ(odb.columns("Album").at(1).type, "BLOB SUB_TYPE BINARY");
    EXPECT_EQ(odb.columns("Album").at(2).type, "BLOB SUB_TYPE BINARY");

    const auto rows = odb.query(R"(SELECT "Picture", "Key", "Taken" FROM "Album" ORDER BY "ID")");
    ASSERT_EQ(rows.size(), 4u);
    // The picture and the file come out of their OLE wrapping; other bytes stay as they are.
    const std::vector<std::optional<std::string>> pictures = {asText(bitmap), asText(file),
                                                              asText(raw), std::nullopt};
    // The Binary 16 column declares 16 bytes, yet the shorter keys are expected back at their own
    // length, without padding.
    const std::vector<std::optional<std::string>> keys = {asText(key), std::nullopt,
                                                          std::string("\x01"), std::nullopt};
    const std::vector<std::optional<DateTime>> days = {DateTime{1582, 10, 10, 12, 0, 0, 123},
                                                       DateTime{1582, 10, 5}, std::nullopt,
                                                       std::nullopt};
    // Columns 0 and 1 are each either Null or the exact bytes, with size and kind checked first.
    // Column 2 is either Null or the expected day and time.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (const auto& [column, want] :
             {std::pair{size_t{0}, pictures[r]}, std::pair{size_t{1}, keys[r]}}) {
            if (!want) {
                EXPECT_TRUE(rows[r][column].isNull()) << r << "," << column;
                continue;
            }
            EXPECT_EQ(rows[r][column].kind, Value::Kind::Binary) << r << "," << column;
            EXPECT_EQ(rows[r][column].text.size(), want->size()) << r << "," << column;
            EXPECT_TRUE(rows[r][column].text == *want) << r << "," << column;
        }
        if (days[r])
            EXPECT_EQ(rows[r][2].date, *days[r]) << r;
        else
            EXPECT_TRUE(rows[r][2].isNull()) << r;
    }
    // All four rows are counted, including row 4, which holds only Nulls.
    EXPECT_EQ(driver.lastSummary().rowsWritten, 4);
    EXPECT_EQ(driver.lastSummary().filesWritten, 1);
}

TEST_F(FirebirdConversion, AttachmentFilesArriveInTheirValueTable) {
    jet::DatabasePlan gallery;
    // The last plan named "attachments" is taken. With none, gallery keeps no tables and the
    // assertion below stops the test.
    for (jet::DatabasePlan& plan : jet::fieldKindDatabases())
        if (plan.name == "attachments") gallery = plan;
    ASSERT_FALSE(gallery.tables.empty());
    host.opts.carryBinary = true;
    FirebirdOdb odb = convert(gallery);
    EXPECT_TRUE(notes().empty()) << notes().front();
    // The attachment field's files arrive as rows of their own value table, one row per file.
    // Sorting by file name puts notes.txt, photo.bmp and scan.bmp in the expected order.
    const auto rows =
        odb.query(R"(SELECT "FileName", "FileData" FROM "Gallery_Files" ORDER BY "FileName")");
    const std::string note = "Two files in one field.\n";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"notes.txt", note},
        {"photo.bmp", asText(jet::smallBitmap(16, 8, 3))},
        {"scan.bmp", asText(jet::smallBitmap(64, 64, 9))}};
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0].text, expected[i].first);
        EXPECT_EQ(rows[i][1].kind, Value::Kind::Binary) << expected[i].first;
        EXPECT_TRUE(rows[i][1].text == expected[i].second) << expected[i].first;
    }
    bool shown = false;
    // The datatype view must show the attachment data column as a binary blob.
    for (int i = 1; i <= state.datatypes.count(); ++i)
        shown |= state.datatypes.row(i).subItems[0] == "FileData" &&
                 state.datatypes.row(i).subItems[2] == "BLOB SUB_TYPE BINARY";
    EXPECT_TRUE(shown);
}
