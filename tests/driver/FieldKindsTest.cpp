// Kinds of field beyond the plain types, written by our own Access writer and carried into real
// documents: calculated fields, Date/Time Extended, pictures and files in OLE Object fields,
// and fields whose definitions cannot be read.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "jetwriter/OleObject.h"
#include "platform/engine/EngineFactory.h"
#include "support/OdbDatabase.h"

#include <filesystem>
#include <algorithm>
#include <gtest/gtest.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

// Finds the plan by name among jet::fieldKindDatabases() and returns a copy that the caller may
// alter, as the key tests do; a name with no plan throws, so a misspelt fixture fails the test
// instead of converting nothing.
jet::DatabasePlan fieldKindPlan(const std::string& name) {
    for (jet::DatabasePlan& plan : jet::fieldKindDatabases())
        if (plan.name == name) return plan;
    throw std::runtime_error("no field-kind database " + name);
}

// Writes each byte as two lowercase hex digits, high nibble first, so {0xde, 0x01} gives "de01";
// expected values built with it are compared with query results after those are passed through
// lower().
std::string hex(const jet::Cell::Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    for (auto b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The cast to unsigned char keeps bytes above 127, such as those in UTF-8 text, from reaching
// std::tolower as negative values; only the letters the C locale knows change, so hex digits A-F
// become a-f.
std::string lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Each test gets fresh input and output folders, its own preview state and driver, and a scripted
// host that records faults, notes and fields not carried, so nothing leaks from one test into the
// next.
class FieldKinds : public ::testing::Test {
  protected:
    // Writes the named database, converts it and returns the reopened document.
    OdbDatabase convert(const std::string& name, bool carryBinary = false) {
        // Looks the plan up by name, so an unknown name throws before anything is written.
        return convert(fieldKindPlan(name), carryBinary);
    }
    OdbDatabase convert(const jet::DatabasePlan& plan, bool carryBinary) {
        // Opens the converted document read-only; tests that must change data go through
        // EngineDocument with writable set.
        return OdbDatabase::open(write(plan, carryBinary));
    }
    // Writes the database, converts it with the host's options and returns the document's path.
    std::string write(const jet::DatabasePlan& plan, bool carryBinary) {
        // The source is named after the plan, with the extension for its format, so the converted
        // document's name can be derived from plan.name alone.
        const fs::path source = in.path() / (plan.name + jet::fileExtension(plan.format));
        jet::writeDatabase(plan, source, plan.format);
        // Replaces the host's file list, so each run converts only this one source, even when a
        // test converts twice with the same host.
        host.files = {source.string()};
        host.opts.outputFolder = out.asFolderText();
        host.opts.carryBinary = carryBinary;
        // Conversion runs with whatever options the test has already set on the host (engine,
        // carryDesign); only the output folder and carryBinary are set here.
        driver.run(host);
        // The driver names its output after the source file, with .odb in the output folder; this
        // path relies on that naming.
        return (out.path() / (plan.name + ".odb")).string();
    }

    // The datatype row of a field: {Access label, Base label}.
    std::pair<std::string, std::string> datatypeOf(const std::string& field) const {
        // The datatype list is numbered from 1 to count() inclusive; subItems[0] holds the field
        // name, [1] the Access label and [2] the Base label, and the first row whose name matches
        // wins.
        for (int i = 1; i <= state.datatypes.count(); ++i)
            if (state.datatypes.row(i).subItems[0] == field)
                return {state.datatypes.row(i).subItems[1], state.datatypes.row(i).subItems[2]};
        // Returned instead of throwing, so a missing row shows up as a readable mismatch in
        // EXPECT_EQ.
        return {"(no row)", "(no row)"};
    }

    // Maps each column name to its reported type; at() on the result throws for a missing column,
    // which gtest reports as a failure of the test.
    std::map<std::string, std::string> columnTypes(OdbDatabase& db, const std::string& table) {
        std::map<std::string, std::string> types;
        for (const ColumnInfo& c : db.columns(table))
            types[c.name] = c.type;
        return types;
    }

    ScratchFolder in, out;
    // The driver fills this session with the datatype rows and statement list that datatypeOf and
    // the preview test read back.
    PreviewSession state;
    // Declared after state, so state is already constructed when the driver is built around it.
    ConversionDriver driver{state, makeConversionEngine()};
    ScriptedHost host;
};

} // namespace

TEST_F(FieldKinds, CalculatedFieldsArriveAsTheirResults) {
    OdbDatabase db = convert("calculated");
    // gtest evaluates the streamed message only when the expectation fails, so front() is called
    // only when faults is not empty.
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    EXPECT_TRUE(host.fieldsNotCarried.empty());

    // Each calculated field becomes a column of its result's type, not of the expression.
    const auto types = columnTypes(db, "Calculated Fields");
    EXPECT_EQ(types.at("FullName"), "VARCHAR");
    EXPECT_EQ(types.at("Story"), "LONGVARCHAR");
    EXPECT_EQ(types.at("Doubled"), "BIGINT");
    EXPECT_EQ(types.at("Ratio"), "DOUBLE");
    EXPECT_EQ(types.at("Adult"), "BOOLEAN");
    EXPECT_EQ(types.at("Due"), "TIMESTAMP");
    EXPECT_EQ(datatypeOf("FullName").first, "Calculated: Text");
    EXPECT_EQ(datatypeOf("Doubled"),
              std::make_pair(std::string("Calculated: Long Integer"), std::string("BIGINT")));
    // An ordinary field keeps its plain label with its length, which shows that only calculated
    // fields get the "Calculated:" prefix.
    EXPECT_EQ(datatypeOf("LastName").first, "Text (40)");

    const auto rows = db.query(R"(SELECT "FullName", "Story", "Doubled", "Ratio", "Price", "Exact",
        "Adult", "Due" FROM "Calculated Fields" ORDER BY "ID")");
    ASSERT_EQ(rows.size(), 3u);
    // Numbers come back in their shortest form and timestamps with nine fraction digits.
    const TextRow first = {"Wayne, Bruce", "Short story", "84",   "0.125",
                           "19.99",        "-12.3456",    "true", "2024-02-29 13:45:30.000000000"};
    EXPECT_EQ(rows[0], first);
    std::string story;
    // Forty copies of a 56-character sentence, 2240 characters in all, long enough for the memo
    // result to need a long-value page.
    for (int i = 0; i < 40; ++i)
        story += "A long calculated memo that lives on a long-value page. ";
    const TextRow second = {"Ωμέγα, Jürgen", story,
                            "-2147483647",   "-1.5E300",
                            "-0.0005",       "99999999999999.9999",
                            "false",         "1900-01-01 00:00:00.000000000"};
    EXPECT_EQ(rows[1], second);
    // Every column of the third row is Null, text results among them: none arrives as an empty
    // string.
    const TextRow nulls(8, std::nullopt); // Null results stay Null, text ones too
    EXPECT_EQ(rows[2], nulls);
}

TEST_F(FieldKinds, ExtendedDatesKeepTheirDigitsOrAreReported) {
    OdbDatabase db = convert("extended-dates");
    EXPECT_EQ(columnTypes(db, "Moments").at("Moment"), "TIMESTAMP");
    EXPECT_EQ(datatypeOf("Moment"),
              std::make_pair(std::string("Date/Time Extended"), std::string("TIMESTAMP")));
    // The engine keeps nanoseconds: every one of the seven stored fraction digits comes back.
    // 1582-10-10 exists for Access but not in the engine's calendar: it is not moved to
    // 1582-10-20 but written as Null, with a note naming row and field; its row arrives.
    const std::vector<TextRow> expected = {
        {"1", "0001-01-01 00:00:00.000000000"}, {"2", "9999-12-31 23:59:59.999999900"},
        {"3", "2024-02-29 13:45:30.123456700"}, {"4", "1899-12-29 06:00:00.000000100"},
        {"5", std::nullopt}, {"6", std::nullopt}};
    // Rows 5 and 6 both come back with a Null moment while their IDs still arrive, so the row is
    // kept and only the value is dropped.
    EXPECT_EQ(db.query(R"(SELECT "ID", "Moment" FROM "Moments" ORDER BY "ID")"), expected);
    EXPECT_TRUE(host.faults.empty());
    // Only row 6 is checked for a note; the search is for the note's text, so other notes may come
    // before or after it.
    EXPECT_TRUE(std::any_of(host.notes.begin(), host.notes.end(), [](const std::string& n) {
        return n.find("table \"Moments\", row 6, field \"Moment\": the date 1582-10-10 cannot "
                      "be held") != std::string::npos;
    }));
    // Writing the unholdable date as Null is not counted as a rejected statement.
    EXPECT_EQ(driver.lastSummary().statementsRejected, 0);
}

TEST_F(FieldKinds, UnusableDefinitionsAreReportedAndTheRestIsCarried) {
    OdbDatabase db = convert("unusable");
    // Messages about fields not carried begin with the source file's full path, so the
    // expectations are built from the same path the fixture wrote.
    const std::string file = (in.path() / "unusable.accdb").string();
    const std::vector<std::string> expected = {
        file + ": table \"Odd Fields\", field \"Mystery\": not transferred, its kind of field "
               "(type code 0x17) is unknown to this reader",
        file + ": table \"Odd Fields\", field \"Broken\": not transferred, its definition is "
               "damaged (a Long Integer declared 2 bytes long)"};
    // The host hears of both fields in field order, and the run's summary must give the same two
    // messages.
    EXPECT_EQ(host.fieldsNotCarried, expected);
    std::vector<std::string> summarised;
    // Summary notes keep file and detail apart; joining them with ": " gives the same text the
    // host received.
    for (const Note& note : driver.lastSummary().fieldsNotCarried)
        summarised.push_back(note.file + ": " + note.detail);
    EXPECT_EQ(summarised, expected);
    EXPECT_TRUE(host.faults.empty());
    // An unreadable field still gets a datatype row, labelled Unreadable, so the user sees it was
    // left out.
    EXPECT_EQ(datatypeOf("Mystery"),
              std::make_pair(std::string("Unreadable"), std::string("not transferred")));
    EXPECT_EQ(datatypeOf("Broken").second, "not transferred");
    const std::vector<TextRow> rows = {{"1", "first"}, {"2", "second"}};
    // SELECT * gives two columns, so neither unreadable field exists in the converted table, while
    // every row arrives.
    EXPECT_EQ(db.query(R"(SELECT * FROM "Odd Fields" ORDER BY "ID")"), rows);
}

TEST_F(FieldKinds, PicturesAndFilesStayBehindUnlessAskedFor) {
    OdbDatabase db = convert("pictures");
    EXPECT_EQ(datatypeOf("Picture"),
              std::make_pair(std::string("OLE Object"), std::string("not transferred")));
    EXPECT_EQ(datatypeOf("Code"),
              std::make_pair(std::string("Binary"), std::string("not transferred")));
    // OLE and Binary fields left behind because carryBinary is off are not reported as fields not
    // carried; that list is kept for fields that could not be read or converted.
    EXPECT_TRUE(host.fieldsNotCarried.empty());
    const std::vector<TextRow> rows = {
        {"1", "bitmap"}, {"2", "package"}, {"3", "plain bytes"}, {"4", "nothing"}};
    // With the binary columns dropped, only ID and the description remain.
    EXPECT_EQ(db.query(R"(SELECT * FROM "Pictures" ORDER BY "ID")"), rows);
}

TEST_F(FieldKinds, PicturesAndFilesArriveUnwrappedWhenAskedFor) {
    OdbDatabase db = convert("pictures", true);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    const auto types = columnTypes(db, "Pictures");
    EXPECT_EQ(types.at("Picture"), "LONGVARBINARY");
    EXPECT_EQ(types.at("Code"), "LONGVARBINARY");
    EXPECT_EQ(datatypeOf("Picture"),
              std::make_pair(std::string("OLE Object"), std::string("LONGVARBINARY")));
    const jet::Cell::Bytes text = {'H', 'e', 'l', 'l', 'o', ',', ' ', 'f', 'i', 'l', 'e', '\n'};
    // The bitmap and the packaged file come out of their wrappers; plain bytes stay whole.
    const std::vector<TextRow> expected = {{"1", hex(jet::smallBitmap(40, 30, 1)), "deadbeef"},
                                           {"2", hex(text), "01"},
                                           {"3", "000102ff", std::nullopt},
                                           {"4", std::nullopt, std::nullopt}};
    // Binary values come back as hex text whose letter case is not fixed, so each value is
    // lowercased before comparison with hex().
    auto rows = db.query(R"(SELECT "ID", "Picture", "Code" FROM "Pictures" ORDER BY "ID")");
    for (auto& row : rows)
        for (auto& value : row)
            if (value) value = lower(*value);
    EXPECT_EQ(rows, expected);
}

TEST_F(FieldKinds, PreviewOfManyPicturesSaysSoInTheProgressText) {
    // 64 pictures of 100 kB: 12.8 MB of hexadecimal text in the statement list.
    jet::TablePlan table{
        "Album", {{"ID", jet::ColumnType::Long}, {"Picture", jet::ColumnType::Ole}}, 64, nullptr};
    // Row i gets ID i and a bitmap built with i, so every picture is different; the first insert
    // shows ID 0, so i counts from zero.
    table.row = [](uint64_t i) {
        return std::vector<jet::Cell>{
            jet::Cell::integer(static_cast<int64_t>(i)),
            jet::Cell::bytes(jet::oleWrappedBitmap(jet::smallBitmap(184, 184, int(i))))};
    };
    const jet::DatabasePlan plan{"album", jet::Format::Jet4, {table}, {}, {}};
    const fs::path source = in.path() / "album.mdb";
    jet::writeDatabase(plan, source, plan.format);
    host.files = {source.string()};
    host.opts.outputFolder = out.asFolderText();
    // Binary must be carried, or the pictures would not be in the statement list at all.
    host.opts.carryBinary = true;
    host.opts.preview = PreviewMode::PerFile;
    int statements = 0;
    // The callback runs once the file's statements are listed, records how many there are, then
    // skips the file so nothing is executed.
    host.onShowPreview = [&](StatementRunner&) {
        statements = state.statements.count();
        return PreviewDecision::SkipFile;
    };
    driver.run(host);

    // 65 statements: the 64 inserts, which begin at statement 2 as the check below shows, and one
    // statement before them.
    EXPECT_EQ(statements, 65);
    EXPECT_TRUE(state.statements.text(2).starts_with(
        R"(INSERT INTO "Album"( "ID", "Picture" ) VALUES (0, '424D)"));
    // The host hears how much binary text the list holds: 64 pictures of about 200 kB.
    ASSERT_FALSE(host.rowsTold.empty());
    // The last progress report gives 64 rows of 64.
    EXPECT_EQ(host.rowsTold.back(), std::make_pair(64LL, 64LL));
    // Shifting by 20 divides by 1,048,576: 12.8 MB is about 12.2 MiB, so the result is 12 for any
    // count between 12 MiB and just under 13 MiB.
    EXPECT_EQ(host.previewBytes >> 20, 12u);
}

TEST_F(FieldKinds, AttachmentsArriveAsTablesOfTheirOwn) {
    // The shared fixture files are optional; without them the test is skipped, not failed.
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found at " << fixturesDir();
    host.files = {accessFixture("v2016-attachments.accdb")};
    host.opts.outputFolder = out.asFolderText();
    host.opts.carryBinary = true;
    driver.run(host);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    OdbDatabase db = OdbDatabase::open((out.path() / "v2016-attachments.odb").string());

    // Names of attached files are joined with "; " in the parent column, and each parent row's key
    // equals its ID here.
    const std::vector<TextRow> parent = {
        {"1", "0 Attachments", std::nullopt, "1"}, // no files: Null, not an empty text
        {"2", "1 Attachment", "attachment1.txt", "2"},
        {"3", "3 Attachments", "attachment1.txt; attachment2.txt; attachment3.txt", "3"}};
    EXPECT_EQ(db.query(R"(SELECT "ID", "Comment", "Attachments", "Attachments_Key"
                          FROM "Table1" ORDER BY "ID")"),
              parent);
    EXPECT_EQ(columnTypes(db, "Table1_Attachments").at("FileData"), "LONGVARBINARY");
    // The files come out of their compressed storage: "Attachment 1" and so on.
    const std::vector<TextRow> files = {
        {"2", "attachment1.txt", "txt", "4174746163686d656e742031"},
        {"3", "attachment1.txt", "txt", "4174746163686d656e742031"},
        {"3", "attachment2.txt", "txt", "4174746163686d656e742032"},
        {"3", "attachment3.txt", "txt", "4174746163686d656e742033"}};
    // Ordering by key and then file name gives the rows in a fixed order, whatever order the files
    // were stored in.
    auto rows = db.query(R"(SELECT "Attachments_Key", "FileName", "FileType", "FileData"
                            FROM "Table1_Attachments" ORDER BY "Attachments_Key", "FileName")");
    // Only FileData (column 3) holds hex, so only it is lowercased.
    for (auto& row : rows)
        if (row[3]) row[3] = lower(*row[3]);
    EXPECT_EQ(rows, files);
    EXPECT_EQ(datatypeOf("FileData"),
              std::make_pair(std::string("OLE Object"), std::string("LONGVARBINARY")));
}

TEST_F(FieldKinds, MultiValueFieldsKeepEveryValueAndShowThemJoined) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found at " << fixturesDir();
    host.files = {accessFixture("v2007-complex.accdb")};
    host.opts.outputFolder = out.asFolderText();
    host.opts.carryBinary = true;
    driver.run(host);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    // The version history of the append-only Memo is named, not dropped without a word.
    ASSERT_EQ(host.fieldsNotCarried.size(), 1u);
    EXPECT_NE(host.fieldsNotCarried[0].find("field \"VersionHistory_F5F8918F-0A3F-4DA9-AE71-"
                                            "184EE5012880\": not transferred, it holds the "
                                            "version history of an append-only Memo field"),
              std::string::npos);
    OdbDatabase db = OdbDatabase::open((out.path() / "v2007-complex.odb").string());
    // Rows with no values hold Null in the joined column, not an empty text.
    const std::vector<TextRow> parent = {
        {"row1", std::nullopt, std::nullopt},
        {"row2", "value1; value4", "test_data.txt; test_data2.txt"},
        {"row3", "value1; value2; value3; value4", std::nullopt},
        {"row4", std::nullopt, "test_data2.txt"}};
    EXPECT_EQ(db.query(R"(SELECT "id", "multi-value-data", "attach-data" FROM "Table1"
                          ORDER BY "id")"),
              parent);
    // Each value of a multi-value field becomes its own row, keyed by the parent's key value (row2
    // has key 2).
    const std::vector<TextRow> values = {{"2", "value1"}, {"2", "value4"}, {"3", "value1"},
                                         {"3", "value2"}, {"3", "value3"}, {"3", "value4"}};
    EXPECT_EQ(db.query(R"(SELECT "multi-value-data_Key", "Value" FROM "Table1_multi-value-data"
                          ORDER BY 1, 2)"),
              values);
    // The key column linking values to their row is typed BIGINT.
    EXPECT_EQ(datatypeOf("multi-value-data_Key").second, "BIGINT");
}

TEST_F(FieldKinds, WrittenAttachmentsAndMultiValueFieldsArriveWhole) {
    OdbDatabase attachments = convert("attachments", true);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    const std::vector<TextRow> gallery = {{"1", "two files", "notes.txt; photo.bmp", "1"},
                                          {"2", "none", std::nullopt, "2"},
                                          {"3", "a scan", "scan.bmp", "3"}};
    EXPECT_EQ(attachments.query(R"(SELECT * FROM "Gallery" ORDER BY "ID")"), gallery);
    const std::string note = "Two files in one field.\n";
    const std::vector<TextRow> files = {
        {"1", "notes.txt", "txt", hex(jet::Cell::Bytes(note.begin(), note.end()))},
        {"1", "photo.bmp", "bmp", hex(jet::smallBitmap(16, 8, 3))},
        {"3", "scan.bmp", "bmp", hex(jet::smallBitmap(64, 64, 9))}};
    // Ordering by FileName alone is enough here, since the three file names differ.
    auto rows = attachments.query(R"(SELECT * FROM "Gallery_Files" ORDER BY "FileName")");
    for (auto& row : rows)
        if (row[3]) row[3] = lower(*row[3]);
    EXPECT_EQ(rows, files);

    // A fresh host drops the faults and notes of the first conversion; its options are reset too,
    // and write() sets carryBinary again.
    host = ScriptedHost{};
    OdbDatabase multi = convert("multi-value", true);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    const std::vector<TextRow> members = {{"1", "Ann", "red; green; Ωμέγα", "10"},
                                          {"2", "Bob", std::nullopt, "11"},
                                          {"3", "Cy", "blue; navy", "12"}};
    EXPECT_EQ(multi.query(R"(SELECT * FROM "Members" ORDER BY "ID")"), members);
    // Values sort by their bytes, so "green" comes before "red" and the Greek word last; "blue;
    // navy" is one stored value containing the separator, not two.
    const std::vector<TextRow> colours = {
        {"10", "green"}, {"10", "red"}, {"10", "Ωμέγα"}, {"12", "blue; navy"}};
    EXPECT_EQ(multi.query(R"(SELECT * FROM "Members_Colours" ORDER BY 1, 2)"), colours);
    EXPECT_EQ(columnTypes(multi, "Members_Colours").at("Value"), "VARCHAR");
    // The multi-value field itself is labelled Memo and arrives as LONGVARCHAR holding the joined
    // text.
    EXPECT_EQ(datatypeOf("Colours"),
              std::make_pair(std::string("Memo"), std::string("LONGVARCHAR")));
}

// With a primary key on the table, each value row names its row by that key, and a foreign key
// (added with the file's relationships) takes the values along when the row is deleted or its
// key changes. Without a carried key the value tables stay as they are. The same in both
// engines' documents.
class ValueTableKeys : public FieldKinds, public ::testing::WithParamInterface<DocumentEngine> {
  protected:
    // Sets the host's engine before writing, so the driver writes for the same engine that then
    // opens the document; it must run again after each host reset.
    EngineDocument convertInto(const jet::DatabasePlan& plan, bool writable = false) {
        host.opts.engine = GetParam();
        return EngineDocument::open(GetParam(), write(plan, true), writable);
    }
};

TEST_P(ValueTableKeys, ValueTablesReferToTheirRowByItsPrimaryKey) {
    jet::DatabasePlan gallery = fieldKindPlan("attachments");
    // Gives Gallery an index named PrimaryKey on ID, so the value table can name its rows by that
    // key.
    gallery.tables[0].rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};
    EngineDocument attachments = convertInto(gallery);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    // The value table gains an ID column copied from its parent row, next to the field's own
    // Files_Key.
    EXPECT_EQ(attachments.query(R"(SELECT "ID", "Files_Key", "FileName" FROM "Gallery_Files"
                                   ORDER BY "FileName")"),
              (std::vector<TextRow>{
                  {"1", "1", "notes.txt"}, {"1", "1", "photo.bmp"}, {"3", "3", "scan.bmp"}}));
    // Cascading updates and deletes.
    EXPECT_EQ(attachments.foreignKeys(), (std::vector<TextRow>{{"Gallery_Files", "ID", "Gallery",
                                                                "ID", "CASCADE", "CASCADE"}}));

    host = ScriptedHost{};
    jet::DatabasePlan members = fieldKindPlan("multi-value");
    // A two-column key checks that every key column is carried, in key order, Name before ID.
    members.tables[0].rules.indexes = {{"PrimaryKey", {"Name", "ID"}, true, true}};
    // Writable, so the update and delete below act on the opened copy.
    EngineDocument multi = convertInto(members, /*writable=*/true);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front().cause;
    EXPECT_EQ(
        multi.foreignKeys(),
        (std::vector<TextRow>{{"Members_Colours", "Name", "Members", "Name", "CASCADE", "CASCADE"},
                              {"Members_Colours", "ID", "Members", "ID", "CASCADE", "CASCADE"}}));
    // Column 4 is the value; ordering by it puts Cy's "blue; navy" first.
    EXPECT_EQ(multi.query(R"(SELECT * FROM "Members_Colours" ORDER BY 4)"),
              (std::vector<TextRow>{{"Cy", "3", "12", "blue; navy"},
                                    {"Ann", "1", "10", "green"},
                                    {"Ann", "1", "10", "red"},
                                    {"Ann", "1", "10", "Ωμέγα"}}));
    // Renaming the parent's key column must cascade to its value rows.
    multi.execute(R"(UPDATE "Members" SET "Name" = 'Anne' WHERE "ID" = 1)");
    // Deleting Cy must cascade and remove the "blue; navy" row.
    multi.execute(R"(DELETE FROM "Members" WHERE "ID" = 3)");
    // Only the renamed Ann remains: the update reached her three rows and the delete removed Cy's.
    EXPECT_EQ(multi.query(R"(SELECT DISTINCT "Name" FROM "Members_Colours")"),
              (std::vector<TextRow>{{"Anne"}}));

    // Without the design, no key is carried, and the values keep only their field's key.
    host = ScriptedHost{};
    // Turning off the design means the primary key and its relationships are not carried.
    host.opts.carryDesign = false;
    // Reuses the gallery plan that still declares the key, so only carryDesign differs from the
    // first conversion.
    EngineDocument plain = convertInto(gallery);
    for (const auto& [column, type] : plain.columns("Gallery_Files"))
        EXPECT_NE(column, "ID");
    // Without a carried key there is nothing for a foreign key to refer to, so none is made.
    EXPECT_TRUE(plain.foreignKeys().empty());
}

// Runs every ValueTableKeys test once per engine, with "hsqldb" or "firebird" from engineName as
// the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ValueTableKeys,
                         ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const auto& info) { return std::string(engineName(info.param)); });
