// The inventory of forms, reports, macros and modules read from a catalog's rows: which
// entries are listed, which only counted (hidden, system, temporary), which passed over.

#include "convert/design/SourceDatabase.h"
#include "convert/application/ApplicationObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {
namespace {

// One catalog entry as the test supplies it: its name, its Type code and its Flags.
struct CatalogRow {
    std::string name;
    int type;
    int64_t flags;
};

// MSysObjects as the reader delivers it: Id, Name, Type, Flags.
class CatalogRows : public RowSource {
  public:
    // Builds the four catalog columns, then one row per entry in the order given. Ids run from 1,
    // so the first entry gets Id 1.
    explicit CatalogRows(const std::vector<CatalogRow>& entries) {
        fields_ = {field("Id", FieldType::LongInteger), field("Name", FieldType::Text),
                   field("Type", FieldType::Integer), field("Flags", FieldType::LongInteger)};
        int id = 1;
        for (const CatalogRow& e : entries) {
            Row row(4);
            row[0].setInteger(id++);
            row[1].setText(e.name);
            row[2].setInteger(e.type);
            row[3].setInteger(e.flags);
            rows_.push_back(row);
        }
    }
    // The rows form a forward-only cursor: atEnd is true once at_ reaches the row count, and row()
    // may be called only before that.
    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return static_cast<int64_t>(rows_.size()); }
    bool atEnd() const override { return at_ >= rows_.size(); }
    const Row& row() const override { return rows_[at_]; }
    void moveNext() override { ++at_; }

  private:
    // Only name and type are set; every other field member keeps its default.
    static Field field(const char* name, FieldType type) {
        Field f;
        f.name = name;
        f.type = type;
        return f;
    }
    std::vector<Field> fields_;
    std::vector<Row> rows_;
    size_t at_ = 0;
};

// A source with no user tables that answers only for MSysObjects. Any other name throws
// SourceError. Each open builds a new cursor from entries_, so it starts again at the first entry.
class CatalogOnly : public SourceDatabase {
  public:
    explicit CatalogOnly(std::vector<CatalogRow> entries) : entries_(std::move(entries)) {}
    std::vector<TableEntry> tables() override { return {}; }
    std::unique_ptr<RowSource> openTable(const std::string& name) override {
        if (name != "MSysObjects") throw SourceError("no table " + name);
        return std::make_unique<CatalogRows>(entries_);
    }

  private:
    std::vector<CatalogRow> entries_;
};

// The Type codes the tests give forms, reports, macros and modules.
constexpr int Form = -32768, Report = -32764, Macro = -32766, Module = -32761;
// Going through int32_t makes this the high bit read as a signed 32-bit value, so it is negative
// as an int64_t, as a signed 32-bit Flags column would deliver it.
constexpr int64_t SystemFlag = static_cast<int64_t>(static_cast<int32_t>(0x80000000u));

struct InventoryCase {
    const char* what;
    CatalogRow entry;
    const char* listedAs; // "form \"X\"", or nullptr when not listed
    // The expected value of inventory.hidden after the one entry is read.
    int hidden;           // counted as hidden
};

class InventoryCases : public testing::TestWithParam<InventoryCase> {};

// Each case puts a single entry in the catalog. A listed entry must give exactly one object, whose
// kind name followed by its quoted name equals listedAs. An unlisted entry must give none, while
// the hidden count is checked either way.
TEST_P(InventoryCases, ListsCountsOrPassesOver) {
    const InventoryCase& c = GetParam();
    CatalogOnly database({c.entry});
    const ApplicationInventory inventory = readApplicationInventory(database);
    EXPECT_EQ(inventory.hidden, c.hidden) << c.what;
    if (c.listedAs) {
        ASSERT_EQ(inventory.objects.size(), 1u) << c.what;
        const AccessObject& o = inventory.objects[0];
        EXPECT_EQ(std::string(objectKindName(o.kind)) + " \"" + o.name + "\"", c.listedAs);
    } else {
        EXPECT_TRUE(inventory.objects.empty()) << c.what;
    }
}

// Flags 8, 2 and the high bit, and a name like ~TMPCLP1234, make an entry counted but not listed.
// Flags 0x10 leave a form listed. Tables, queries and the two other Type codes are neither listed
// nor counted.
INSTANTIATE_TEST_SUITE_P(
    Catalog, InventoryCases,
    testing::Values(
        InventoryCase{"a form", {"Customers", Form, 0}, "form \"Customers\"", 0},
        InventoryCase{"a report", {"Invoice", Report, 0}, "report \"Invoice\"", 0},
        InventoryCase{"a macro", {"AutoExec", Macro, 0}, "macro \"AutoExec\"", 0},
        InventoryCase{"a module", {"Utility Functions", Module, 0},
                      "module \"Utility Functions\"", 0},
        InventoryCase{"a hidden form", {"Secret", Form, 8}, nullptr, 1},
        InventoryCase{"a system module", {"Sys", Module, SystemFlag}, nullptr, 1},
        InventoryCase{"another system flag", {"Alt", Report, 2}, nullptr, 1},
        InventoryCase{"a temporary form", {"~TMPCLP1234", Form, 0}, nullptr, 1},
        InventoryCase{"other flags keep a form listed", {"Orders", Form, 0x10}, "form \"Orders\"",
                      0},
        InventoryCase{"a table", {"Orders", 1, 0}, nullptr, 0},
        InventoryCase{"a query", {"Sales", 5, 0}, nullptr, 0},
        InventoryCase{"a database document", {"SummaryInfo", -32757, 0}, nullptr, 0},
        InventoryCase{"a user", {"Admin", -32758, 0}, nullptr, 0}));

// The catalog order is scrambled. The result must group forms, reports, macros and modules in that
// order, with names sorted within each kind, and count() must find both forms.
TEST(Inventory, OrdersByKindThenNameWithCaseIgnored) {
    CatalogOnly database({{"zeta", Module, 0},
                          {"beta", Form, 0},
                          {"Alpha", Form, 0},
                          {"Report1", Report, 0},
                          {"Mac", Macro, 0}});
    const ApplicationInventory inventory = readApplicationInventory(database);
    std::vector<std::string> names;
    for (const AccessObject& o : inventory.objects)
        names.push_back(o.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Report1", "Mac", "zeta"}));
    EXPECT_EQ(inventory.count(AccessObjectKind::Form), 2);
}

// openTable throws for every name, MSysObjects included. The inventory reader must let that
// SourceError reach its caller.
TEST(Inventory, ACatalogThatCannotBeOpenedIsASourceError) {
    struct NoCatalog : CatalogOnly {
        NoCatalog() : CatalogOnly({}) {}
        std::unique_ptr<RowSource> openTable(const std::string& name) override {
            throw SourceError("no table " + name);
        }
    } database;
    EXPECT_THROW(readApplicationInventory(database), SourceError);
}

} // namespace
} // namespace varrowmere
