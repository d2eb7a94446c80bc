// The index layouts Access writes, in files of our own writer: logical indexes stored by name
// and numbered in creation order, several of them on one index tree, keys beside unique and
// plain indexes, descending and compound keys whose columns are not in table order, and the
// foreign-key indexes of enforced relationships. The reader maps each logical index to its
// own tree; libmdb's reader, which pairs them by position, puts several of these on the wrong
// columns (see mdb-schema --indexes on the same file).

#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/access/Catalog.h"
#include "platform/access/JetIndexes.h"
#include "platform/access/TableDefinitionBytes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere {
namespace {

namespace fs = std::filesystem;
using Columns = std::vector<std::string>;

class IndexLayouts : public ::testing::TestWithParam<jet::Format> {
  protected:
    void SetUp() override {
        const jet::DatabasePlan plan = jet::designFixtureDatabases().at(1);
        path = fs::temp_directory_path() /
               ("index-layouts-" + std::to_string(::getpid()) + jet::fileExtension(GetParam()));
        jet::writeDatabase(plan, path, GetParam());
    }
    void TearDown() override { fs::remove(path); }

    // The definition bytes of a table, read with the catalog only.
    std::vector<uint8_t> definitionOf(const std::string& table) {
        const SharedJetFile file = AccessSourceProvider::openFile(path.string());
        for (const CatalogObject& object : Catalog::read(file))
            if (object.name == table) return readTableDefinitionBytes(*file, object.definitionPage);
        ADD_FAILURE() << "no table " << table;
        return {};
    }
    unsigned long definitionPage(const std::string& table) {
        for (const CatalogObject& object :
             Catalog::read(AccessSourceProvider::openFile(path.string())))
            if (object.name == table) return object.definitionPage;
        return 0;
    }
    fs::path path;
};

TEST_P(IndexLayouts, EachIndexOnItsOwnTreesColumns) {
    auto database = AccessSourceProvider().open(path.string());
    const TableDesign products = database->tableDesign("Products");
    EXPECT_EQ(products.primaryKeyName, "PrimaryKey");
    EXPECT_EQ(products.primaryKey, Columns{"ID"});
    struct Expected {
        std::string name;
        Columns columns;
        bool unique;
        std::vector<bool> descending;
        bool ignoreNulls;
    };
    // In creation order; NameAgain shares the tree of ByName.
    const std::vector<Expected> expected = {
        {"ByName", {"Name"}, false, {false}, false},
        {"Code", {"Code"}, true, {false}, true},
        {"ID", {"ID"}, false, {false}, false},
        {"CategoryPrice", {"Category", "Price"}, false, {false, true}, false},
        {"PriceCode", {"Price", "Code"}, false, {false, false}, false},
        {"NameAgain", {"Name"}, false, {false}, false},
    };
    ASSERT_EQ(products.indexes.size(), expected.size()) << "foreign-key indexes are not indexes";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const IndexDesign& index = products.indexes[i];
        EXPECT_EQ(index.name, expected[i].name);
        EXPECT_EQ(index.columns, expected[i].columns);
        EXPECT_EQ(index.unique, expected[i].unique);
        EXPECT_EQ(index.descending, expected[i].descending);
        EXPECT_EQ(index.ignoreNulls, expected[i].ignoreNulls);
    }

    const TableDesign lines = database->tableDesign("OrderLines");
    EXPECT_EQ(lines.primaryKey, (Columns{"OrderNo", "Line"}));
    ASSERT_EQ(lines.indexes.size(), 1u);
    EXPECT_EQ(lines.indexes[0].columns, Columns{"ProductID"});
    EXPECT_FALSE(lines.indexes[0].unique);
    const TableDesign reviews = database->tableDesign("Reviews");
    EXPECT_EQ(reviews.primaryKey, Columns{"ReviewID"});
    EXPECT_TRUE(reviews.indexes.empty());

    const std::vector<Relationship> relationships = database->relationships();
    ASSERT_EQ(relationships.size(), 2u);
    EXPECT_TRUE(relationships[0].cascadeUpdate && !relationships[0].cascadeNull);
    EXPECT_TRUE(relationships[1].cascadeNull && !relationships[1].cascadeDelete);
}

TEST_P(IndexLayouts, ForeignKeyIndexesNameTheOtherSide) {
    const TableIndexes products = readTableIndexes(definitionOf("Products"), JetLayout::Jet4, 1252);
    const TableIndexes lines = readTableIndexes(definitionOf("OrderLines"), JetLayout::Jet4, 1252);
    EXPECT_EQ(products.real.size(), 6u);
    EXPECT_EQ(products.logical.size(), 9u);
    auto find = [](const TableIndexes& t, const std::string& name) {
        for (const LogicalIndex& index : t.logical)
            if (index.name == name) return index;
        ADD_FAILURE() << "no index " << name;
        return LogicalIndex{};
    };
    const LogicalIndex key = find(products, "PrimaryKey");
    const LogicalIndex referenced = find(products, ".rA");
    const LogicalIndex referring = find(lines, "ProductsOrderLines");
    EXPECT_EQ(find(products, "NameAgain").realIndex, find(products, "ByName").realIndex);
    EXPECT_EQ(referring.realIndex, find(lines, "ProductID").realIndex);
    EXPECT_EQ(key.kind, LogicalIndexKind::PrimaryKey);
    EXPECT_EQ(referenced.kind, LogicalIndexKind::ForeignKey);
    EXPECT_TRUE(referenced.onReferencedTable);
    EXPECT_EQ(referenced.realIndex, key.realIndex) << "the relationship uses the key's tree";
    EXPECT_EQ(referenced.otherTablePage, definitionPage("OrderLines"));
    EXPECT_EQ(referenced.otherIndex, referring.number);
    EXPECT_FALSE(referring.onReferencedTable);
    EXPECT_EQ(referring.otherTablePage, definitionPage("Products"));
    EXPECT_EQ(referring.otherIndex, referenced.number);
    EXPECT_TRUE(referring.cascadeUpdates && !referring.cascadeDeletes);
    EXPECT_EQ(lines.real.at(size_t(referring.realIndex)).columns.size(), 1u);
    const RealIndex& linesKey = lines.real.at(size_t(find(lines, "PrimaryKey").realIndex));
    ASSERT_EQ(linesKey.columns.size(), 2u);
    EXPECT_TRUE(linesKey.columns[0].ascending);
    EXPECT_FALSE(linesKey.columns[1].ascending);
}

// Every definition cut short is read to the same indexes or refused as damaged; nothing is
// read from beyond its end.
TEST_P(IndexLayouts, ShortDefinitionsAreRefused) {
    const std::vector<uint8_t> whole = definitionOf("Products");
    const TableIndexes full = readTableIndexes(whole, JetLayout::Jet4, 1252);
    size_t refused = 0;
    for (size_t n = 0; n < whole.size(); n += (n < 1200 ? 1 : 97)) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        try {
            const TableIndexes read = readTableIndexes(cut, JetLayout::Jet4, 1252);
            EXPECT_EQ(read.logical.size(), full.logical.size()) << n;
            EXPECT_EQ(read.logical.back().name, full.logical.back().name) << n;
        } catch (const TableDefinitionError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 100u);
    std::vector<uint8_t> huge = whole;
    huge[51] = 0xFF; // a real-index count no table has
    EXPECT_THROW(readTableIndexes(huge, JetLayout::Jet4, 1252), TableDefinitionError);
}

INSTANTIATE_TEST_SUITE_P(Formats, IndexLayouts,
                         ::testing::Values(jet::Format::Jet4, jet::Format::Ace12),
                         [](const auto& info) {
                             return info.param == jet::Format::Jet4 ? "mdb" : "accdb";
                         });

} // namespace
} // namespace varrowmere
