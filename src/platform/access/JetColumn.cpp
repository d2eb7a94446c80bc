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
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case JetBigInt:
        return 8;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    case JetDateTimeExtended:
        return 42;
    default:
        return 0;
    }
}

const char* kindName(int jetType) {
    switch (jetType) {
    case MDB_BYTE:
        return "Byte";
    case MDB_INT:
        return "Integer";
    case MDB_LONGINT:
        return "Long Integer";
    case MDB_FLOAT:
        return "Single";
    case MDB_MONEY:
        return "Currency";
    case MDB_DOUBLE:
        return "Double";
    case MDB_DATETIME:
        return "Date/Time";
    case JetBigInt:
        return "Large Number";
    case MDB_REPID:
        return "Replication ID";
    case MDB_NUMERIC:
        return "Decimal";
    case JetDateTimeExtended:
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
    case MDB_COMPLEX:
        return "attachment and multi-value fields are not carried";
    case MDB_BOOL:
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_BINARY:
    case MDB_OLE:
        return {};
    case MDB_NUMERIC:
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
        return std::string("its definition is damaged (a ") + kindName(c.jetType) +
               " declared " + std::to_string(c.place.size) + " bytes long)";
    return {};
}

// The field's type and defined size (and a Decimal's digits) from the column's kind.
void describeField(Field& f, const JetColumn& c, const MdbColumn& column, bool jet3) {
    switch (c.jetType) {
    case MDB_BOOL:
        f.type = FieldType::Boolean, f.definedSize = 2;
        break;
    case MDB_BYTE:
        f.type = FieldType::Byte, f.definedSize = 1;
        break;
    case MDB_INT:
        f.type = FieldType::Integer, f.definedSize = 2;
        break;
    case MDB_LONGINT:
        f.type = FieldType::LongInteger, f.definedSize = 4;
        break;
    case MDB_MONEY:
        f.type = FieldType::Currency, f.definedSize = 8;
        break;
    case MDB_FLOAT:
        f.type = FieldType::Single, f.definedSize = 4;
        break;
    case MDB_DOUBLE:
        f.type = FieldType::Double, f.definedSize = 8;
        break;
    case MDB_DATETIME:
        f.type = FieldType::DateTime, f.definedSize = 8;
        break;
    case JetBigInt:
        f.type = FieldType::LargeNumber, f.definedSize = 8;
        break;
    case JetDateTimeExtended:
        f.type = FieldType::DateTimeExtended, f.definedSize = 42;
        break;
    case MDB_REPID:
        f.type = FieldType::ReplicationId, f.definedSize = 16;
        break;
    case MDB_NUMERIC:
        f.type = FieldType::Decimal, f.definedSize = 16;
        // The column descriptor holds the precision first, then the scale; libmdb reads
        // them into its fields the other way round. A calculated Decimal keeps a scale with
        // each value: the row source finds the column's digits in a pass over its values.
        f.precision = column.col_scale, f.scale = column.col_prec;
        if (c.calculated) f.precision = MaxDecimalDigits, f.scale = 0;
        break;
    case MDB_TEXT:
        // Jet 4 stores two bytes per character whether or not the text is compressed.
        f.type = c.place.fixed ? FieldType::FixedText : FieldType::Text;
        f.definedSize = jet3 ? column.col_size : column.col_size / 2;
        break;
    case MDB_MEMO:
        f.type = FieldType::Memo, f.definedSize = MemoDefinedSize;
        break;
    case MDB_BINARY:
        f.type = c.place.fixed ? FieldType::FixedBinary : FieldType::Binary;
        f.definedSize = column.col_size;
        break;
    case MDB_OLE:
        f.type = FieldType::OleObject, f.definedSize = OleDefinedSize;
        break;
    default: // complex columns and anything unknown: never read (see problemOf)
        f.type = FieldType::OleObject, f.definedSize = column.col_size;
        break;
    }
}

} // namespace

JetColumn JetColumn::from(const MdbColumn& column, bool jet3, const ColumnDescriptor* descriptor,
                          int resultType) {
    JetColumn c;
    c.jetType = column.col_type;
    c.field.name = column.name;
    c.place.columnNumber = static_cast<unsigned>(column.col_num);
    c.place.fixed = column.is_fixed != 0;
    c.place.fixedOffset = static_cast<unsigned>(column.fixed_offset);
    c.place.variableIndex = column.var_col_num;
    c.place.size = column.col_size > 0 ? static_cast<unsigned>(column.col_size) : 0;

    c.calculated = descriptor && isCalculated(*descriptor);
    if (descriptor) c.complexId = descriptor->complexId;
    if (c.calculated && resultType != 0) c.jetType = resultType;

    Field& f = c.field;
    f.calculated = c.calculated;
    describeField(f, c, column, jet3);
    f.problem = problemOf(c);
    c.place.ignored = !f.problem.empty();
    return c;
}

} // namespace varrowmere
