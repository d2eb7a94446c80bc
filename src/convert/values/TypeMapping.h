#pragma once
// Which column a source field becomes in the Base table, and how its values are written.

#include "convert/values/SqlDialect.h"
#include "convert/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varrowmere {


// How a field's values are written into INSERT statements.
enum class ValueForm : uint8_t {
    None,      // not transferred
    Number,    // BIGINT, DOUBLE
    Boolean,   // -1 / 0 (Firebird: TRUE / FALSE)
    Date,      // {d '...'} (Firebird: DATE '...')
    Timestamp, // {ts '...'} (Firebird: TIMESTAMP '...')
    Text,      // quoted, cut to the column's length
    Memo,      // quoted, never cut
    Binary,    // hexadecimal in quotes: '0A1B' (Firebird: x'0A1B')
};

struct ColumnMapping {
    ValueForm form = ValueForm::None;
    std::string columnType;  // text appended after the quoted field name, blanks at both ends
    std::string accessLabel; // "Access Field Datatype"
    std::string baseLabel;   // "New Base Datatype"
    int32_t length = 0;      // VARCHAR length; the cut applied to Text values
    // The column holds its text as a BLOB (Firebird's memo, and Text columns moved out of a row
    // that would be too long); values are still cut to `length` when it is set.
    bool blob = false;
    bool unwrapOle = false; // Binary form: OLE Objects give the picture or file they wrap
    // Why the field is not mapped as asked, for the run's notes; empty when it is.
    std::string note{};

    bool transferable() const { return form != ValueForm::None; }
};

// The datatype view's Base label of a field that is not transferred.
inline constexpr std::string_view NotTransferredLabel = "not transferred";

// The field's type as Access names it in its table designer: "Long Integer", "Currency",
// "Text (60)", "Yes/No", "OLE Object"; a calculated field's as "Calculated: Text".
std::string accessTypeLabel(const Field& field);

// VARCHAR length from a field's defined size: 25 up to 25, 2·d − 25 above, 255 at most (also
// when the arithmetic would overflow).
int32_t varcharLength(int32_t definedSize);

// What the run's options change in the mapping of fields.
struct MappingOptions {
    // Binary, VarBinary and OLE Object fields become LONGVARBINARY (Firebird: BLOB SUB_TYPE
    // BINARY, PostgreSQL: BYTEA); otherwise they are not transferred.
    bool carryBinary = false;
    // Numbers and dates as text, as earlier versions wrote them: Long Integer BIGINT, Single
    // and Double DOUBLE, dates DATE or TIMESTAMP, Text(n) and every other number kind
    // VARCHAR(varcharLength(n)). Without it each field keeps a column close to its Access type:
    // Byte and Integer SMALLINT, Long Integer INTEGER, Large Number BIGINT, Currency
    // DECIMAL(19,4) (Firebird NUMERIC(18,4)), Decimal NUMERIC(p,s), Single REAL (FLOAT),
    // Double DOUBLE (DOUBLE PRECISION), Date/Time TIMESTAMP, Text(n) VARCHAR(n); PostgreSQL
    // names Currency NUMERIC(19,4), Double DOUBLE PRECISION and Memo TEXT.
    bool textMapping = false;
    // The engine the document's statements are written for.
    SqlDialect dialect = SqlDialect::Hsqldb;
};

// The mapping of one field. Not transferable for codes 204 and above and for fields the source
// cannot read; binary fields and number types as `options` say. Calculated fields map as their
// result type, their Access label marked.
ColumnMapping mapField(const Field& field, const MappingOptions& options = {});

// The exact decimal column type of a Decimal field with this precision and scale, or nothing
// when the engine cannot hold that many digits exactly (Firebird 3: at most 18); such a field
// is carried as text instead.
std::optional<std::string> exactNumericType(int precision, int scale, SqlDialect dialect);

// Bytes a column takes in a Firebird 3 record (UTF8 text: four bytes per character), with room
// for alignment, as counted against the engine's 64 kB row limit.
size_t firebirdRecordBytes(const ColumnMapping& column);

} // namespace varrowmere
