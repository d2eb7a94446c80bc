/*
 * Reads MSysObjects into CatalogObject entries by opening it as an ordinary table whose definition
 * sits at a fixed page, then finding its columns by name. Any read failure, or an empty catalog in
 * a file of more than four pages, becomes one DamagedSourceError naming the file.
 */
#include "Catalog.h"

#include "TableDefinitionBytes.h"
#include "TableRows.h"

namespace varrowmere {

namespace {

constexpr uint32_t CatalogDefinitionPage = 2;
constexpr uint32_t PageMask = 0x00FFFFFF;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int indexOf(const std::vector<Field>& fields, const char* name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (sameNameIgnoringCase(fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

} // namespace

// Only ASCII A to Z are folded, so every other byte, including each byte of a multi-byte
// character, must match exactly; names of different byte lengths never match.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

TableDefinition Catalog::definitionOf(const JetFile& file, const CatalogObject& table) {
    try {
        // A TableDefinitionError is rethrown with the table's name and the file's path, so callers
        // see which object is damaged.
        return readTableDefinition(file, table.definitionPage);
    } catch (const TableDefinitionError& e) {
        throw DamagedSourceError("Cannot read table '" + table.name + "' of '" + file.path() +
                                 "': its definition is damaged (" + e.what() + ").");
    }
}

std::unique_ptr<TableRows> Catalog::openRows(const SharedJetFile& file,
                                             const CatalogObject& table) {
    return std::make_unique<TableRows>(file, table.name, definitionOf(*file, table),
                                       table.properties);
}

std::vector<CatalogObject> Catalog::read(const SharedJetFile& file) {
    auto damaged = [&] {
        return DamagedSourceError("Cannot read '" + file->path() +
                                  "': its list of tables is damaged.");
    };
    // The catalog describes itself, so its own entry is built here rather than read from it.
    const CatalogObject self{"MSysObjects", 1, 0x80000000, CatalogDefinitionPage, {}, 0};
    std::vector<CatalogObject> objects;
    try {
        auto rows = openRows(file, self);
        const int id = indexOf(rows->fields(), "Id");
        const int name = indexOf(rows->fields(), "Name");
        const int type = indexOf(rows->fields(), "Type");
        const int flags = indexOf(rows->fields(), "Flags");
        const int properties = indexOf(rows->fields(), "LvProp");
        // LvProp is optional; the other four columns are required.
        if (id < 0 || name < 0 || type < 0 || flags < 0) throw damaged();
        for (; !rows->atEnd(); rows->moveNext()) {
            const Row& row = rows->row();
            // Rows without a text name or an integer type are skipped rather than treated as
            // damage.
            if (row[name].kind != Value::Kind::Text || row[type].kind != Value::Kind::Integer)
                continue;
            CatalogObject object;
            object.name = row[name].text;
            object.type = static_cast<int>(row[type].integer);
            object.flags = static_cast<uint32_t>(row[flags].integer);
            object.id = static_cast<uint32_t>(row[id].integer);
            // The low 24 bits of the id are the definition page: id 0x0A00002C gives page 0x2C.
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
    if (objects.empty() && file->pageCount() > 4) throw damaged();
    return objects;
}

} // namespace varrowmere
