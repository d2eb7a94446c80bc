#pragma once
// The property blob (LvProp) of a catalog entry: named blocks of values, one block per field
// and one without a name for the table itself. Jet 4 and ACE keep their names and texts in
// UTF-16 ("MR2" blobs); Jet 3 in the database's code page ("KKD" blobs).

#include <map>
#include <string>

namespace varrowmere {

// Properties by block name (the field's name; "" for the table) and property name. Booleans
// read "yes"/"no", texts as UTF-8, other kinds as their raw bytes. A blob that is not a
// property blob gives nothing; a damaged one gives what was read before the damage.
// `codePage` decodes the texts of Jet 3 blobs.
std::map<std::string, std::map<std::string, std::string>>
parseFieldProperties(const std::string& blob, int codePage = 1252);

} // namespace varrowmere
