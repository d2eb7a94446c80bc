#pragma once
// The design of Access tables as the file keeps it: index definitions and column flags in the
// table definition, field properties (Required, DefaultValue) in the catalog's property blob,
// relationships as rows of MSysRelationships.

#include "FieldProperties.h"
#include "TableDefinition.h"
#include "convert/design/TableDesign.h"

#include <map>
#include <string>

namespace varrowmere {

// The keys, indexes and field rules of a table whose definition is read. `properties` is the
// table's raw property blob from the catalog. The indexes are read from the definition's own
// bytes. Throws TableDefinitionError when they cannot be read.
TableDesign readTableDesign(const JetFile& file, const TableDefinition& table,
                            const std::string& properties);

// A relationship's grbit as Access stores it.
Relationship relationshipFlags(Relationship r, int64_t grbit);

} // namespace varrowmere
