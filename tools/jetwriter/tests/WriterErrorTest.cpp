// What the writer refuses, and that its errors say where.
#include "jetwriter/AccessWriter.h"

#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere::jet {
namespace {

using T = ColumnType;

// The process id keeps files from concurrent test runs apart, and the label keeps cases apart.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("jetwriter-" + name + "-" + std::to_string(::getpid()) + ".mdb");
}

struct ErrorCase {
    std::string label;
    std::function<void(AccessWriter&)> act;
    std::string message; // part of the error text
};

// "Ж" is one character and two bytes in UTF-8, so n copies give n characters of non-Latin text.
std::string cyrillic(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "Ж";
    return s;
}

// Eight Text(255) columns of uncompressed text: 252 characters each make the largest row.
void largestRowPlus(AccessWriter& w, std::size_t extra) {
    std::vector<Column> cols{{"ID", T::Long}};
    for (int i = 1; i <= 8; ++i)
        cols.push_back({"T" + std::to_string(i), T::Text, 255});
    w.beginTable("Big", cols);
    std::vector<Cell> row{Cell::integer(1)};
    // Only the first text column takes the extra characters. With extra 1 the case expects a
    // 4062-byte row, two over the limit; with 0 the row must fit.
    for (int i = 0; i < 8; ++i)
        row.push_back(Cell::text(cyrillic(252 + (i == 0 ? extra : 0))));
    w.addRow(row);
}

// Each case acts on a fresh writer and names a fragment its error message must contain; the two
// date cases throw from the Cell factory before the writer is used.
std::vector<ErrorCase> errorCases() {
    // Text(5) lets short strings overflow.
    const std::vector<Column> two{{"ID", T::Long}, {"Name", T::Text, 5}};
    return {
        {"row_without_table", [](AccessWriter& w) { w.addRow({}); }, "no table open"},
        {"cell_count",
         [=](AccessWriter& w) {
             w.beginTable("T", two);
             w.addRow({Cell::integer(1)});
         },
         "1 cells for 2 columns"},
        {"text_too_long",
         [=](AccessWriter& w) {
             w.beginTable("T", two);
             // "Ünïcödé" has 7 characters but more bytes, so the limit counts characters.
             w.addRow({Cell::integer(1), Cell::text("Ünïcödé")});
         },
         "7 characters exceed Text(5)"},
        {"wrong_kind",
         [=](AccessWriter& w) {
             w.beginTable("T", two);
             // Text in the Long column must fail on the first cell.
             w.addRow({Cell::text("1"), Cell()});
         },
         "column \"ID\": expects an integer"},
        {"byte_range",
         [](AccessWriter& w) {
             w.beginTable("T", {{"B", T::Byte}});
             w.addRow({Cell::integer(256)});
         },
         "256 out of range 0..255"},
        {"decimal_scale",
         [](AccessWriter& w) {
             // Precision 10, scale 2: "1.234" has three fraction digits.
             w.beginTable("T", {{"D", T::Decimal, 0, 10, 2}});
             w.addRow({Cell::decimal("1.234")});
         },
         "more fraction digits than the scale"},
        {"decimal_precision",
         [](AccessWriter& w) {
             // Precision 4, scale 2: "123.4" needs three integer digits plus two fraction digits,
             // five in all.
             w.beginTable("T", {{"D", T::Decimal, 0, 4, 2}});
             w.addRow({Cell::decimal("123.4")});
         },
         "more digits than the precision"},
        {"bad_guid",
         [](AccessWriter& w) {
             w.beginTable("T", {{"G", T::Guid}});
             w.addRow({Cell::guid("{not-a-guid}")});
         },
         "malformed GUID"},
        {"malformed_utf8",
         [=](AccessWriter& w) {
             w.beginTable("T", two);
             // A lead byte 0xC3 with no continuation byte.
             w.addRow({Cell::integer(1), Cell::text("a\xC3")});
         },
         "malformed UTF-8"},
        {"row_over_4060_bytes", [](AccessWriter& w) { largestRowPlus(w, 1); },
         "row of 4062 bytes exceeds 4060"},
        {"duplicate_column",
         [](AccessWriter& w) {
             // Names that differ only in letter case count as duplicates.
             w.beginTable("T", {{"Name", T::Long}, {"NAME", T::Long}});
         },
         "column \"NAME\": duplicate column name"},
        {"too_many_columns",
         [](AccessWriter& w) {
             std::vector<Column> cols;
             // 256 columns, one past the maximum.
             for (int i = 0; i < 256; ++i)
                 cols.push_back({"C" + std::to_string(i), T::Long});
             w.beginTable("T", cols);
         },
         "256 columns (1 to 255 allowed)"},
        {"duplicate_table",
         [=](AccessWriter& w) {
             w.beginTable("Orders", two);
             w.endTable();
             // Tables and queries share one name space, compared without regard to case.
             w.addQuery("ORDERS", QueryKind::Select);
         },
         "an object named \"ORDERS\" exists already"},
        {"second_open_table",
         [=](AccessWriter& w) {
             w.beginTable("A", two);
             w.beginTable("B", two);
         },
         "table \"A\" still open"},
        {"date_before_1900", [](AccessWriter&) { Cell::dateTime(1899, 12, 31); },
         "invalid date/time"},
        {"no_31st_of_april", [](AccessWriter&) { Cell::dateTime(2023, 4, 31); },
         "invalid date/time"},
    };
}

// Lets gtest print a case by its label.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.label;
}

class WriterError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(WriterError, IsRefusedWithItsContext) {
    const auto path = tempFile(GetParam().label);
    try {
        // The writer is built inside the try, so an error from its constructor is checked too.
        AccessWriter w(path, Format::Jet4);
        GetParam().act(w);
        FAIL() << "no error";
    } catch (const JetWriterError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // Runs after the writer is destroyed: a refused write must not leave the file on disk.
    EXPECT_FALSE(std::filesystem::exists(path)) << "an unfinished file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterError, ::testing::ValuesIn(errorCases()),
                         [](const auto& info) { return info.param.label; });

TEST(WriterErrorContext, NamesFileTableAndRow) {
    const auto path = tempFile("context");
    AccessWriter w(path, Format::Jet4);
    w.beginTable("Orders", {{"Qty", T::Integer}});
    w.addRow({Cell::integer(1)});
    try {
        // The second row's value exceeds Integer's range; the message must name file, table and
        // the row number counted from 1.
        w.addRow({Cell::integer(40000)});
        FAIL() << "no error";
    } catch (const JetWriterError& e) {
        EXPECT_STREQ(e.what(), (path.string() + ": table \"Orders\", row 2: column \"Qty\": 40000 "
                                                "out of range -32768..32767")
                                   .c_str());
    }
}

TEST(WriterLimits, LargestRowFitsAndTheFileIsKept) {
    const auto path = tempFile("largest");
    {
        AccessWriter w(path, Format::Jet4);
        largestRowPlus(w, 0);
        // A successful close keeps the file, which the test then removes.
        w.close();
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

} // namespace
} // namespace varrowmere::jet
