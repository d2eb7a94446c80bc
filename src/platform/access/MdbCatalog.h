#pragma once
// The catalog (MSysObjects) of an open file, read with this reader's own row decoding.
// libmdb's catalog reader also parses every object's property blob, and on damaged blobs
// that parser loops without end, allocating as it goes; nothing here needs the properties.

#include "MdbHandles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

struct CatalogObject {
    std::string name;
    int type = 0; // MSysObjects.Type: 1 table, 4 ODBC link, 5 query, 6 linked table, ...
    uint32_t flags = 0;
    unsigned long definitionPage = 0;
    std::string properties; // the raw LvProp blob (table and field properties); may be empty
    uint32_t id = 0;        // MSysObjects.Id, as other system tables refer to the object
};

class MdbCatalog {
  public:
    // Throws SourceError naming `path` when the catalog cannot be read.
    static std::vector<CatalogObject> read(const SharedMdbHandle& mdb, const std::string& path);

    // The table definition and columns read from `entry`; null when they are damaged in a
    // way libmdb's page walk would trip over (a missing usage map).
    static MdbTableDefPtr readDefinition(MdbCatalogEntry& entry);

    // How many whole pages the open file has.
    static uint64_t pageCount(MdbHandle* mdb);

    // False when a page the table's usage map names lies past the file's end (libmdb would
    // give up on it, or end the process).
    static bool usageMapFits(MdbHandle* mdb, const MdbTableDef& table);

    // True when the row that holds the map of the table's pages exists: the definition's
    // reference names a data page of the file, and a row that page has.
    static bool usageMapRowExists(MdbHandle* mdb, unsigned long definitionPage);

    // A libmdb catalog entry for reading the object's table definition.
    static std::unique_ptr<MdbCatalogEntry> entryFor(MdbHandle* mdb, const CatalogObject& object);
};

} // namespace varrowmere
