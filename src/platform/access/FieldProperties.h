#pragma once
// The property blob (LvProp) of a catalog entry: named blocks of values, one block per field
// and one without a name for the table itself.

#include <map>
#include <string>

namespace varrowmere {

// Properties by block name (the field's name; "" for the table) and property name. Booleans
// read "yes"/"no", texts as UTF-8, other kinds as their raw bytes. A blob that is not a
// property blob gives nothing; a damaged one gives what was read before the damage.
std::map<std::string, std::map<std::string, std::string>>
parseFieldProperties(const std::string& blob);

} // namespace varrowmere
