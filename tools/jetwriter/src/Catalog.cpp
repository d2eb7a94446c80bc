/*
 * Collects the database's objects in memory and writes them in one pass as the rows of
 * MSysObjects. Tables take their definition page as catalog Id, while links, queries and
 * application objects draw Ids from a counter. Each name is checked against a set of case-folded
 * keys as it is added. write() puts the Tables container row and MSysObjects' own row before the
 * added entries, reading them as they stand when it is called.
 */
#include "Catalog.h"

#include "TableWriter.h"
#include "TextCodec.h"
#include "jetwriter/AccessWriter.h"
#include "jetwriter/Cell.h"

namespace varrowmere::jet {

namespace {

constexpr std::int32_t kTablesContainer = 0x0F000001;
constexpr std::int32_t kRootContainer = 0x0F000000;
constexpr std::int16_t kTypeTable = 1, kTypeContainer = 3, kTypeLinkedOdbc = 4, kTypeQuery = 5,
                       kTypeLinkedAccess = 6;
constexpr std::uint32_t kSystemFlags = 0x80000002u;

// Upper-cases only ASCII a–z, so "Orders" and "ORDERS" collide while "é" and "É" stay distinct.
std::u16string folded(const std::string& name) {
    std::u16string s = TextCodec::toUtf16(name);
    for (auto& c : s)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return s;
}

std::vector<Column> catalogColumns() {
    using T = ColumnType;
    return {{"Id", T::Long},
            {"ParentId", T::Long},
            {"Name", T::Text, 128},
            {"Type", T::Integer},
            {"DateCreate", T::DateTime},
            {"DateUpdate", T::DateTime},
            {"Owner", T::Binary, 255},
            {"Flags", T::Long},
            {"Database", T::Memo},
            {"Connect", T::Memo},
            {"ForeignName", T::Text, 128},
            {"RmtInfoShort", T::Binary, 255},
            {"RmtInfoLong", T::Ole},
            {"Lv", T::Ole},
            {"LvProp", T::Ole},
            {"LvModule", T::Ole},
            {"LvExtra", T::Ole}};
}

// Empty strings become null rather than zero-length text, so an entry without a database path
// stores null there.
Cell textOrNull(const std::string& s) {
    return s.empty() ? Cell() : Cell::text(s);
}

} // namespace

void Catalog::checkName(const std::string& name) const {
    const std::u16string key = folded(name);
    // Length counts UTF-16 units after conversion, so a character outside the Basic Multilingual
    // Plane uses two of the 64.
    if (key.empty() || key.size() > 64)
        throw JetWriterError("object name \"" + name + "\" must have 1 to 64 characters");
    if (names_.count(key)) throw JetWriterError("an object named \"" + name + "\" exists already");
    // The prefix test runs on the folded key, so "msysData" is refused as well.
    if (key.rfind(u"MSYS", 0) == 0)
        throw JetWriterError("object name \"" + name + "\" is reserved for system tables");
}

void Catalog::add(Entry entry, bool system) {
    // System entries skip the checks but still enter names_, so no later user object can reuse
    // their name.
    if (!system) checkName(entry.name);
    names_.insert(folded(entry.name));
    entries_.push_back(std::move(entry));
}

void Catalog::addTable(const std::string& name, std::uint32_t definitionPage, bool system) {
    add({name,
         std::int32_t(definitionPage),
         kTablesContainer,
         kTypeTable,
         system ? 0x80000000u : 0u,
         {},
         {},
         {},
         {}},
        system);
}

// Matches the exact name, case included, unlike checkName, and skips linked tables and queries
// because their types differ.
std::int32_t Catalog::tableId(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name && e.type == kTypeTable) return e.id;
    return 0;
}

void Catalog::setProperties(const std::string& name, std::vector<std::uint8_t> blob) {
    // Every entry with that exact name gets the blob, and an unknown name changes nothing.
    for (Entry& e : entries_)
        if (e.name == name) e.properties = std::move(blob);
}

void Catalog::addSystemTable(const std::string& name, std::uint32_t definitionPage) {
    // Bypasses add(), so this name is neither checked nor recorded in names_.
    entries_.push_back({name,
                        std::int32_t(definitionPage),
                        kTablesContainer,
                        kTypeTable,
                        kSystemFlags,
                        {},
                        {},
                        {},
                        {}});
}

void Catalog::addLinkedTable(const std::string& name, const std::string& foreignName,
                             const std::string& databasePath) {
    add({name,
         nextObjectId_++,
         kTablesContainer,
         kTypeLinkedAccess,
         0x00200000u,
         databasePath,
         {},
         foreignName,
         {}});
}

void Catalog::addLinkedOdbcTable(const std::string& name, const std::string& foreignName,
                                 const std::string& connectString) {
    add({name,
         nextObjectId_++,
         kTablesContainer,
         kTypeLinkedOdbc,
         0x00100000u,
         {},
         connectString,
         foreignName,
         {}});
}

std::int32_t Catalog::addQuery(const std::string& name, std::uint32_t flags) {
    const std::int32_t id = nextObjectId_++;
    add({name, id, kTablesContainer, kTypeQuery, flags, {}, {}, {}, {}});
    return id;
}

void Catalog::addApplicationObject(const std::string& name, std::int16_t type) {
    // Parented to the root container row instead of Tables, unlike the other add methods.
    add({name, nextObjectId_++, kRootContainer, type, 0, {}, {}, {}, {}});
}

void Catalog::write(PageFile& file) const {
    std::vector<Entry> all;
    // The Tables container uses its own constant as Id, and that Id is the ParentId of every
    // table, link and query.
    all.push_back(
        {"Tables", kTablesContainer, kRootContainer, kTypeContainer, 0x80000000u, {}, {}, {}, {}});
    all.push_back({"MSysObjects",
                   std::int32_t(kDefinitionPage),
                   kTablesContainer,
                   kTypeTable,
                   kSystemFlags,
                   {},
                   {},
                   {},
                   {}});
    all.insert(all.end(), entries_.begin(), entries_.end());

    TableWriter table(file, TableLayout("MSysObjects", catalogColumns()), true, kDefinitionPage);
    // Every row gets this same fixed stamp for both creation and update.
    const Cell created = Cell::dateTime(2024, 1, 1, 12, 0, 0);
    for (const Entry& e : all) {
        // Cells follow catalogColumns() order, 17 per row. Flags above 0x7FFFFFFF come out
        // negative through the int32_t cast into the signed Long column.
        table.addRow({Cell::integer(e.id), Cell::integer(e.parentId), Cell::text(e.name),
                      Cell::integer(e.type), created, created, Cell(),
                      Cell::integer(std::int32_t(e.flags)), textOrNull(e.database),
                      textOrNull(e.connect), textOrNull(e.foreignName), Cell(), Cell(), Cell(),
                      e.properties.empty() ? Cell() : Cell::bytes(e.properties), Cell(), Cell()});
    }
    table.finish();
}

} // namespace varrowmere::jet
