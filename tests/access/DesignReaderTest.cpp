// The design of tables as the reader finds it in files written by our own Access writer:
// keys in key order, indexes, autonumber flags, Required and DefaultValue, relationships with
// their rules. Damaged property blobs give what can be read, never more.

#include "jetwriter/DatabasePlan.h"
#include "platform/access/FieldProperties.h"
#include "platform/access/AccessSourceProvider.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere {
namespace {

namespace fs = std::filesystem;

// Each test writes the first design fixture plan in the parameter's format to a temp file named by
// process id, then opens it with the Access reader.
class DesignReader : public ::testing::TestWithParam<jet::Format> {
  protected:
    void SetUp() override {
        const jet::DatabasePlan plan = jet::designFixtureDatabases().front();
        path = fs::temp_directory_path() /
               ("design-reader-" + std::to_string(::getpid()) + jet::fileExtension(GetParam()));
        jet::writeDatabase(plan, path, GetParam());
        database = AccessSourceProvider().open(path.string());
    }
    void TearDown() override {
        // Releases the database first, so the reader is done with the file before it is removed.
        database.reset();
        fs::remove(path);
    }
    fs::path path;
    std::unique_ptr<SourceDatabase> database;
};

TEST_P(DesignReader, KeysIndexesAndFieldRules) {
    const TableDesign customers = database->tableDesign("Customers");
    EXPECT_EQ(customers.primaryKeyName, "PrimaryKey");
    EXPECT_EQ(customers.primaryKey, std::vector<std::string>{"ID"});
    // Indexes are checked by position: 0 is the unique Email index, 1 the non-unique one on
    // Country.
    ASSERT_EQ(customers.indexes.size(), 2u);
    EXPECT_EQ(customers.indexes[0].name, "Email");
    EXPECT_TRUE(customers.indexes[0].unique);
    EXPECT_EQ(customers.indexes[1].columns, std::vector<std::string>{"Country"});
    EXPECT_FALSE(customers.indexes[1].unique);
    ASSERT_EQ(customers.fields.size(), 9u);
    // Field 0 is an incrementing autonumber; field 1 is not autonumbered but is required.
    EXPECT_EQ(customers.fields[0].autoNumber, AutoNumberKind::Increment);
    EXPECT_EQ(customers.fields[1].autoNumber, AutoNumberKind::None);
    EXPECT_TRUE(customers.fields[1].required);
    EXPECT_FALSE(customers.fields[2].required);
    // DefaultValue comes back as its expression text: a number, a string with its quotes kept, and
    // an expression with its leading '='. A field with no default gives nullopt, not an empty
    // string.
    EXPECT_EQ(customers.fields[4].defaultValue, std::optional<std::string>("0"));
    EXPECT_EQ(customers.fields[5].defaultValue, std::optional<std::string>("\"new\""));
    EXPECT_EQ(customers.fields[6].defaultValue, std::optional<std::string>("=Now()"));
    EXPECT_EQ(customers.fields[2].defaultValue, std::nullopt);

    // A composite key keeps its key order, OrderID before Line.
    EXPECT_EQ(database->tableDesign("OrderLines").primaryKey,
              (std::vector<std::string>{"OrderID", "Line"}));
    const TableDesign notes = database->tableDesign("Notes");
    // A table without a key reports no primary key and, here, no index at all.
    EXPECT_FALSE(notes.hasPrimaryKey());
    EXPECT_TRUE(notes.indexes.empty());
}

TEST_P(DesignReader, RelationshipsWithTheirRules) {
    const std::vector<Relationship> relationships = database->relationships();
    // Relationships come in a fixed order and are checked by position. The first one runs from
    // Orders.CustomerID to Customers.ID, is enforced and cascades both updates and deletes.
    ASSERT_EQ(relationships.size(), 4u);
    const Relationship& orders = relationships[0];
    EXPECT_EQ(orders.name, "CustomersOrders");
    EXPECT_EQ(orders.table, "Orders");
    EXPECT_EQ(orders.columns, std::vector<std::string>{"CustomerID"});
    EXPECT_EQ(orders.referencedTable, "Customers");
    EXPECT_EQ(orders.referencedColumns, std::vector<std::string>{"ID"});
    EXPECT_TRUE(orders.enforced && orders.cascadeUpdate && orders.cascadeDelete);
    EXPECT_TRUE(relationships[1].enforced);
    EXPECT_FALSE(relationships[1].cascadeUpdate || relationships[1].cascadeDelete);
    // The third cascades deletes but not updates, and the fourth is not enforced.
    EXPECT_TRUE(relationships[2].cascadeDelete && !relationships[2].cascadeUpdate);
    EXPECT_EQ(relationships[3].name, "CustomersTags");
    EXPECT_FALSE(relationships[3].enforced);
    // The relationships' own table is not a user table.
    bool listed = false;
    // MSysRelationships must be listed, and typed SYSTEM TABLE so that filters on "TABLE" pass
    // over it.
    for (const TableEntry& t : database->tables()) {
        if (t.name != "MSysRelationships") continue;
        listed = true;
        EXPECT_EQ(t.type, "SYSTEM TABLE");
    }
    EXPECT_TRUE(listed);
}

INSTANTIATE_TEST_SUITE_P(Formats, DesignReader,
                         ::testing::Values(jet::Format::Jet4, jet::Format::Ace12),
                         [](const auto& info) {
                             return info.param == jet::Format::Jet4 ? "mdb" : "accdb";
                         });

// A property blob: names Required and DefaultValue, one block for column "A" with both.
std::string propertyBlob() {
    // Appends the low `bytes` bytes of v, least significant first; it is used for both the 2-byte
    // and the 4-byte fields.
    auto u16 = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // Widens ASCII to UTF-16LE by putting a zero byte after each character, for example "A"
    // becomes 'A', '\0'.
    auto utf16 = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii)
            out += std::string{c, '\0'};
        return out;
    };
    std::string names;
    for (const char* n : {"Required", "DefaultValue"}) {
        // Each name is stored as its UTF-16 byte length, 2 * 8 = 16 for Required, followed by its
        // text.
        u16(names, static_cast<uint32_t>(2 * std::string(n).size()), 2);
        names += utf16(n);
    }
    std::string entries;
    // The first entry is 9 bytes in all: its 2-byte length, two bytes as written, name index 0
    // (Required), a 2-byte data length of 1 and one data byte.
    u16(entries, 9, 2), entries += std::string{'\0', '\x01'}, u16(entries, 0, 2),
        u16(entries, 1, 2), entries.push_back('\x01');
    const std::string value = utf16("12");
    // The second entry refers to name 1 (DefaultValue) and holds "12" as 4 UTF-16 bytes, so its
    // length is 8 + 4 = 12.
    u16(entries, static_cast<uint32_t>(8 + value.size()), 2), entries += std::string{'\0', '\x0A'},
        u16(entries, 1, 2), u16(entries, static_cast<uint32_t>(value.size()), 2), entries += value;
    std::string block;
    const std::string name = utf16("A");
    // The block length counts its own 4 bytes, the 2-byte name length, the name and the entries: 6
    // + 2 + 21 = 29.
    u16(block, static_cast<uint32_t>(6 + name.size() + entries.size()), 4);
    u16(block, static_cast<uint32_t>(name.size()), 2);
    block += name + entries;
    // After the 4-byte signature come the names chunk and then the block chunk. Each chunk starts
    // with a 4-byte length that includes its 6-byte header, followed by a 2-byte chunk type.
    std::string blob("MR2\0", 4);
    u16(blob, static_cast<uint32_t>(6 + names.size()), 4), u16(blob, 0x80, 2), blob += names;
    u16(blob, static_cast<uint32_t>(6 + block.size()), 4), u16(blob, 0x01, 2), blob += block;
    return blob;
}

TEST(FieldProperties, ReadWholeAndSurviveEveryCut) {
    const std::string blob = propertyBlob();
    const auto whole = parseFieldProperties(blob);
    ASSERT_EQ(whole.count("A"), 1u);
    // The one-byte value 1 stored under Required reads back as "yes".
    EXPECT_EQ(whole.at("A").at("Required"), "yes");
    EXPECT_EQ(whole.at("A").at("DefaultValue"), "12");
    // Every shorter blob, and every blob with one byte broken, is read without running past
    // its end; values are never invented.
    for (size_t n = 0; n < blob.size(); ++n) {
        // A cut blob may lose the default, but whenever one is read it must be the whole "12".
        const auto cut = parseFieldProperties(blob.substr(0, n));
        if (cut.count("A") && cut.at("A").count("DefaultValue")) {
            EXPECT_EQ(cut.at("A").at("DefaultValue"), "12");
        }
        std::string broken = blob;
        // Sets each byte in turn to 0xFF and ignores the result; the call only has to return.
        broken[n] = static_cast<char>(0xFF);
        parseFieldProperties(broken);
    }
    // A blob shorter than the signature, or one with a different signature, yields nothing.
    EXPECT_TRUE(parseFieldProperties("KKD").empty());
    EXPECT_TRUE(parseFieldProperties(std::string("XYZ\0", 4) + blob.substr(4)).empty());
}

} // namespace
} // namespace varrowmere
