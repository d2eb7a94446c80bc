#include "MdbSourceDatabase.h"

#include "MdbRowSource.h"

#include <algorithm>
#include <cstdint>

namespace varrowmere {

namespace {

// MSysObjects flags and types.
constexpr uint32_t SystemObject = 0x80000000;
constexpr uint32_t AccessSystemObject = 0x00000002;
constexpr uint32_t HiddenObject = 0x00000001;
constexpr uint32_t QueryKindMask = 0x000000F0; // 0 is a select query
constexpr int LinkedAccessTable = 6;

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           g_ascii_strncasecmp(text.c_str(), prefix.data(), prefix.size()) == 0;
}

std::string lowered(const std::string& text) {
    std::string out = text;
    for (auto& ch : out)
        ch = g_ascii_tolower(ch);
    return out;
}

std::vector<MdbCatalogEntry*> entriesOf(MdbHandle& mdb) {
    std::vector<MdbCatalogEntry*> entries;
    if (!mdb.catalog) return entries;
    for (guint i = 0; i < mdb.catalog->len; ++i)
        entries.push_back(static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb.catalog, i)));
    return entries;
}

} // namespace

MdbSourceDatabase::MdbSourceDatabase(SharedMdbHandle mdb, std::string path)
    : mdb_(std::move(mdb)), path_(std::move(path)) {}

std::string MdbSourceDatabase::tableTypeOf(const MdbCatalogEntry& entry) {
    const std::string name = entry.object_name;
    const auto flags = static_cast<uint32_t>(entry.flags);
    switch (entry.object_type) {
    case MDB_TABLE:
        if (flags & SystemObject) return "SYSTEM TABLE";
        if (flags & AccessSystemObject) return "ACCESS TABLE";
        if (startsWithNoCase(name, "MSys")) return "SYSTEM TABLE";
        // Temporary and hidden objects that Access itself keeps (~TMPCLP…).
        if (startsWithNoCase(name, "~") || (flags & HiddenObject)) return "ACCESS TABLE";
        return "TABLE";
    case MDB_QUERY:
        // Action and other non-select queries are procedures to ADO, not views.
        return (flags & QueryKindMask) == 0 ? "VIEW" : "";
    case LinkedAccessTable:
        return "LINK";
    default:
        // Type 4 would be an ODBC link, but libmdb folds the types of forms and reports
        // (stored with the top bit set) onto the same numbers, so nothing else is listed.
        return "";
    }
}

std::vector<TableEntry> MdbSourceDatabase::tables() {
    std::vector<TableEntry> list;
    for (const MdbCatalogEntry* entry : entriesOf(*mdb_)) {
        std::string type = tableTypeOf(*entry);
        if (!type.empty()) list.push_back({entry->object_name, std::move(type)});
    }
    std::stable_sort(list.begin(), list.end(), [](const TableEntry& a, const TableEntry& b) {
        if (a.type != b.type) return a.type < b.type;
        return lowered(a.name) < lowered(b.name);
    });
    return list;
}

MdbCatalogEntry* MdbSourceDatabase::findTable(const std::string& name) const {
    MdbCatalogEntry* anyCase = nullptr;
    for (MdbCatalogEntry* entry : entriesOf(*mdb_)) {
        if (entry->object_type != MDB_TABLE && entry->object_type != LinkedAccessTable) continue;
        if (name == entry->object_name) return entry;
        // Jet looks names up without regard to letter case.
        if (!anyCase && g_ascii_strcasecmp(name.c_str(), entry->object_name) == 0) anyCase = entry;
    }
    return anyCase;
}

std::unique_ptr<RowSource> MdbSourceDatabase::openTable(const std::string& name) {
    MdbCatalogEntry* entry = findTable(name);
    if (!entry) throw SourceError("The table '" + name + "' does not exist in '" + path_ + "'.");
    if (entry->object_type != MDB_TABLE)
        throw SourceError("'" + name + "' in '" + path_ +
                          "' is a linked table; its rows live in another database.");
    MdbTableDefPtr table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()) || table->columns->len != table->num_cols)
        throw SourceError("Cannot read table '" + name + "' of '" + path_ +
                          "': its definition is damaged.");
    const bool jet3 = mdb_->f->jet_version == MDB_VER_JET3;
    return std::make_unique<MdbRowSource>(mdb_, std::move(table), path_, jet3);
}

} // namespace varrowmere
