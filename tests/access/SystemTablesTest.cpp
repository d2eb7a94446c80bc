// Access's own tables open by their exact names, with their long binary values whole: the
// forms, reports, macros and modules of a file are read through them.

#include "AccessFixtures.h"

#include <gtest/gtest.h>

namespace varrowmere::test {
namespace {

struct Stored {
    int64_t rows = 0;
    int64_t binaryValues = 0;
    size_t longest = 0;
    size_t faults = 0;
};

Stored readBinaries(const std::filesystem::path& file, const std::string& table,
                    const std::string& field) {
    auto db = openAccess(file);
    auto rows = db->openTable(table);
    int column = -1;
    for (size_t i = 0; i < rows->fields().size(); ++i)
        if (rows->fields()[i].name == field) column = static_cast<int>(i);
    EXPECT_GE(column, 0) << table << " has no field " << field;
    Stored stored;
    for (; !rows->atEnd(); rows->moveNext()) {
        ++stored.rows;
        stored.faults += rows->readFaults().size();
        if (column < 0) continue;
        const Value& value = rows->row()[size_t(column)];
        if (value.kind != Value::Kind::Binary) continue;
        ++stored.binaryValues;
        stored.longest = std::max(stored.longest, value.text.size());
    }
    stored.faults += rows->readFaults().size();
    return stored;
}

TEST(SystemTables, OpenByNameWithTheirLongBinaryValues) {
    SKIP_WITHOUT_FIXTURES();
    struct Case {
        const char* file;
        const char* table;
        const char* field;
        size_t longerThan; // the largest value spans more than one long-value page
    };
    for (const Case& c : {Case{"asset-items.accdb", "MSysAccessStorage", "Lv", 4096},
                          Case{"asset-items.accdb", "MSysObjects", "LvProp", 100}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.table);
        const Stored stored = readBinaries(accessFixture(c.file), c.table, c.field);
        EXPECT_GT(stored.rows, 0);
        EXPECT_GT(stored.binaryValues, 0);
        EXPECT_GT(stored.longest, c.longerThan);
        EXPECT_EQ(stored.faults, 0u);
    }
}

} // namespace
} // namespace varrowmere::test
