// Edge cases written by our own Access file writer, in .mdb and .accdb: names with "]", quotes
// and non-Latin letters, all-Null rows, memo and OLE sizes around every storage boundary,
// 255 columns, linked tables and queries. Every value read must be the value written.

#include "jetwriter/DatabasePlan.h"
#include "platform/access/JetValues.h"
#include "platform/access/AccessSourceProvider.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace varrowmere {
namespace {

namespace fs = std::filesystem;
using jet::ColumnType;

std::string upper(std::string s) {
    for (auto& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// "42" or "42.5" with scale 4 as the reader writes it: "42.0000", "42.5000".
std::string withScale(std::string text, int scale) {
    // "-0.5" with scale 4: the sign is set aside, whole is "0" and fraction "5000", giving
    // "-0.5000". A fraction longer than the scale is cut off by resize().
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    auto point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Leading zeros go, but the min() keeps the last digit, so "007" becomes "7" and "000" becomes
    // "0".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    fraction.resize(size_t(scale), '0');
    std::string out = whole + (scale ? "." + fraction : "");
    // A value that is zero after scaling loses its sign, so "-0.00" with scale 2 gives "0.00".
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

// Why `got` is not the value of `cell` in a column of type `column`; empty when it is.
std::string mismatch(const jet::Column& column, const jet::Cell& cell, const Value& got) {
    const auto& v = cell.value();
    // Booleans are checked before Null: a Null cell in a Boolean column is expected to read as
    // false, not as Null.
    if (column.type == ColumnType::Boolean) {
        const bool want = std::holds_alternative<bool>(v) && std::get<bool>(v);
        return got.kind == Value::Kind::Boolean && got.integer == want ? "" : "boolean";
    }
    if (cell.isNull()) return got.isNull() ? "" : "not Null";
    if (got.isNull()) return "Null";
    if (auto* i = std::get_if<int64_t>(&v)) return got.integer == *i ? "" : "integer";
    if (auto* d = std::get_if<double>(&v)) {
        // A Single column is expected to hold the value narrowed to float, so 0.1 is compared with
        // float(0.1) widened again.
        const double want = column.type == ColumnType::Single ? double(float(*d)) : *d;
        return got.real == want ? "" : "real";
    }
    if (auto* c = std::get_if<jet::CurrencyValue>(&v))
        return got.kind == Value::Kind::Currency && got.integer == c->scaled ? "" : "currency";
    if (auto* t = std::get_if<jet::DateTimeValue>(&v))
        return dateTimeFromJet(t->days) == got.date ? "" : "date";
    if (auto* s = std::get_if<std::string>(&v))
        return got.kind == Value::Kind::Text && got.text == *s ? "" : "text";
    if (auto* b = std::get_if<jet::Cell::Bytes>(&v))
        return got.kind == Value::Kind::Binary && got.text == std::string(b->begin(), b->end())
                   ? ""
                   : "bytes (" + std::to_string(got.text.size()) + " read)";
    if (auto* g = std::get_if<jet::GuidText>(&v)) {
        std::string want = upper(g->text);
        // The expected GUID is upper case and wrapped in braces when written without them.
        if (want.front() != '{') want = "{" + want + "}";
        return got.text == want ? "" : "guid " + got.text;
    }
    if (auto* n = std::get_if<jet::DecimalText>(&v))
        return got.text == withScale(n->text, column.scale) ? "" : "decimal " + got.text;
    return "unknown cell";
}

class GeneratedFiles : public ::testing::TestWithParam<jet::Format> {
  protected:
    void SetUp() override {
        // The directory is named by process id, so runs in parallel processes do not share files;
        // TearDown() removes it after each test.
        dir_ = fs::temp_directory_path() / ("varrowmere-generated-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(GeneratedFiles, EveryWrittenValueIsRead) {
    // Each plan is written in the parameter's format and then opened again with the reader.
    for (const auto& plan : jet::fixtureDatabases()) {
        SCOPED_TRACE(plan.name);
        const fs::path file = dir_ / (plan.name + jet::fileExtension(GetParam()));
        jet::writeDatabase(plan, file, GetParam());
        AccessSourceProvider provider;
        auto db = provider.open(file.string());

        std::vector<std::string> userTables;
        for (const auto& t : db->tables())
            if (t.type == "TABLE") userTables.push_back(t.name);
        std::vector<std::string> written;
        for (const auto& t : plan.tables)
            written.push_back(t.name);
        std::sort(written.begin(), written.end());
        // Both lists are sorted, so only the set of user table names is compared, not their order.
        std::sort(userTables.begin(), userTables.end());
        EXPECT_EQ(userTables, written);

        for (const auto& table : plan.tables) {
            SCOPED_TRACE(table.name);
            auto rows = db->openTable(table.name);
            ASSERT_EQ(rows->fields().size(), table.columns.size());
            for (size_t c = 0; c < table.columns.size(); ++c)
                EXPECT_EQ(rows->fields()[c].name, table.columns[c].name);
            EXPECT_EQ(uint64_t(rows->recordCount()), table.rowCount);
            uint64_t r = 0;
            // The loop stops after rowCount rows even if more are read; the atEnd() check after it
            // catches any extra rows.
            for (; !rows->atEnd() && r < table.rowCount; rows->moveNext(), ++r) {
                const auto cells = table.row(r);
                for (size_t c = 0; c < cells.size(); ++c) {
                    // AutoNumber columns are skipped; their cells are not compared with what is
                    // read.
                    if (table.columns[c].autoNumber) continue;
                    EXPECT_EQ(mismatch(table.columns[c], cells[c], rows->row()[c]), "")
                        << "row " << r << " column " << table.columns[c].name;
                }
            }
            EXPECT_TRUE(rows->atEnd());
            EXPECT_EQ(r, table.rowCount);
        }
    }
}

TEST_P(GeneratedFiles, LinkedTablesAndQueriesAreNotTables) {
    const auto plans = jet::fixtureDatabases();
    // The first plan that has linked tables is used, and the names checked below must exist in
    // that plan.
    const auto plan = std::find_if(plans.begin(), plans.end(),
                                   [](const auto& s) { return !s.linkedTables.empty(); });
    ASSERT_NE(plan, plans.end());
    const fs::path file = dir_ / (plan->name + jet::fileExtension(GetParam()));
    jet::writeDatabase(*plan, file, GetParam());
    AccessSourceProvider provider;
    auto db = provider.open(file.string());
    std::map<std::string, std::string> types;
    for (const auto& t : db->tables())
        types[t.name] = t.type;
    EXPECT_EQ(types["Linked Customers"], "LINK");
    EXPECT_EQ(types["Remote Orders"], "PASS-THROUGH");
    EXPECT_EQ(types["Active Customers"], "VIEW");
    EXPECT_EQ(types.count("Purge Old Orders"), 0u);
    // A linked table is listed but cannot be opened as a table; the reader throws SourceError.
    EXPECT_THROW(db->openTable("Linked Customers"), SourceError);
}

INSTANTIATE_TEST_SUITE_P(Access, GeneratedFiles,
                         ::testing::Values(jet::Format::Jet4, jet::Format::Ace12),
                         [](const auto& info) {
                             return info.param == jet::Format::Jet4 ? std::string("Jet4")
                                                                    : std::string("Ace12");
                         });

} // namespace
} // namespace varrowmere
