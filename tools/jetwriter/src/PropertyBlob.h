#pragma once
// The property blob (LvProp) Access keeps in a table's catalog row: the names of every
// property used, then the table's own block (no name) and one block per field with a property.

#include "jetwriter/Design.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere::jet {

// The blob of a table's and its columns' properties (Required, DefaultValue and the others of
// the rules); empty when no rule says anything. Throws JetWriterError for a rule naming no
// column of the table.
std::vector<std::uint8_t> propertyBlob(const std::string& tableName, const TableRules& rules,
                                       const std::vector<std::string>& columnNames);

} // namespace varrowmere::jet
