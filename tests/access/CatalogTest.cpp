// The table list: ADO's table types and order; only real user tables are "TABLE".

#include "AccessFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace varrowmere::test {
namespace {

// Maps each listed name to its type for one fixture. A name listed twice keeps its last type, and
// the map's sorted order takes the place of the list's order.
std::map<std::string, std::string> typesOf(const std::string& fixture) {
    std::map<std::string, std::string> types;
    for (const auto& t : openAccess(accessFixture(fixture))->tables())
        types[t.name] = t.type;
    return types;
}

TEST(Catalog, ObjectsGetAdoTableTypes) {
    SKIP_WITHOUT_FIXTURES();
    struct Case {
        const char* fixture;
        const char* name;
        const char* type;
    };
    // Each case names one object of one fixture and the type its catalog entry must carry; the
    // fixture is reopened for every case.
    const Case cases[] = {
        {"v2003-queries.mdb", "Table1", "TABLE"},
        {"v2003-queries.mdb", "SelectQuery", "VIEW"},
        {"v2003-queries.mdb", "MSysObjects", "SYSTEM TABLE"},
        {"v2003-queries.mdb", "MSysNavPaneGroups", "ACCESS TABLE"},
        {"v2007-linked-tables.accdb", "Table1", "TABLE"},
        {"v2007-linked-tables.accdb", "Table2", "LINK"},
        {"v2007-numeric.accdb", "MSysCompactError", "SYSTEM TABLE"},
        {"v2016-deleted-column.accdb", "~TMPCLP517911", "ACCESS TABLE"},
        {"v2016-deleted-column.accdb", "Table1", "TABLE"},
        {"v2007-complex.accdb", "Table1", "TABLE"},
    };
    for (const auto& c : cases) {
        const auto types = typesOf(c.fixture);
        const auto it = types.find(c.name);
        // ASSERT ends the test at a missing name, so end() is never dereferenced below.
        ASSERT_NE(it, types.end()) << c.fixture << ": " << c.name;
        EXPECT_EQ(it->second, c.type) << c.fixture << ": " << c.name;
    }
}

TEST(Catalog, ActionQueriesAreNotListedAndNoQueryIsATable) {
    SKIP_WITHOUT_FIXTURES();
    const auto types = typesOf("v2003-queries.mdb");
    // Action queries must be missing from the list entirely, not merely given a type other than
    // TABLE.
    for (const char* query : {"UpdateQuery", "AppendQuery", "DeleteQuery", "MakeTableQuery"})
        EXPECT_EQ(types.count(query), 0u) << query;
    // Exactly three entries may carry TABLE, so a query typed TABLE would push the count past
    // three.
    int tables = 0;
    for (const auto& [name, type] : types)
        tables += type == "TABLE";
    EXPECT_EQ(tables, 3);
}

TEST(Catalog, ListedByTypeThenByNameIgnoringCase) {
    SKIP_WITHOUT_FIXTURES();
    const auto list = openAccess(accessFixture("asset-items.accdb"))->tables();
    ASSERT_GT(list.size(), 5u);
    // Lowercases byte by byte through unsigned char, because std::tolower is undefined for
    // negative values other than EOF.
    auto lower = [](std::string s) {
        for (auto& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    for (size_t i = 1; i < list.size(); ++i) {
        const auto& a = list[i - 1];
        const auto& b = list[i];
        // Types compare as plain case-sensitive strings and names only after lowercasing, with
        // equal names allowed; for example, TABLE "b" may follow TABLE "A" because "a" <= "b".
        EXPECT_TRUE(a.type < b.type || (a.type == b.type && lower(a.name) <= lower(b.name)))
            << a.type << " " << a.name << " before " << b.type << " " << b.name;
    }
}

TEST(Catalog, ComplexColumnsAreKnownByKindAndNotTransferredAsPlainFields) {
    SKIP_WITHOUT_FIXTURES();
    auto db = openAccess(accessFixture("v2007-complex.accdb"));
    auto rows = db->openTable("Table1");
    std::vector<std::string> kinds;
    int ordinary = 0;
    // Each field the reader can transfer counts as ordinary; every other field is recorded by its
    // complex kind or, when it has neither kind, by the reader's problem text.
    for (const auto& f : rows->fields()) {
        if (f.transferable())
            ++ordinary;
        else if (f.complex == ComplexKind::Attachment)
            kinds.push_back(f.name + ": attachment");
        else if (f.complex == ComplexKind::MultiValue)
            kinds.push_back(f.name + ": multi-value");
        else
            kinds.push_back(f.name + ": " + f.problem);
    }
    EXPECT_EQ(ordinary, 3); // id and the two Memo fields
    const std::vector<std::string> expected = {
        "VersionHistory_F5F8918F-0A3F-4DA9-AE71-184EE5012880: it holds the version history of an "
        "append-only Memo field, which is not carried (the Memo field holds the current text)",
        "multi-value-data: multi-value", "attach-data: attachment"};
    // The expected kinds follow the table's field order.
    EXPECT_EQ(kinds, expected);
    // Each row holds, in each complex field, the key of its values.
    std::vector<int64_t> keys;
    // Column 5 holds each row's key of its complex values: 1 to 4 for the four rows, in row order.
    for (; !rows->atEnd(); rows->moveNext())
        keys.push_back(rows->row()[5].integer);
    EXPECT_EQ(keys, (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST(Catalog, TablesOpenByExactNameAndLinkedTablesAreRefused) {
    SKIP_WITHOUT_FIXTURES();
    auto db = openAccess(accessFixture("asset-items.accdb"));
    // Drains the table so all 65 rows are read. A name missing from the catalog throws SourceError
    // rather than giving an empty table.
    EXPECT_EQ(drain(*db->openTable("Asset Items")), 65);
    EXPECT_THROW(db->openTable("No Such Table"), SourceError);
    auto linked = openAccess(accessFixture("v2007-linked-tables.accdb"));
    // A try block rather than EXPECT_THROW, so that the message can be checked for the word
    // "linked".
    try {
        linked->openTable("Table2");
        FAIL() << "a linked table was opened";
    } catch (const SourceError& e) {
        EXPECT_NE(std::string(e.what()).find("linked"), std::string::npos) << e.what();
    }
}

TEST(Catalog, DateFieldsKnowWhetherTheyHoldATimeOfDay) {
    SKIP_WITHOUT_FIXTURES();
    auto withTime = openAccess(accessFixture("v2000-fixed-text.mdb"))->openTable("users");
    auto dateOnly = openAccess(accessFixture("v2000-types.mdb"))->openTable("Table1");
    // Returns the field by value, or a default-constructed Field when no field has that name.
    auto find = [](const RowSource& rows, const std::string& name) {
        for (const auto& f : rows.fields())
            if (f.name == name) return f;
        return Field{};
    };
    // Both fields are DateTime; only hasTimeOfDay tells them apart.
    EXPECT_EQ(find(*withTime, "d_stamp_").type, FieldType::DateTime);
    EXPECT_TRUE(find(*withTime, "d_stamp_").hasTimeOfDay);
    EXPECT_EQ(find(*dateOnly, "G").type, FieldType::DateTime);
    EXPECT_FALSE(find(*dateOnly, "G").hasTimeOfDay);
    // The first pass leaves the rows positioned on the first one.
    ASSERT_FALSE(withTime->atEnd());
    EXPECT_EQ(withTime->row()[0].integer, 1);
}

TEST(Catalog, TwoTablesOfOneFileReadInTurns) {
    SKIP_WITHOUT_FIXTURES();
    auto db = openAccess(accessFixture("v2003-types.mdb"));
    // Both row sources of one database stay open together, and opening the second must not disturb
    // reading the first.
    auto first = db->openTable("Table1");
    auto second = db->openTable("Table2");
    // Table1 holds two rows here, "abcdefg" and then "a", and after those atEnd turns true.
    EXPECT_EQ(first->row()[0].text, "abcdefg");
    first->moveNext();
    ASSERT_FALSE(first->atEnd());
    EXPECT_EQ(first->row()[0].text, "a");
    first->moveNext();
    EXPECT_TRUE(first->atEnd());
}

} // namespace
} // namespace varrowmere::test
