#pragma once
// The catalog (MSysObjects) of an open file: every object with its kind, flags, definition
// page and property blob.

#include "JetFile.h"
#include "TableDefinition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

struct CatalogObject {
    std::string name;
    int type = 0; // MSysObjects.Type: 1 table, 4 ODBC link, 5 query, 6 linked table, ...
    uint32_t flags = 0;
    uint32_t definitionPage = 0;
    std::string properties; // the raw LvProp blob (table and field properties); may be empty
    uint32_t id = 0;        // MSysObjects.Id, as other system tables refer to the object
};

class TableRows;

class Catalog {
  public:
    // Throws DamagedSourceError naming the file when the catalog cannot be read.
    static std::vector<CatalogObject> read(const SharedJetFile& file);

    // The definition of a table of the catalog. Throws DamagedSourceError naming the table and
    // the file when it cannot be read.
    static TableDefinition definitionOf(const JetFile& file, const CatalogObject& table);
    // The rows of a table of the catalog. Throws SourceError.
    static std::unique_ptr<TableRows> openRows(const SharedJetFile& file,
                                               const CatalogObject& table);
};

// ASCII letters compared without regard to case, as Jet compares names.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace varrowmere
