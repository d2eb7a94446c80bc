#include "JetColumn.h"

#include <string>

namespace varrowmere {

namespace {
constexpr int32_t MemoDefinedSize = 536870910;
constexpr int32_t OleDefinedSize = 1073741823;
constexpr int MaxDecimalDigits = 28;

// Bytes of a fixed-size kind; 0 for variable-size kinds and Yes/No (held in the null mask).
unsigned fixedSizeOf(int jetType) {
    switch (jetType) {
    case JetType::Byte:
        return 1;
    case JetType::Integer:
        return 2;
    case JetType::LongInteger:
    case JetType::Single:
        return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime:
    case JetType::BigInt:
        return 8;
    case JetType::ReplicationId:
        return 16;
    case JetType::Decimal:
        return 17;
    case JetType::DateTimeExtended:
        return 42;
    default:
        return 0;
    }
}

const char* kindName(int jetType) {
    switch (jetType) {
    case JetType::Byte:
        return "Byte";
    case JetType::Integer:
        return "Integer";
    case JetType::LongInteger:
        return "Long Integer";
    case JetType::Single:
        return "Single";
    case JetType::Currency:
        return "Currency";
    case JetType::Double:
        return "Double";
    case JetType::DateTime:
        return "Date/Time";
    case JetType::BigInt:
        return "Large Number";
    case JetType::ReplicationId:
        return "Replication ID";
    case JetType::Decimal:
        return "Decimal";
    case JetType::DateTimeExtended:
        return "Date/Time Extended";
    default:
        return "field";
    }
}

std::string hexByte(int value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    return std::string("0x") + Hex[(value >> 4) & 15] + Hex[value & 15];
}

// Why the definition cannot be read; empty when it can.
std::string problemOf(const JetColumn& c) {
    switch (c.jetType) {
    case JetType::Complex:
        return "attachment and multi-value fields are not carried";
    case JetType::Boolean:
    case JetType::Text:
    case JetType::Memo:
    case JetType::Binary:
    case JetType::LongBinary:
    case JetType::OleObject:
        return {};
    case JetType::Decimal:
        if (c.field.precision < 1 || c.field.precision > 28 || c.field.scale < 0 ||
            c.field.scale > c.field.precision)
            return "its definition is damaged (a Decimal of precision " +
                   std::to_string(c.field.precision) + " and scale " +
                   std::to_string(c.field.scale) + ")";
        break;
    default:
        if (fixedSizeOf(c.jetType) == 0)
            return "its kind of field (type code " + hexByte(c.jetType) +
                   ") is unknown to this reader";
        break;
    }
    // A fixed-size kind in the fixed part of the row must have room for its value there.
    // Its declared length is not checked otherwise: Access declares other lengths for values
    // kept in the variable part (Decimals declared 9 bytes long, calculated fields 39), and
    // readers take the kind's own size.
    if (c.place.fixed && !c.calculated && c.place.size < fixedSizeOf(c.jetType))
        return std::string("its definition is damaged (a ") + kindName(c.jetType) + " declared " +
               std::to_string(c.place.size) + " bytes long)";
    return {};
}

// The field's type and defined size (and a Decimal's digits) from the column's kind.
void describeField(Field& f, const JetColumn& c, const ColumnDefinition& column, bool jet3) {
    switch (c.jetType) {
    case JetType::Boolean:
        f.type = FieldType::Boolean, f.definedSize = 2;
        break;
    case JetType::Byte:
        f.type = FieldType::Byte, f.definedSize = 1;
        break;
    case JetType::Integer:
        f.type = FieldType::Integer, f.definedSize = 2;
        break;
    case JetType::LongInteger:
        f.type = FieldType::LongInteger, f.definedSize = 4;
        break;
    case JetType::Currency:
        f.type = FieldType::Currency, f.definedSize = 8;
        break;
    case JetType::Single:
        f.type = FieldType::Single, f.definedSize = 4;
        break;
    case JetType::Double:
        f.type = FieldType::Double, f.definedSize = 8;
        break;
    case JetType::DateTime:
        f.type = FieldType::DateTime, f.definedSize = 8;
        break;
    case JetType::BigInt:
        f.type = FieldType::LargeNumber, f.definedSize = 8;
        break;
    case JetType::DateTimeExtended:
        f.type = FieldType::DateTimeExtended, f.definedSize = 42;
        break;
    case JetType::ReplicationId:
        f.type = FieldType::ReplicationId, f.definedSize = 16;
        break;
    case JetType::Decimal:
        f.type = FieldType::Decimal, f.definedSize = 16;
        // A calculated Decimal keeps a scale with each value: the row source finds the
        // column's digits in a pass over its values.
        f.precision = column.precision, f.scale = column.scale;
        if (c.calculated) f.precision = MaxDecimalDigits, f.scale = 0;
        break;
    case JetType::Text:
        // Jet 4 stores two bytes per character whether or not the text is compressed.
        f.type = c.place.fixed ? FieldType::FixedText : FieldType::Text;
        f.definedSize = jet3 ? int32_t(column.length) : int32_t(column.length / 2);
        break;
    case JetType::Memo:
        f.type = FieldType::Memo, f.definedSize = MemoDefinedSize;
        break;
    case JetType::Binary:
    case JetType::LongBinary:
        f.type = c.place.fixed ? FieldType::FixedBinary : FieldType::Binary;
        f.definedSize = int32_t(column.length);
        break;
    case JetType::OleObject:
        f.type = FieldType::OleObject, f.definedSize = OleDefinedSize;
        break;
    default: // complex columns and anything unknown: never read (see problemOf)
        f.type = FieldType::OleObject, f.definedSize = int32_t(column.length);
        break;
    }
}

} // namespace

JetColumn JetColumn::from(const ColumnDefinition& column, bool jet3, int resultType) {
    JetColumn c;
    c.jetType = column.type;
    c.field.name = column.name;
    c.place.columnNumber = column.number;
    c.place.fixed = column.fixed();
    c.place.fixedOffset = column.fixedOffset;
    c.place.variableIndex = column.variableIndex;
    c.place.size = column.length;

    c.calculated = column.calculated();
    c.complexId = column.complexId;
    if (c.calculated && resultType != 0) c.jetType = resultType;

    Field& f = c.field;
    f.calculated = c.calculated;
    describeField(f, c, column, jet3);
    f.problem = problemOf(c);
    c.place.ignored = !f.problem.empty();
    return c;
}

} // namespace varrowmere
