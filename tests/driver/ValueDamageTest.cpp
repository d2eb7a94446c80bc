// A value the reader cannot read costs that value, a row it cannot find costs that row: the
// other rows and fields of the table arrive, and each loss is reported with its file, table,
// row and field. Every case damages a file our own writer made, byte by byte.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/engine/EngineFactory.h"
#include "support/FileBytes.h"
#include "support/JetPages.h"
#include "support/OdbDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;
using jet::Cell;
using jet::ColumnType;

namespace {

constexpr int Rows = 10;

// Each long value has a length of its own, so that its reference in the row is found by it.
// The memos hold a character beyond U+00FF, so they are kept as UTF-16 (not compressed).
std::string memoText(int id) {
    return "\u03A9" + std::string(1000 + static_cast<size_t>(id), char('a' + id));
}
size_t memoStoredLength(int id) {
    return 2 * (1001 + static_cast<size_t>(id));
}
size_t pictureLength(int id) {
    return 3000 + static_cast<size_t>(id);
}
// A date of its own per row, found by its stored bytes.
double whenOf(int id) {
    return 40000.25 + id;
}

jet::DatabasePlan notesPlan() {
    jet::DatabasePlan plan;
    plan.name = "Notes";
    jet::TablePlan table;
    table.name = "Notes";
    table.columns = {{"ID", ColumnType::Long},
                     {"Title", ColumnType::Text, 40},
                     {"When", ColumnType::DateTime},
                     {"Memo", ColumnType::Memo},
                     {"Picture", ColumnType::Ole}};
    table.rowCount = Rows;
    table.row = [](uint64_t i) {
        const int id = static_cast<int>(i) + 1;
        return std::vector<Cell>{Cell::integer(id), Cell::text("title " + std::to_string(id)),
                                 Cell::days(whenOf(id)),
                                 Cell::text(memoText(id)),
                                 Cell::bytes(Cell::Bytes(pictureLength(id), uint8_t(id)))};
    };
    plan.tables.push_back(table);
    return plan;
}

void put32(std::string& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Where the 12-byte reference of a long value of `length` bytes (kept on a long-value page)
// is in the file: its length (3 bytes) and a kind of 0x40 or 0x00.
size_t referenceOf(const std::string& bytes, size_t length) {
    for (size_t at = 0; at + 12 <= bytes.size(); ++at) {
        const uint32_t head = u32At(bytes, at);
        if ((head & 0x00FFFFFF) == length && ((head >> 24) == 0x40 || (head >> 24) == 0x00) &&
            u32At(bytes, at + 8) == 0 && u32At(bytes, at + 4) != 0)
            return at;
    }
    return std::string::npos;
}

// The row offsets of the data page that holds the table's rows (the page holding "title 1").
size_t rowOffsetOf(const std::string& bytes, int id) {
    const std::string title = "title " + std::to_string(id);
    const size_t at = bytes.find(title);
    const size_t page = at / JetPageSize * JetPageSize;
    return page + 14 + 2 * static_cast<size_t>(id - 1); // rows written in order
}

struct Case {
    std::string what;
    std::function<void(std::string&)> damage;
    long long row;        // the row reported
    std::string field;    // the field reported; empty when the row is lost
    int rowsArriving;     // rows in the document
};

class ValueDamage : public ::testing::TestWithParam<Case> {};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char ch : info.param.what)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
}

TEST_P(ValueDamage, CostsOneValueOrRowAndNamesIt) {
    const Case& c = GetParam();
    ScratchFolder in, out;
    const fs::path source = in.path() / "Notes.accdb";
    jet::writeDatabase(notesPlan(), source, jet::Format::Ace12);
    std::string bytes = readAll(source);
    c.damage(bytes);
    writeAll(source, bytes);

    PreviewSession state;
    ScriptedHost host;
    host.files = {source.string()};
    host.opts.outputFolder = out.asFolderText();
    host.opts.carryBinary = true; // the pictures count too
    host.opts.carryDesign = false;
    ConversionDriver driver(state, makeConversionEngine());
    driver.run(host);

    std::string faults;
    for (const Fault& f : host.faults)
        faults += "\n  row " + std::to_string(f.row) + ": " + f.cause;
    ASSERT_EQ(host.faults.size(), 1u) << c.what << faults;
    const Fault& fault = host.faults[0];
    EXPECT_EQ(fault.file, source.string());
    EXPECT_EQ(fault.table, "Notes");
    EXPECT_EQ(fault.row, c.row) << fault.cause;
    EXPECT_EQ(fault.field, c.field) << fault.cause;
    if (!c.field.empty()) {
        EXPECT_NE(fault.cause.find("\"" + c.field + "\""), std::string::npos) << fault.cause;
    }
    EXPECT_EQ(driver.lastSummary().tablesDamaged, 1);
    EXPECT_EQ(driver.lastSummary().filesDamaged, 1);

    OdbDatabase db = OdbDatabase::open((out.path() / "Notes.odb").string());
    const auto rows = db.query(R"(SELECT "ID", "Title", "When", "Memo", "Picture" FROM "Notes"
        ORDER BY "ID")");
    ASSERT_EQ(rows.size(), size_t(c.rowsArriving)) << c.what;
    for (const TextRow& row : rows) {
        const int id = std::stoi(row[0].value_or("0"));
        SCOPED_TRACE("row " + std::to_string(id));
        EXPECT_EQ(row[1], "title " + std::to_string(id));
        EXPECT_EQ(row[2].has_value(), !(id == c.row && c.field == "When"));
        if (id == c.row && c.field == "Memo")
            EXPECT_EQ(row[3], std::nullopt);
        else
            EXPECT_EQ(row[3], memoText(id));
        EXPECT_EQ(row[4].has_value(), !(id == c.row && c.field == "Picture"));
        if (row[4]) EXPECT_EQ(row[4]->size(), 2 * pictureLength(id)); // hexadecimal
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueDamage,
    ::testing::Values(
        Case{"a memo's reference names a page past the file's end",
             [](std::string& b) {
                 const size_t at = referenceOf(b, memoStoredLength(3));
                 ASSERT_NE(at, std::string::npos);
                 put32(b, at + 4, 0x7FFFFF00u);
             },
             3, "Memo", Rows},
        Case{"an OLE Object's reference names a row its page does not have",
             [](std::string& b) {
                 const size_t at = referenceOf(b, pictureLength(5));
                 ASSERT_NE(at, std::string::npos);
                 put32(b, at + 4, (u32At(b, at + 4) & 0xFFFFFF00u) | 0xF0);
             },
             5, "Picture", Rows},
        Case{"a date beyond the year 9999",
             [](std::string& b) {
                 double when = whenOf(6);
                 std::string stored(sizeof when, '\0');
                 std::memcpy(stored.data(), &when, sizeof when);
                 const size_t at = b.find(stored);
                 ASSERT_NE(at, std::string::npos);
                 when = 1e9;
                 std::memcpy(b.data() + at, &when, sizeof when);
             },
             6, "When", Rows},
        Case{"a moved row whose new place does not exist",
             [](std::string& b) {
                 const size_t offsetAt = rowOffsetOf(b, 7);
                 uint16_t offset;
                 std::memcpy(&offset, b.data() + offsetAt, 2);
                 const size_t rowAt = offsetAt / JetPageSize * JetPageSize + (offset & 0x1FFF);
                 put32(b, rowAt, 0x7FFFFF00u); // row 0 of a page past the file's end
                 offset |= 0x4000;
                 std::memcpy(b.data() + offsetAt, &offset, 2);
             },
             7, "", Rows - 1}),
    caseName);

} // namespace
