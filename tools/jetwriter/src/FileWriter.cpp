/*
 * Writes an Access database file page by page. The constructor reserves the first pages.
 * beginTable, addRow and endTable then stream one user table at a time through a TableWriter,
 * while relationships and queries are only collected. close() adds the foreign-key indexes to the
 * tables already written, writes MSysRelationships and MSysQueries as system tables, writes the
 * catalog, and fills page 0 and page 1 last. At most one table is open at a time, and the begin
 * and add calls throw once the file is closed.
 */
#include "FileWriter.h"

#include "ByteOrder.h"
#include "DataPage.h"
#include "PropertyBlob.h"

// RC4 is offered by OpenSSL 3 only through the legacy provider for EVP; its low-level functions
// need no provider and are still built on Debian, but are marked deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <array>
#include <cstring>
#include <map>

namespace varrowmere::jet {

namespace {

// The header block of page 0 is stored RC4-encrypted with a fixed key.
void rc4(std::uint8_t* data, std::size_t size) {
    // The key is the same for every file, so the keystream is always the same; RC4 works in place
    // here, and applying it again to the stored block gives back the plain bytes.
    const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    RC4_KEY schedule;
    RC4_set_key(&schedule, 4, key);
    RC4(&schedule, size, data, data);
}

// The block spans offsets 0x18 to 0x98 of page 0, so the code page, database key and sort order
// that writeHeaderPage puts at 0x3C, 0x3E and 0x6E lie inside it and are encrypted too.
constexpr std::size_t kHeaderBlock = 0x18, kHeaderBlockSize = 128;

} // namespace

FileWriter::FileWriter(const std::filesystem::path& path, Format format,
                       const Protection& protection)
    // A protection the format lacks is refused before the file exists.
    : format_(format),
      protection_(protection.any() ? std::make_unique<PageProtection>(format, protection)
                                   : nullptr),
      file_(path) {
    // protection_ is declared before file_ and so is built first; the pointer handed over here is
    // already complete, or null when no protection was asked for.
    file_.setProtection(protection_.get());
    // Pages 0 through Catalog::kDefinitionPage are taken before any table allocates, so table
    // pages are numbered after them; close() fills page 0 and page 1.
    for (std::uint32_t p = 0; p <= Catalog::kDefinitionPage; ++p)
        file_.allocate();
}

void FileWriter::beginTable(const std::string& name, const std::vector<Column>& columns,
                            const TableRules& rules, bool system) {
    if (closed_) throw JetWriterError("file already closed");
    if (table_) throw JetWriterError("table \"" + table_->layout().tableName() + "\" still open");
    if (!system) catalog_.checkName(name);
    TableLayout layout(name, columns);
    std::vector<std::string> names;
    for (const Column& c : columns)
        names.push_back(c.name);
    // Index definitions are built only when the rules list indexes; otherwise the layout keeps
    // none until addForeignKeyIndexes may add some.
    if (!rules.indexes.empty()) layout.setIndexes(IndexDefinitions(name, rules.indexes, names));
    std::vector<std::uint8_t> properties = propertyBlob(name, rules, names);
    // This passes false, unlike the true given for the MSys tables that close() writes.
    table_ = std::make_unique<TableWriter>(file_, std::move(layout), false);
    // Kept so that addForeignKeyIndexes can rebuild this table's definition from the same plans
    // plus any foreign-key indexes.
    tableIndexes_ = rules.indexes;
    // The catalog gets the definition page as soon as the table starts; an empty property blob
    // adds no properties entry.
    catalog_.addTable(name, table_->definitionPage(), system);
    if (!properties.empty()) catalog_.setProperties(name, std::move(properties));
}

void FileWriter::addRelationship(const RelationshipPlan& r) {
    if (closed_) throw JetWriterError("file already closed");
    if (r.name.empty() || r.table.empty() || r.referencedTable.empty() || r.columns.empty() ||
        r.columns.size() != r.referencedColumns.size())
        throw JetWriterError("relationship \"" + r.name +
                             "\": needs a name, both tables and pairs of columns");
    // Only validated and stored here. A relationship whose tables were never written still gets
    // its MSysRelationships rows at close, but no indexes.
    relationships_.push_back(r);
}

// MSysRelationships: one row per pair of columns, the pairs of a relationship numbered by
// icolumn; grbit 0x02 when integrity is not enforced, 0x100 cascade updates, 0x1000 cascade
// deletes, 0x2000 set Null on delete.
void FileWriter::writeRelationships() {
    // With no relationships, no MSysRelationships table is written or listed in the catalog.
    if (relationships_.empty()) return;
    using T = ColumnType;
    const std::vector<Column> columns = {{"ccolumn", T::Long},
                                         {"grbit", T::Long},
                                         {"icolumn", T::Long},
                                         {"szColumn", T::Text, 64},
                                         {"szObject", T::Text, 64},
                                         {"szReferencedColumn", T::Text, 64},
                                         {"szReferencedObject", T::Text, 64},
                                         {"szRelationship", T::Text, 64}};
    TableWriter table(file_, TableLayout("MSysRelationships", columns), true);
    for (const RelationshipPlan& r : relationships_) {
        // For example, an unenforced relationship with cascade deletes gets 0x02 | 0x1000 =
        // 0x1002.
        std::int64_t grbit = 0;
        if (!r.enforced) grbit |= 0x02;
        if (r.cascadeUpdate) grbit |= 0x100;
        if (r.cascadeDelete) grbit |= 0x1000;
        if (r.cascadeNull) grbit |= 0x2000;
        // A two-column relationship gives two rows, both with ccolumn 2, and with icolumn 0 and 1,
        // each pairing columns[i] with referencedColumns[i].
        for (std::size_t i = 0; i < r.columns.size(); ++i)
            table.addRow({Cell::integer(std::int64_t(r.columns.size())), Cell::integer(grbit),
                          Cell::integer(std::int64_t(i)), Cell::text(r.columns[i]),
                          Cell::text(r.table), Cell::text(r.referencedColumns[i]),
                          Cell::text(r.referencedTable), Cell::text(r.name)});
    }
    table.finish();
    catalog_.addSystemTable("MSysRelationships", table.definitionPage());
}

void FileWriter::addQuery(const std::string& name, QueryKind kind,
                          const std::vector<QueryRow>& rows, bool hidden) {
    if (closed_) throw JetWriterError("file already closed");
    // For example, a hidden query ORs 0x08 into the kind's value; the catalog Id returned is what
    // its MSysQueries rows carry in ObjectId.
    const std::uint32_t flags = std::uint32_t(kind) | (hidden ? 0x08u : 0u);
    const std::int32_t id = catalog_.addQuery(name, flags);
    // A query without rows is listed in the catalog but adds nothing to MSysQueries.
    if (!rows.empty()) queryRows_.emplace_back(id, rows);
}

// MSysQueries in the columns and order of real files; each saved query's rows under its
// catalog Id. Order (a binary sort key) is left Null: readers keep the rows' stored order.
void FileWriter::writeQueries() {
    if (queryRows_.empty()) return;
    using T = ColumnType;
    const std::vector<Column> columns = {{"ObjectId", T::Long},   {"Attribute", T::Byte},
                                         {"Order", T::Binary},    {"Name1", T::Text, 255},
                                         {"Name2", T::Text, 255}, {"Expression", T::Memo},
                                         {"Flag", T::Integer},    {"LvExtra", T::Long}};
    auto text = [](const std::optional<std::string>& v) {
        return v ? Cell::text(*v) : Cell::null();
    };
    // Generic, so the one lambda serves both the flag and extra optionals; an empty optional
    // becomes Null.
    auto number = [](const auto& v) { return v ? Cell::integer(std::int64_t(*v)) : Cell::null(); };
    TableWriter table(file_, TableLayout("MSysQueries", columns), true);
    for (const auto& [id, rows] : queryRows_) {
        for (const QueryRow& r : rows) {
            // Attribute is stored in a Byte column, so a value outside 0..255 throws instead of
            // being written.
            if (r.attribute < 0 || r.attribute > 255)
                throw JetWriterError("MSysQueries: attribute " + std::to_string(r.attribute) +
                                     " is not a byte");
            table.addRow({Cell::integer(id), Cell::integer(r.attribute), Cell::null(),
                          text(r.name1), text(r.name2), text(r.expression), number(r.flag),
                          number(r.extra)});
        }
    }
    table.finish();
    catalog_.addSystemTable("MSysQueries", table.definitionPage());
}

void FileWriter::addRow(const std::vector<Cell>& cells) {
    if (!table_) throw JetWriterError("no table open");
    // A failing row is rethrown with the table name and rowCount() + 1, the one-based number the
    // row would have taken.
    try {
        table_->addRow(cells);
    } catch (const JetWriterError& e) {
        throw JetWriterError("table \"" + table_->layout().tableName() + "\", row " +
                             std::to_string(table_->rowCount() + 1) + ": " + e.what());
    }
}

std::uint64_t FileWriter::rowCount() const {
    // Returns 0 when no table is open, which includes after endTable and after close.
    return table_ ? table_->rowCount() : 0;
}

void FileWriter::endTable() {
    if (!table_) throw JetWriterError("no table open");
    table_->finish();
    written_.push_back({std::move(table_), std::move(tableIndexes_)});
    // A moved-from vector is valid but unspecified, so clearing it makes the next table start with
    // no index plans.
    tableIndexes_.clear();
}

FileWriter::WrittenTable* FileWriter::writtenTable(const std::string& name) {
    // Linear search by table name that returns the first match, or nullptr for a table never
    // written or already released by close().
    for (WrittenTable& t : written_)
        if (t.writer->layout().tableName() == name) return &t;
    return nullptr;
}

// Each enforced relationship between written tables: an index named after it on the referring
// table, and one named .rA, .rB... on the referenced table, each naming the other's table and
// number. They are numbered after the table's own indexes.
void FileWriter::addForeignKeyIndexes() {
    // Foreign-key indexes are queued per table name; referencedSides counts how many .r indexes
    // each referenced table has received so far.
    std::map<std::string, std::vector<ForeignKeyIndex>> keys;
    std::map<std::string, int> referencedSides;
    for (const RelationshipPlan& r : relationships_) {
        WrittenTable* referring = writtenTable(r.table);
        WrittenTable* referenced = writtenTable(r.referencedTable);
        if (!r.enforced || !referring || !referenced) continue;
        ForeignKeyIndex a, b;
        a.name = r.name;
        a.columns = r.columns;
        // The first relationship to a table gets .rA, the 26th .rZ, and from the 27th on the
        // number itself, as .r26.
        const int side = referencedSides[r.referencedTable]++;
        b.name = side < 26 ? ".r" + std::string(1, char('A' + side)) : ".r" + std::to_string(side);
        b.columns = r.referencedColumns;
        b.referencedSide = true;
        for (ForeignKeyIndex* k : {&a, &b}) {
            k->cascadeUpdate = r.cascadeUpdate;
            k->cascadeDelete = r.cascadeDelete;
            k->cascadeNull = r.cascadeNull;
        }
        a.otherTablePage = referenced->writer->definitionPage();
        b.otherTablePage = referring->writer->definitionPage();
        // References into a std::map stay valid when keys[r.referencedTable] inserts. For a
        // self-referencing relationship, onReferring and onReferenced are the same vector.
        auto& onReferring = keys[r.table];
        // An index number is the table's own index count plus the foreign-key indexes already
        // queued for it. A referring table with 2 indexes and nothing queued gets 2; in the
        // self-referencing case numberB is then numberA + 1, because a was pushed first.
        const auto numberA = std::uint32_t(referring->indexes.size() + onReferring.size());
        onReferring.push_back(a);
        auto& onReferenced = keys[r.referencedTable];
        const auto numberB = std::uint32_t(referenced->indexes.size() + onReferenced.size());
        onReferring.back().otherIndex = numberB;
        b.otherIndex = numberA;
        onReferenced.push_back(b);
    }
    // Only tables that received a foreign-key index are rewritten; each gets its own index plans
    // again together with the queued indexes.
    for (const auto& [name, foreignKeys] : keys) {
        WrittenTable& table = *writtenTable(name);
        std::vector<std::string> columns;
        for (const ColumnLayout& c : table.writer->layout().columns())
            columns.push_back(c.column.name);
        table.writer->setIndexes(IndexDefinitions(name, table.indexes, columns, foreignKeys));
    }
}

void FileWriter::close() {
    // Repeated calls do nothing.
    if (closed_) return;
    if (table_) endTable();
    // This must run while written_ still holds the tables, because it looks them up by name and
    // rewrites their definitions. Clearing written_ next releases those writers before the system
    // tables are built.
    addForeignKeyIndexes();
    written_.clear();
    writeRelationships();
    writeQueries();
    // The catalog is written after both system tables, so their addSystemTable entries are
    // included.
    catalog_.write(file_);
    writeHeaderPage();
    DataPage empty(Catalog::kDefinitionPage);
    // Page 1, reserved by the constructor, is written only now, as an empty data page built for
    // Catalog::kDefinitionPage.
    file_.write(1, empty.bytes());
    file_.close();
    closed_ = true;
}

void FileWriter::writeHeaderPage() {
    std::array<std::uint8_t, kPageSize> page{};
    page[1] = 0x01;
    // Jet4 files get the Jet engine name; every other format gets the ACE name. The copy includes
    // the terminating NUL.
    const char* engine = format_ == Format::Jet4 ? "Standard Jet DB" : "Standard ACE DB";
    std::memcpy(page.data() + 4, engine, std::strlen(engine) + 1);
    put32(page.data() + 0x14, format_ == Format::Jet4 ? 0x01 : 0x02);
    std::uint8_t* block = page.data() + kHeaderBlock;
    put16(page.data() + 0x3C, 1252);   // code page
    put32(page.data() + 0x3E, 0);      // database key: 0, pages are not encrypted
    put32(page.data() + 0x6E, 0x0409); // sort order
    // fillHeader runs before the encryption, so anything it writes inside the block is encrypted
    // with the rest.
    if (protection_) protection_->fillHeader(page.data());
    rc4(block, kHeaderBlockSize);
    file_.write(0, page.data());
}

} // namespace varrowmere::jet
