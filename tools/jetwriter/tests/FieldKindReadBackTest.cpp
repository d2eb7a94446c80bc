// The databases of further field kinds, read back by libmdb (mdbtools' commands) and
// mdb-reader. Neither reader knows calculated fields (both return the stored wrapper as if it
// were the value), libmdb does not read Date/Time Extended, and mdb-reader refuses a table with
// a kind of field it does not know: the checks say what each reader can show.
#include "ReaderDump.h"
#include "jetwriter/OleObject.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere::jet::test {
namespace {

DatabasePlan planNamed(const std::string& name) {
    for (DatabasePlan& plan : fieldKindDatabases())
        if (plan.name == name) return plan;
    throw std::runtime_error("no field-kind database " + name);
}

// Calculated columns: mdb-reader sees the wrapper, so only Null and not Null are compared;
// mdb-export prints nothing or zeros for them, so nothing is compared.
void maskCalculated(const DatabasePlan& plan, DatabaseDump& dump, Reader reader) {
    for (std::size_t t = 0; t < dump.tables.size() && t < plan.tables.size(); ++t)
        for (auto& row : dump.tables[t].rows)
            for (std::size_t c = 0; c < row.size() && c < plan.tables[t].columns.size(); ++c)
                if (plan.tables[t].columns[c].calculated && (row[c] || reader == Reader::Libmdb))
                    row[c] = "(not compared)";
}

class FieldKindReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("jetwriter-fieldkinds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path write(const DatabasePlan& plan) {
        const auto path = dir_ / (plan.name + fileExtension(plan.format));
        writeDatabase(plan, path, plan.format);
        return path;
    }
    // Both readers return every plain value exactly and the calculated ones where written.
    void expectReadersAgree(const std::string& name) {
        const DatabasePlan plan = planNamed(name);
        const auto file = write(plan);
        for (Reader reader : {Reader::Libmdb, Reader::MdbReader}) {
            DatabaseDump expected = expectedDump(plan, reader);
            DatabaseDump actual = reader == Reader::Libmdb ? libmdbDump(plan, file)
                                                           : mdbReaderDump(plan, file);
            maskCalculated(plan, expected, reader);
            maskCalculated(plan, actual, reader);
            EXPECT_EQ(firstDifference(expected, actual), "")
                << (reader == Reader::Libmdb ? "libmdb" : "mdb-reader");
        }
    }
    std::filesystem::path dir_;
};

TEST_F(FieldKindReadBack, CalculatedFields) {
    expectReadersAgree("calculated");
}

TEST_F(FieldKindReadBack, CalculatedTextIsStoredInsideTheWrapper) {
    // mdb-reader reads a calculated Text value as text: the wrapper's 16 zero bytes give eight
    // NUL characters, the length's low half one more character, then the compressed text's
    // marker U+FEFF — the form Access's own files show to readers that ignore the flag.
    const DatabasePlan plan = planNamed("calculated");
    const DatabaseDump dump = mdbReaderDump(plan, write(plan));
    ASSERT_EQ(dump.tables.size(), 1u);
    const auto& fullName = dump.tables[0].rows[0][3];
    ASSERT_TRUE(fullName);
    EXPECT_EQ(fullName->substr(0, 8), std::string(8, '\0'));
    EXPECT_EQ(fullName->at(8), '\x0e'); // "Wayne, Bruce" compressed: 2 + 12 bytes
    EXPECT_EQ(fullName->substr(10, 3), "\xEF\xBB\xBF");
}

TEST_F(FieldKindReadBack, ExtendedDates) {
    expectReadersAgree("extended-dates");
}

TEST_F(FieldKindReadBack, PicturesAndPackagedFiles) {
    expectReadersAgree("pictures");
}

TEST_F(FieldKindReadBack, UnusableDefinitions) {
    // libmdb reads the table, the unknown kind as nothing; mdb-reader refuses the table.
    const DatabasePlan plan = planNamed("unusable");
    const auto file = write(plan);
    DatabaseDump expected = expectedDump(plan, Reader::Libmdb);
    for (auto& row : expected.tables[0].rows)
        row[1] = std::nullopt;
    EXPECT_EQ(firstDifference(expected, libmdbDump(plan, file)), "");
    EXPECT_THROW(mdbReaderDump(plan, file), std::runtime_error);
}

} // namespace
} // namespace varrowmere::jet::test

namespace varrowmere::jet::test {
namespace {

TEST_F(FieldKindReadBack, AttachmentsAndMultiValueFields) {
    // mdb-export prints each row's key; mdb-reader reads the attachments themselves (but not
    // multi-value fields, whose tables it takes for attachment tables).
    for (const char* name : {"attachments", "multi-value"}) {
        const DatabasePlan plan = planNamed(name);
        const auto file = write(plan);
        DatabaseDump expected = expectedDump(plan, Reader::Libmdb);
        expected.tables.erase(expected.tables.begin() + 1); // the value table is a system table
        EXPECT_EQ(firstDifference(expected, libmdbDump(plan, file)), "") << name;
    }
    const DatabasePlan plan = planNamed("attachments");
    const DatabaseDump dump = mdbReaderDump(plan, write(plan));
    ASSERT_EQ(dump.tables.size(), 1u);
    ASSERT_EQ(dump.tables[0].rows.size(), 3u);
    // canonicalMdbReader gives the attachments' JSON: names, types and bytes.
    const std::string& first = dump.tables[0].rows[0][2].value_or("");
    EXPECT_NE(first.find(R"("name":"notes.txt","type":"txt")"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("name":"photo.bmp","type":"bmp")"), std::string::npos) << first;
    EXPECT_NE(first.find("[84,119,111,32,102,105,108,101,115,32"), std::string::npos) << first;
    EXPECT_EQ(dump.tables[0].rows[1][2], "[]");
}

} // namespace
} // namespace varrowmere::jet::test
