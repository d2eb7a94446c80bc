#include "MdbCatalog.h"

#include "MdbRowSource.h"

#include <cstring>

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

MdbTableDefPtr MdbCatalog::readDefinition(MdbCatalogEntry& entry) {
    MdbTableDefPtr table(mdb_read_table(&entry));
    if (!table || !mdb_read_columns(table.get()) || table->columns->len != table->num_cols)
        return nullptr;
    // libmdb walks the data pages through this map without checking that it exists.
    if (!table->usage_map || table->map_sz < 1) return nullptr;
    return table;
}

std::vector<CatalogObject> MdbCatalog::read(const SharedMdbHandle& mdb, const std::string& path) {
    auto damaged = [&] {
        return SourceError("Cannot read '" + path + "': its list of tables is damaged.");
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
            object.definitionPage = static_cast<uint32_t>(row[id].integer) & PageMask;
            if (properties >= 0 && row[properties].kind == Value::Kind::Binary)
                object.properties = row[properties].text;
            objects.push_back(std::move(object));
        }
    } catch (const SourceError&) {
        throw damaged();
    }
    return objects;
}

} // namespace varrowmere
