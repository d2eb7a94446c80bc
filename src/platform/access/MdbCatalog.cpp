#include "MdbCatalog.h"

#include "ColumnDescriptors.h"
#include "MdbRowSource.h"

#include <cstring>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace varrowmere {

namespace {

constexpr unsigned long CatalogDefinitionPage = 2;
constexpr uint32_t PageMask = 0x00FFFFFF;

int indexOf(const std::vector<Field>& fields, const char* name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (g_ascii_strcasecmp(fields[i].name.c_str(), name) == 0) return static_cast<int>(i);
    return -1;
}

} // namespace

std::unique_ptr<MdbCatalogEntry> MdbCatalog::entryFor(MdbHandle* mdb, const CatalogObject& object) {
    auto entry = std::make_unique<MdbCatalogEntry>();
    std::memset(entry.get(), 0, sizeof(MdbCatalogEntry));
    entry->mdb = mdb;
    g_strlcpy(entry->object_name, object.name.c_str(), sizeof entry->object_name);
    entry->object_type = MDB_TABLE;
    entry->table_pg = object.definitionPage;
    entry->flags = static_cast<int>(object.flags);
    return entry;
}

uint64_t MdbCatalog::pageCount(MdbHandle* mdb) {
    struct stat status {};
    if (!mdb->f || !mdb->f->stream || ::fstat(::fileno(mdb->f->stream), &status) != 0) return 0;
    return static_cast<uint64_t>(status.st_size) / mdb->fmt->pg_size;
}

bool MdbCatalog::usageMapFits(MdbHandle* mdb, const MdbTableDef& table) {
    const uint64_t pages = pageCount(mdb);
    const auto* map = static_cast<const unsigned char*>(table.usage_map);
    if (!map || table.map_sz < 1) return false;
    if (map[0] == 0) {
        // An inline bitmap from a start page: the last page it marks must exist.
        if (table.map_sz < 5) return false;
        const uint64_t start = mdb_get_int32(const_cast<unsigned char*>(map), 1);
        const size_t bits = (table.map_sz - 5) * 8;
        for (size_t i = bits; i-- > 0;)
            if (map[5 + i / 8] & (1u << (i % 8))) return start + i < pages;
        return true;
    }
    if (map[0] == 1) {
        // A list of bitmap pages: each must exist (libmdb exits the process otherwise).
        for (unsigned i = 0; 4 * i + 5 <= table.map_sz; ++i) {
            const uint64_t page = mdb_get_int32(const_cast<unsigned char*>(map), 4 * i + 1);
            if (page != 0 && page >= pages) return false;
        }
        return true;
    }
    return false; // no other kind of map exists
}

bool MdbCatalog::usageMapRowExists(MdbHandle* mdb, unsigned long definitionPage) {
    const size_t size = static_cast<size_t>(mdb->fmt->pg_size);
    std::vector<uint8_t> page(size);
    auto read = [&](unsigned long number) {
        const off_t at = static_cast<off_t>(number) * static_cast<off_t>(size);
        return ::pread(::fileno(mdb->f->stream), page.data(), size, at) ==
               static_cast<ssize_t>(size);
    };
    if (!read(definitionPage)) return false;
    const uint32_t reference =
        mdb_get_int32(page.data(), static_cast<int>(mdb->fmt->tab_usage_map_offset));
    const unsigned long mapPage = reference >> 8;
    const unsigned row = reference & 0xFF;
    if (mapPage == 0 || mapPage >= pageCount(mdb) || !read(mapPage)) return false;
    const int rows = mdb_get_int16(page.data(), static_cast<int>(mdb->fmt->row_count_offset));
    return page[0] == MDB_PAGE_DATA && static_cast<int>(row) < rows;
}

MdbTableDefPtr MdbCatalog::readDefinition(MdbCatalogEntry& entry) {
    // A definition past the file's end: the file was cut short.
    if (entry.table_pg == 0 || entry.table_pg >= pageCount(entry.mdb)) return nullptr;
    // The map of the table's pages is a row of a data page; a zeroed page there would read
    // as a map of no pages.
    if (!usageMapRowExists(entry.mdb, entry.table_pg)) return nullptr;
    MdbTableDefPtr table(mdb_read_table(&entry));
    if (!table || !mdb_read_columns(table.get()) || table->columns->len != table->num_cols)
        return nullptr;
    useStoredColumnNames(entry.mdb, entry.table_pg, *table);
    // libmdb walks the data pages through this map without checking that it exists.
    if (!table->usage_map || table->map_sz < 1) return nullptr;
    if (!usageMapFits(entry.mdb, *table)) return nullptr;
    return table;
}

std::vector<CatalogObject> MdbCatalog::read(const SharedMdbHandle& mdb, const std::string& path) {
    auto damaged = [&] {
        return DamagedSourceError("Cannot read '" + path + "': its list of tables is damaged.");
    };
    CatalogObject self{"MSysObjects", 1, 0, CatalogDefinitionPage, {}};
    auto entry = entryFor(mdb.get(), self);
    MdbTableDefPtr table = readDefinition(*entry);
    if (!table) throw damaged();

    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
    std::vector<CatalogObject> objects;
    try {
        MdbRowSource rows(mdb, std::move(entry), std::move(table), path, jet3);
        const int id = indexOf(rows.fields(), "Id");
        const int name = indexOf(rows.fields(), "Name");
        const int type = indexOf(rows.fields(), "Type");
        const int flags = indexOf(rows.fields(), "Flags");
        const int properties = indexOf(rows.fields(), "LvProp");
        if (id < 0 || name < 0 || type < 0 || flags < 0) throw damaged();
        for (; !rows.atEnd(); rows.moveNext()) {
            const Row& row = rows.row();
            if (row[name].kind != Value::Kind::Text || row[type].kind != Value::Kind::Integer)
                continue;
            CatalogObject object;
            object.name = row[name].text;
            object.type = static_cast<int>(row[type].integer);
            object.flags = static_cast<uint32_t>(row[flags].integer);
            object.id = static_cast<uint32_t>(row[id].integer);
            object.definitionPage = object.id & PageMask;
            if (properties >= 0 && row[properties].kind == Value::Kind::Binary)
                object.properties = row[properties].text;
            objects.push_back(std::move(object));
        }
    } catch (const SourceError&) {
        throw damaged();
    }
    // Every database lists at least its own system tables; a file of more than its first few
    // pages with nothing in its catalog has lost the catalog's pages.
    if (objects.empty() && pageCount(mdb.get()) > 4) throw damaged();
    return objects;
}

} // namespace varrowmere
