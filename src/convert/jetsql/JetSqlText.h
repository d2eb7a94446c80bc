#pragma once
// A saved query's Jet SQL, rebuilt from its parts the way Access readers print it:
// PARAMETERS, SELECT [DISTINCT|DISTINCTROW|TOP n [PERCENT]] columns [INTO], FROM with nested
// joins, WHERE, GROUP BY, HAVING, ORDER BY, TRANSFORM/PIVOT, unions and action statements.

#include "convert/jetsql/SavedQuery.h"

#include <string>

namespace varrowmere {

// Throws QueryFormatError when the parts cannot make a statement.
std::string jetSql(const SavedQuery& query);

// A name as Jet writes it: in brackets when it holds anything but letters, digits and "_".
// An identifier is written part by part between its dots.
std::string jetName(const std::string& name, bool identifier);

} // namespace varrowmere
