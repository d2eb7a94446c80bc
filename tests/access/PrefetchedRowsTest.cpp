// Rows read ahead on a second thread are the rows of the file, in order, with a damaged page's
// lost values and failure at the same rows as a direct read has them, and the file is free
// again once the reading ends early.

#include "AccessFixtures.h"
#include "convert/design/PrefetchedRows.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere {
namespace {

namespace fs = std::filesystem;
using jet::Cell;
using jet::ColumnType;

constexpr size_t PageSize = 4096;
constexpr uint64_t NoteRows = 3000;

// Every 500th note is 1.5 MB, so that chunks end on their byte bound as well as on their row
// count; the others are short and some are Null.
std::string note(uint64_t i) {
    if (i % 500 == 7) return std::string(1500000, static_cast<char>('a' + i % 26));
    return "note " + std::to_string(i) + std::string(i % 40, 'x');
}

jet::DatabasePlan plan() {
    jet::DatabasePlan plan;
    plan.name = "Notes";
    jet::TablePlan notes;
    notes.name = "Notes";
    notes.columns = {{"ID", ColumnType::Long}, {"Note", ColumnType::Memo}};
    notes.rowCount = NoteRows;
    notes.row = [](uint64_t i) {
        return std::vector<Cell>{Cell::integer(static_cast<int64_t>(i)),
                                 i % 11 == 3 ? Cell::null() : Cell::text(note(i))};
    };
    plan.tables.push_back(notes);
    plan.tables.push_back(jet::listedTable("Small", {{"ID", ColumnType::Long}},
                                           {{Cell::integer(1)}, {Cell::integer(2)}}));
    return plan;
}

// The values of every row up to the first failure, what could not be read on the way (with the
// row it came with), and the failure's message.
struct Reading {
    std::vector<std::pair<int64_t, std::string>> rows; // ID and Note ("<null>" for Null)
    std::vector<std::string> faults;                    // "row/field/loss: cause @ rows read"
    std::string failure;
};

void keepFaults(const RowSource& rows, Reading& reading) {
    for (const ReadFault& f : rows.readFaults())
        reading.faults.push_back(std::to_string(f.row) + "/" + std::to_string(f.field) + "/" +
                                 (f.loss == ReadFault::Loss::Row ? "row" : "value") + ": " +
                                 f.cause + " @ " + std::to_string(reading.rows.size()));
}

Reading readAll(RowSource& rows) {
    Reading reading;
    try {
        for (; !rows.atEnd(); rows.moveNext()) {
            keepFaults(rows, reading);
            const Row& row = rows.row();
            reading.rows.emplace_back(row[0].integer, row[1].isNull() ? "<null>" : row[1].text);
        }
    } catch (const SourceError& error) {
        reading.failure = error.what();
    }
    keepFaults(rows, reading);
    return reading;
}

class PrefetchedRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "varrowmere-prefetch-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ / "Notes.accdb";
        jet::writeDatabase(plan(), path_, jet::Format::Ace12);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path path_;
    AccessSourceProvider provider_;
};

TEST_F(PrefetchedRowsTest, GivesEveryRowOfTheFileInOrder) {
    auto database = provider_.open(path_.string());
    auto direct = database->openTable("Notes");
    const Reading expected = readAll(*direct);
    ASSERT_EQ(expected.rows.size(), NoteRows);
    ASSERT_TRUE(expected.failure.empty()) << expected.failure;

    auto source = database->openTable("Notes");
    PrefetchedRows rows(*source);
    EXPECT_EQ(rows.recordCount(), static_cast<int64_t>(NoteRows));
    ASSERT_EQ(rows.fields().size(), 2u);
    EXPECT_EQ(rows.fields()[1].name, "Note");
    const Reading read = readAll(rows);
    EXPECT_TRUE(read.failure.empty()) << read.failure;
    ASSERT_EQ(read.rows.size(), expected.rows.size());
    for (size_t i = 0; i < read.rows.size(); ++i)
        ASSERT_EQ(read.rows[i], expected.rows[i]) << "row " << i;
    EXPECT_TRUE(rows.atEnd());
}

TEST_F(PrefetchedRowsTest, AnEmptyTableIsAtItsEndAtOnce) {
    jet::DatabasePlan empty;
    empty.name = "Empty";
    jet::TablePlan table;
    table.name = "Nothing";
    table.columns = {{"ID", ColumnType::Long}};
    table.rowCount = 0;
    table.row = [](uint64_t) { return std::vector<Cell>{}; };
    empty.tables.push_back(table);
    const fs::path path = folder_ / "Empty.accdb";
    jet::writeDatabase(empty, path, jet::Format::Ace12);
    auto database = provider_.open(path.string());
    auto source = database->openTable("Nothing");
    PrefetchedRows rows(*source);
    EXPECT_TRUE(rows.atEnd());
    EXPECT_EQ(rows.recordCount(), 0);
}

TEST_F(PrefetchedRowsTest, ADamagedPageCostsTheSameAsInADirectRead) {
    // Zero a data page in the middle of the file: a page of the table's rows ends the table
    // there; a page of its notes costs those notes, each a fault with its row.
    std::vector<char> bytes = test::readBytes(path_);
    std::vector<size_t> dataPages;
    for (size_t page = 1; (page + 1) * PageSize <= bytes.size(); ++page)
        if (bytes[page * PageSize] == 1) dataPages.push_back(page);
    ASSERT_GT(dataPages.size(), 4u);
    const size_t victim = dataPages[dataPages.size() / 2];
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(victim * PageSize),
              bytes.begin() + static_cast<std::ptrdiff_t>((victim + 1) * PageSize), 0);
    test::writeBytes(path_, bytes);

    auto database = provider_.open(path_.string());
    auto direct = database->openTable("Notes");
    const Reading expected = readAll(*direct);
    ASSERT_FALSE(expected.failure.empty() && expected.faults.empty())
        << "the zeroed page went unnoticed";
    ASSERT_GT(expected.rows.size(), 0u);
    if (!expected.failure.empty()) ASSERT_LT(expected.rows.size(), NoteRows);

    auto source = database->openTable("Notes");
    PrefetchedRows rows(*source);
    const Reading read = readAll(rows);
    EXPECT_EQ(read.failure, expected.failure);
    EXPECT_EQ(read.faults, expected.faults);
    EXPECT_EQ(read.rows.size(), expected.rows.size());
    EXPECT_TRUE(read.rows == expected.rows);
    EXPECT_TRUE(rows.atEnd());
}

TEST_F(PrefetchedRowsTest, EndingEarlyStopsTheReadingAndFreesTheFile) {
    auto database = provider_.open(path_.string());
    for (int used : {0, 1, 300}) {
        auto source = database->openTable("Notes");
        {
            PrefetchedRows rows(*source);
            for (int i = 0; i < used; ++i)
                rows.moveNext();
            if (used > 0) {
                EXPECT_EQ(rows.row()[0].integer, used);
            }
        } // the reader stops and is waited for here
        // The file is ours again: another table reads whole.
        auto small = database->openTable("Small");
        EXPECT_EQ(test::drain(*small), 2) << "after using " << used << " rows";
    }
}

} // namespace
} // namespace varrowmere
