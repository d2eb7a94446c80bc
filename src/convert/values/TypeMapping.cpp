#include "convert/values/TypeMapping.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace varrowmere {

namespace {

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

// The name of a column type in the dialect's engine.
const char* typeName(SqlDialect dialect, const char* hsqldb, const char* firebird,
                     const char* postgres) {
    switch (dialect) {
    case SqlDialect::Firebird: return firebird;
    case SqlDialect::Postgres: return postgres;
    default: return hsqldb;
    }
}

ColumnMapping memoColumn(SqlDialect dialect) {
    // Memo text can be far longer than any VARCHAR; it is carried whole.
    ColumnMapping memo =
        fixed(ValueForm::Memo, typeName(dialect, "LONGVARCHAR", "BLOB SUB_TYPE TEXT", "TEXT"));
    memo.blob = dialect == SqlDialect::Firebird;
    return memo;
}

// The dialect's name of an eight-byte floating point column.
const char* doubleType(SqlDialect dialect) {
    return typeName(dialect, "DOUBLE", "DOUBLE PRECISION", "DOUBLE PRECISION");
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
        return fixed(ValueForm::Number,
                     typeName(dialect, "DECIMAL(19,4)", "NUMERIC(18,4)", "NUMERIC(19,4)"));
    case FieldType::Single:
        return fixed(ValueForm::Number, typeName(dialect, "REAL", "FLOAT", "REAL"));
    case FieldType::Double:
        return fixed(ValueForm::Number, doubleType(dialect));
    case FieldType::Decimal:
        return decimalColumn(field, dialect);
    case FieldType::DateTime:
    case FieldType::DateTimeExtended:
        return fixed(ValueForm::Timestamp, "TIMESTAMP");
    case FieldType::Boolean:
        return fixed(ValueForm::Boolean, "BOOLEAN");
    case FieldType::Memo:
        return memoColumn(dialect);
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
ColumnMapping textMapped(const Field& field, SqlDialect dialect) {
    switch (field.type) {
    case FieldType::DateTimeExtended:
        // Date/Time Extended always keeps its time of day and fraction.
        return fixed(ValueForm::Timestamp, "TIMESTAMP");
    case FieldType::LongInteger:
        return fixed(ValueForm::Number, "BIGINT");
    case FieldType::Single:
    case FieldType::Double:
        return fixed(ValueForm::Number, doubleType(dialect));
    case FieldType::DateTime:
        // A DATE column would drop the time of day; keep it where the column has one.
        return fixed(field.hasTimeOfDay ? ValueForm::Timestamp : ValueForm::Date,
                     field.hasTimeOfDay ? "TIMESTAMP" : "DATE");
    case FieldType::Boolean:
        return fixed(ValueForm::Boolean, "BOOLEAN");
    case FieldType::Memo:
        return memoColumn(dialect);
    default:
        break;
    }
    if (!field.transferable()) return {};
    return varchar(std::max(varcharLength(field.definedSize), minimumTextLength(field)));
}

} // namespace

int32_t varcharLength(int32_t d) {
    const int64_t size = d;
    const int64_t n = size + (size < 25 ? 25 - size : size - 25);
    return n <= 0 || n > 255 ? 255 : static_cast<int32_t>(n);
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

ColumnMapping mapField(const Field& field, const MappingOptions& options) {
    // Complex fields become tables of their own (see ComplexFields.h), never a column.
    if (!field.readable() || field.complex != ComplexKind::None) return {};
    const SqlDialect dialect = options.dialect;
    ColumnMapping column;
    if (options.carryBinary && field.isBinary()) {
        column = fixed(ValueForm::Binary,
                       typeName(dialect, "LONGVARBINARY", "BLOB SUB_TYPE BINARY", "BYTEA"));
        column.unwrapOle = field.type == FieldType::OleObject;
    } else if (options.textMapping) {
        column = textMapped(field, dialect);
    } else {
        column = accessTyped(field, dialect);
    }
    column.accessLabel = accessTypeLabel(field);
    return column;
}

} // namespace varrowmere
