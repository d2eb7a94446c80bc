#pragma once
// Which column a source field becomes in the Base table, and how its values are written.

#include "Value.h"

#include <cstdint>
#include <string>

namespace varrowmere {

class ErrorTrap;

// How a field's values are written into INSERT statements.
enum class ValueForm : uint8_t {
    None,      // not transferred
    Number,    // BIGINT, DOUBLE
    Boolean,   // -1 / 0
    Date,      // {d '...'}
    Timestamp, // {ts '...'}
    Text,      // quoted, cut to the column's length
    Memo,      // quoted, never cut
};

struct ColumnMapping {
    ValueForm form = ValueForm::None;
    std::string columnType;  // text appended after the quoted field name, blanks at both ends
    std::string accessLabel; // "Access Field Datatype"
    std::string baseLabel;   // "New Base Datatype"
    int32_t length = 0;      // VARCHAR length; the cut applied to Text values

    bool transferable() const { return form != ValueForm::None; }
};

// VARCHAR length from a field's defined size: 25 up to 25, 2·d − 25 above, 255 at most.
// Runs as the numbered steps 242–250 under `trap` when one is given, so that an overflow is
// reported; the result is 255 then.
int32_t varcharLength(int32_t definedSize, ErrorTrap* trap = nullptr);

// The mapping of one field. Not transferable for codes 204 and above. With accessNumberTypes
// every number kind keeps a numeric column close to its Access type (Byte and Integer
// SMALLINT, Long Integer INTEGER, Large Number BIGINT, Currency DECIMAL(19,4), Decimal
// NUMERIC(p,s), Single REAL, Double DOUBLE).
ColumnMapping mapField(const Field& field, ErrorTrap* trap = nullptr,
                       bool accessNumberTypes = false);

} // namespace varrowmere
