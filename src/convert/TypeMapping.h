#pragma once
// Which column a source field becomes in the Base table, and how its values are written.

#include "Value.h"

#include <cstdint>
#include <string>
#include <string_view>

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
    Binary,    // hexadecimal in quotes: '0A1B'
};

struct ColumnMapping {
    ValueForm form = ValueForm::None;
    std::string columnType;  // text appended after the quoted field name, blanks at both ends
    std::string accessLabel; // "Access Field Datatype"
    std::string baseLabel;   // "New Base Datatype"
    int32_t length = 0;      // VARCHAR length; the cut applied to Text values
    bool unwrapOle = false;  // Binary form: OLE Objects give the picture or file they wrap

    bool transferable() const { return form != ValueForm::None; }
};

// The datatype view's Base label of a field that is not transferred.
inline constexpr std::string_view NotTransferredLabel = "not transferred";

// The Access label of a field that is not transferred (its kind as Access names it).
std::string accessKindLabel(const Field& field);

// VARCHAR length from a field's defined size: 25 up to 25, 2·d − 25 above, 255 at most.
// Runs as the numbered steps 242–250 under `trap` when one is given, so that an overflow is
// reported; the result is 255 then.
int32_t varcharLength(int32_t definedSize, ErrorTrap* trap = nullptr);

// What the run's options change in the mapping of fields.
struct MappingOptions {
    // Binary, VarBinary and OLE Object fields become LONGVARBINARY (otherwise not transferred).
    bool carryBinary = false;
    // Every number kind keeps a numeric column close to its Access type (Byte and Integer
    // SMALLINT, Long Integer INTEGER, Large Number BIGINT, Currency DECIMAL(19,4), Decimal
    // NUMERIC(p,s), Single REAL, Double DOUBLE).
    bool accessNumberTypes = false;
};

// The mapping of one field. Not transferable for codes 204 and above and for fields the source
// cannot read; binary fields and number types as `options` say. Calculated fields map as their
// result type, their Access label marked.
ColumnMapping mapField(const Field& field, ErrorTrap* trap = nullptr,
                       const MappingOptions& options = {});

} // namespace varrowmere
