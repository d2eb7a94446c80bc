#include "TypeMapping.h"

#include "ErrorTrap.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace varrowmere {

namespace {

int32_t checkedAdd(int32_t a, int32_t b) {
    int32_t sum;
    if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("Overflow");
    return sum;
}

int32_t checkedAbs(int32_t v) {
    if (v == std::numeric_limits<int32_t>::min()) throw std::overflow_error("Overflow");
    return v < 0 ? -v : v;
}

ColumnMapping fixed(ValueForm form, const std::string& type) {
    return {form, " " + type + " ", {}, type, 0};
}

ColumnMapping varchar(int32_t n) {
    const std::string type = "VARCHAR(" + std::to_string(n) + ")";
    return {ValueForm::Text, " " + type + " ", {}, type, n};
}

// Text forms that can be longer than the length the defined size gives.
int32_t minimumTextLength(const Field& field) {
    switch (field.type) {
    case FieldType::ReplicationId:
        return 38; // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    case FieldType::Decimal:
        return field.precision + 2; // sign and decimal point
    case FieldType::FixedBinary:
        return 2 * field.definedSize; // two hexadecimal digits per byte
    default:
        return 0;
    }
}

ColumnMapping memoColumn(bool firebird) {
    // Memo text can be far longer than any VARCHAR; it is carried whole.
    ColumnMapping memo = fixed(ValueForm::Memo, firebird ? "BLOB SUB_TYPE TEXT" : "LONGVARCHAR");
    memo.blob = firebird;
    return memo;
}

// A Decimal field in an exact number column, or as text with a note where the engine has no
// number column of its precision.
ColumnMapping decimalColumn(const Field& field, SqlDialect dialect) {
    const std::optional<std::string> type =
        exactNumericType(std::max(field.precision, 1), field.scale, dialect);
    if (type) return fixed(ValueForm::Number, *type);
    ColumnMapping text = varchar(minimumTextLength(field));
    text.note = "field " + field.name + " (Decimal of " + std::to_string(field.precision) +
                " digits) is text in the document: " +
                (dialect == SqlDialect::Firebird && field.precision > 18
                     ? "Firebird numbers have at most 18 digits."
                     : "no number column has its precision and scale.");
    return text;
}

// The column closest to the field's Access type, in the dialect's names; Form None for kinds
// that have no column of their own.
ColumnMapping accessTyped(const Field& field, SqlDialect dialect) {
    const bool firebird = dialect == SqlDialect::Firebird;
    switch (field.type) {
    case FieldType::Byte:
    case FieldType::Integer:
        return fixed(ValueForm::Number, "SMALLINT");
    case FieldType::LongInteger:
        return fixed(ValueForm::Number, "INTEGER");
    case FieldType::LargeNumber:
        return fixed(ValueForm::Number, "BIGINT");
    case FieldType::Currency:
        // A currency value is a 64-bit count of ten-thousandths: Firebird's NUMERIC(18,4) is
        // stored as one and keeps the whole range.
        return fixed(ValueForm::Number, firebird ? "NUMERIC(18,4)" : "DECIMAL(19,4)");
    case FieldType::Single:
        return fixed(ValueForm::Number, firebird ? "FLOAT" : "REAL");
    case FieldType::Double:
        return fixed(ValueForm::Number, firebird ? "DOUBLE PRECISION" : "DOUBLE");
    case FieldType::Decimal:
        return decimalColumn(field, dialect);
    case FieldType::DateTime:
    case FieldType::DateTimeExtended:
        return fixed(ValueForm::Timestamp, "TIMESTAMP");
    case FieldType::Boolean:
        return fixed(ValueForm::Boolean, "BOOLEAN");
    case FieldType::Memo:
        return memoColumn(firebird);
    case FieldType::Text:
    case FieldType::FixedText:
        return varchar(std::clamp(field.definedSize, 1, 255));
    case FieldType::ReplicationId:
        return varchar(minimumTextLength(field));
    default:
        return {};
    }
}

// The mapping earlier versions wrote: numbers other than Long Integer, Single and Double, and
// every text, as VARCHAR of the length varcharLength gives.
ColumnMapping textMapped(const Field& field, ErrorTrap* trap, bool firebird) {
    switch (field.type) {
    case FieldType::DateTimeExtended:
        // Date/Time Extended always keeps its time of day and fraction.
        return fixed(ValueForm::Timestamp, "TIMESTAMP");
    case FieldType::LongInteger:
        return fixed(ValueForm::Number, "BIGINT");
    case FieldType::Single:
    case FieldType::Double:
        return fixed(ValueForm::Number, firebird ? "DOUBLE PRECISION" : "DOUBLE");
    case FieldType::DateTime:
        // A DATE column would drop the time of day; keep it where the column has one.
        return fixed(field.hasTimeOfDay ? ValueForm::Timestamp : ValueForm::Date,
                     field.hasTimeOfDay ? "TIMESTAMP" : "DATE");
    case FieldType::Boolean:
        return fixed(ValueForm::Boolean, "BOOLEAN");
    case FieldType::Memo:
        return memoColumn(firebird);
    default:
        break;
    }
    if (!field.transferable()) return {};
    return varchar(std::max(varcharLength(field.definedSize, trap), minimumTextLength(field)));
}

} // namespace

int32_t varcharLength(int32_t d, ErrorTrap* trap) {
    int32_t n = 0;
    auto run = [trap](int line, auto&& body) {
        if (trap)
            trap->step(line, body);
        else
            try {
                body();
            } catch (const std::exception&) {
            }
    };
    run(242, [&] { n = 255; });
    run(244, [&] { n = d; });
    run(246, [&] { n = checkedAdd(n, checkedAbs(checkedAdd(25, -n))); });
    run(248, [&] {
        if (n <= 0 || n > 255) n = 255;
    });
    return n;
}

std::optional<std::string> exactNumericType(int precision, int scale, SqlDialect dialect) {
    if (precision < 1 || scale < 0 || scale > precision) return std::nullopt;
    if (dialect == SqlDialect::Firebird && precision > 18) return std::nullopt;
    return "NUMERIC(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
}

size_t firebirdRecordBytes(const ColumnMapping& column) {
    constexpr size_t alignment = 8;
    if (!column.transferable()) return 0;
    if (column.blob) return 8 + alignment;
    switch (column.form) {
    case ValueForm::Text:
        return 4 * static_cast<size_t>(column.length) + 2 + alignment;
    case ValueForm::Boolean:
        return 1 + alignment;
    case ValueForm::Date:
        return 4 + alignment;
    default:
        return 8 + alignment;
    }
}

namespace {

std::string ownTypeName(const Field& field) {
    switch (field.type) {
    case FieldType::Integer:
        return "Integer";
    case FieldType::LongInteger:
        return "Long Integer";
    case FieldType::Single:
        return "Single";
    case FieldType::Double:
        return "Double";
    case FieldType::Currency:
        return "Currency";
    case FieldType::DateTime:
        return "Date/Time";
    case FieldType::Boolean:
        return "Yes/No";
    case FieldType::Byte:
        return "Byte";
    case FieldType::LargeNumber:
        return "Large Number";
    case FieldType::ReplicationId:
        return "Replication ID";
    case FieldType::FixedBinary:
    case FieldType::Binary:
        return "Binary";
    case FieldType::FixedText:
    case FieldType::Text:
        return "Text (" + std::to_string(field.definedSize) + ")";
    case FieldType::Decimal:
        return "Decimal (" + std::to_string(field.precision) + "," + std::to_string(field.scale) +
               ")";
    case FieldType::DateTimeExtended:
        return "Date/Time Extended";
    case FieldType::Memo:
        return "Memo";
    case FieldType::OleObject:
        return "OLE Object";
    }
    return "Unknown";
}

} // namespace

std::string accessTypeLabel(const Field& field) {
    if (!field.readable()) return "Unreadable";
    if (field.complex == ComplexKind::Attachment) return "Attachment";
    if (field.complex == ComplexKind::MultiValue) return "Multi-value";
    std::string name = ownTypeName(field);
    if (!field.calculated) return name;
    // A calculated field names its result type; a text result without its size.
    if (field.type == FieldType::Text || field.type == FieldType::FixedText) name = "Text";
    return "Calculated: " + name;
}

ColumnMapping mapField(const Field& field, ErrorTrap* trap, const MappingOptions& options) {
    // Complex fields become tables of their own (see ComplexFields.h), never a column.
    if (!field.readable() || field.complex != ComplexKind::None) return {};
    const bool firebird = options.dialect == SqlDialect::Firebird;
    ColumnMapping column;
    if (options.carryBinary && field.isBinary()) {
        column = fixed(ValueForm::Binary, firebird ? "BLOB SUB_TYPE BINARY" : "LONGVARBINARY");
        column.unwrapOle = field.type == FieldType::OleObject;
    } else if (options.textMapping) {
        column = textMapped(field, trap, firebird);
    } else {
        column = accessTyped(field, options.dialect);
    }
    column.accessLabel = accessTypeLabel(field);
    return column;
}

} // namespace varrowmere
