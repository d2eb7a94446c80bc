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

ColumnMapping fixed(ValueForm form, const char* type, const char* accessLabel,
                    const char* baseLabel) {
    return {form, std::string(" ") + type + " ", accessLabel, baseLabel, 0};
}

ColumnMapping varchar(int32_t n) {
    const std::string type = "VARCHAR(" + std::to_string(n) + ")";
    return {ValueForm::Text, " " + type + " ", type, type, n};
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

// Numeric columns close to the Access number types in the dialect's names; Form None for other
// kinds, and for a Decimal of more digits than the engine keeps (it stays text; `note` says so).
ColumnMapping accessNumber(const Field& field, SqlDialect dialect, std::string& note) {
    const bool firebird = dialect == SqlDialect::Firebird;
    switch (field.type) {
    case FieldType::Byte:
        return fixed(ValueForm::Number, "SMALLINT", "BYTE", "SMALLINT");
    case FieldType::Integer:
        return fixed(ValueForm::Number, "SMALLINT", "INTEGER", "SMALLINT");
    case FieldType::LongInteger:
        return fixed(ValueForm::Number, "INTEGER", "LONG", "INTEGER");
    case FieldType::LargeNumber:
        return fixed(ValueForm::Number, "BIGINT", "BIGINT", "BIGINT");
    case FieldType::Currency: {
        // A currency value is a 64-bit count of ten-thousandths: Firebird's NUMERIC(18,4) is
        // stored as one and keeps the whole range.
        const char* type = firebird ? "NUMERIC(18,4)" : "DECIMAL(19,4)";
        return fixed(ValueForm::Number, type, "CURRENCY", type);
    }
    case FieldType::Single: {
        const char* type = firebird ? "FLOAT" : "REAL";
        return fixed(ValueForm::Number, type, "SINGLE", type);
    }
    case FieldType::Double: {
        const char* type = standardForms(dialect) ? "DOUBLE PRECISION" : "DOUBLE";
        return fixed(ValueForm::Number, type, "DOUBLE", type);
    }
    case FieldType::Decimal: {
        const std::optional<std::string> type =
            exactNumericType(std::max(field.precision, 1), field.scale, dialect);
        if (!type) {
            note = "field " + field.name + " (Decimal of " + std::to_string(field.precision) +
                   " digits) is text in the document: " +
                   (firebird && field.precision > 18
                        ? "Firebird numbers have at most 18 digits."
                        : "no number column has its precision and scale.");
            return {};
        }
        return {ValueForm::Number, " " + *type + " ", "DECIMAL", *type, 0};
    }
    default:
        return {};
    }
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

std::string accessKindLabel(const Field& field) {
    if (!field.readable()) return "UNREADABLE";
    if (field.complex == ComplexKind::Attachment) return "ATTACHMENT";
    if (field.complex == ComplexKind::MultiValue) return "MULTI-VALUE";
    switch (field.type) {
    case FieldType::FixedBinary:
        return "BINARY";
    case FieldType::Binary:
        return "VARBINARY";
    case FieldType::OleObject:
        return "LONGBINARY";
    default:
        return "UNKNOWN";
    }
}

namespace {

ColumnMapping mapReadable(const Field& field, ErrorTrap* trap, const MappingOptions& options) {
    const bool firebird = options.dialect == SqlDialect::Firebird;
    const bool postgres = options.dialect == SqlDialect::Postgres;
    std::string numberNote;
    if (options.accessNumberTypes) {
        ColumnMapping number = accessNumber(field, options.dialect, numberNote);
        if (number.transferable()) return number;
    }
    if (options.carryBinary && field.isBinary()) {
        const char* type = firebird ? "BLOB SUB_TYPE BINARY" : postgres ? "BYTEA" : "LONGVARBINARY";
        ColumnMapping column = fixed(ValueForm::Binary, type, accessKindLabel(field).c_str(), type);
        column.unwrapOle = field.type == FieldType::OleObject;
        return column;
    }
    switch (field.type) {
    case FieldType::DateTimeExtended:
        // Date/Time Extended always keeps its time of day and fraction.
        return fixed(ValueForm::Timestamp, "TIMESTAMP", "DATETIME EXTENDED", "TIMESTAMP");
    case FieldType::LongInteger:
        return fixed(ValueForm::Number, "BIGINT", "INTEGER", "BIGINT");
    case FieldType::Single:
    case FieldType::Double: {
        const char* type = standardForms(options.dialect) ? "DOUBLE PRECISION" : "DOUBLE";
        return fixed(ValueForm::Number, type, "FLOAT", type);
    }
    case FieldType::DateTime:
        // A DATE column would drop the time of day; keep it where the column has one.
        return field.hasTimeOfDay
                   ? fixed(ValueForm::Timestamp, "TIMESTAMP", "DATETIME", "TIMESTAMP")
                   : fixed(ValueForm::Date, "DATE", "DATETIME", "DATE");
    case FieldType::Boolean:
        return fixed(ValueForm::Boolean, "BOOLEAN", "BOOLEAN", "BOOLEAN");
    case FieldType::Memo: {
        // Memo text can be far longer than any VARCHAR; it is carried whole.
        const char* type = firebird ? "BLOB SUB_TYPE TEXT" : postgres ? "TEXT" : "LONGVARCHAR";
        ColumnMapping memo = fixed(ValueForm::Memo, type, "MEMO", type);
        memo.blob = firebird;
        return memo;
    }
    default:
        break;
    }
    if (!field.transferable()) return {};
    ColumnMapping text =
        varchar(std::max(varcharLength(field.definedSize, trap), minimumTextLength(field)));
    text.note = std::move(numberNote);
    return text;
}

} // namespace

ColumnMapping mapField(const Field& field, ErrorTrap* trap, const MappingOptions& options) {
    // Complex fields become tables of their own (see ComplexFields.h), never a column.
    if (!field.readable() || field.complex != ComplexKind::None) return {};
    ColumnMapping column = mapReadable(field, trap, options);
    if (column.transferable() && field.calculated) column.accessLabel += " (calculated)";
    return column;
}

} // namespace varrowmere
