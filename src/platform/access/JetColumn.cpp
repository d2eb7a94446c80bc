#include "JetColumn.h"

namespace varrowmere {

namespace {
constexpr int32_t MemoDefinedSize = 536870910;
constexpr int32_t OleDefinedSize = 1073741823;
} // namespace

JetColumn JetColumn::from(const MdbColumn& column, bool jet3) {
    JetColumn c;
    c.jetType = column.col_type;
    c.field.name = column.name;
    c.place.columnNumber = static_cast<unsigned>(column.col_num);
    c.place.fixed = column.is_fixed != 0;
    c.place.fixedOffset = static_cast<unsigned>(column.fixed_offset);
    c.place.variableIndex = column.var_col_num;
    c.place.size = column.col_size > 0 ? static_cast<unsigned>(column.col_size) : 0;

    Field& f = c.field;
    switch (column.col_type) {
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
    case MDB_REPID:
        f.type = FieldType::ReplicationId, f.definedSize = 16;
        break;
    case MDB_NUMERIC:
        f.type = FieldType::Decimal, f.definedSize = 16;
        // The column descriptor holds the precision first, then the scale; libmdb reads
        // them into its fields the other way round.
        f.precision = column.col_scale, f.scale = column.col_prec;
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
    default: // complex columns and anything unknown: not transferable
        f.type = FieldType::OleObject, f.definedSize = column.col_size;
        break;
    }
    return c;
}

} // namespace varrowmere
