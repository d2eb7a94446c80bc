#pragma once
// What a source database delivers: fields with their kinds, and typed row values.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

// A value that the document's column cannot take as it is (a text where a number belongs, a
// date the engine's calendar does not have). It costs that value alone.
class ValueError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The kind of an Access field. The values are the type codes the Access database engine reports
// for each kind (ADO's DataTypeEnum); the datatype view and the type mapping switch on them, and
// their order puts every kind that is never transferred after the text kinds.
enum class FieldType : int16_t {
    Integer = 2,     // 16-bit
    LongInteger = 3, // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,
    DateTime = 7,
    Boolean = 11,
    Byte = 17,
    LargeNumber = 20,   // 64-bit
    ReplicationId = 72, // GUID
    FixedBinary = 128,
    FixedText = 130,
    Decimal = 131,
    DateTimeExtended = 135, // Date/Time Extended (Access 2019)
    Text = 202,
    Memo = 203,      // also Hyperlink
    Binary = 204,    // variable-length binary
    OleObject = 205, // also complex and unknown kinds
};

// The first kind that is never transferred (binary and picture kinds, complex columns).
inline constexpr FieldType FirstNotTransferable = FieldType::Binary;

// The type code as a number, for reports and tests.
constexpr int typeCode(FieldType type) {
    return static_cast<int>(type);
}

// Fields whose values live in a table of their own, one row per value (Access 2007 and later).
enum class ComplexKind : uint8_t {
    None,
    Attachment, // files: name, type, bytes
    MultiValue, // several values of one type
};

struct Field {
    std::string name; // UTF-8
    FieldType type = FieldType::Text;
    int32_t definedSize = 0;
    int precision = 0; // Decimal only
    int scale = 0;     // Decimal only
    // Date fields: true when some value of the column has a time of day.
    // The source finds this in a pass over the column before any statement is built.
    bool hasTimeOfDay = false;
    // A calculated field (Access 2010 and later): its values are the stored results, of `type`.
    bool calculated = false;
    // Why the reader cannot deliver this field's values (an unknown kind of field, a damaged
    // definition); empty for fields it reads. Such a field's values are always Null.
    std::string problem = {};
    // Attachment and multi-value fields: the row's value is the key (an Integer) under which
    // the field's values are kept; SourceDatabase::openComplexValues reads them.
    ComplexKind complex = ComplexKind::None;

    bool readable() const { return problem.empty(); }
    bool transferable() const {
        return readable() && complex == ComplexKind::None && type < FirstNotTransferable;
    }
    // Binary, OLE Object and picture kinds, carried only when asked for.
    bool isBinary() const {
        return readable() && complex == ComplexKind::None &&
               (type == FieldType::FixedBinary || type == FieldType::Binary ||
                type == FieldType::OleObject);
    }
};

struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int tick = 0; // 100-ns units beyond the millisecond (0..9999); Date/Time Extended only

    bool hasTimeOfDay() const { return hour || minute || second || millisecond || tick; }
    bool operator==(const DateTime&) const = default;
};

// One value of a row. Only the member that belongs to `kind` is meaningful.
// Kept as a plain struct rather than a variant so that a row buffer can be refilled for every
// record without giving back the capacity of its strings.
struct Value {
    enum class Kind : uint8_t {
        Null,
        Integer,  // Byte, Integer, Long Integer, Large Number
        Single,   // float in `real`, exact float value
        Double,   // double in `real`
        DateTime, // `date`
        Boolean,  // `integer` is 0 or 1
        Currency, // `integer` holds the value times 10 000
        Decimal,  // `text` holds the exact decimal text, "-123.4500"
        Guid,     // `text` holds "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
        Text,     // `text` holds UTF-8
        Binary,   // `text` holds the raw bytes
    };

    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0;
    DateTime date;
    std::string text;

    bool isNull() const { return kind == Kind::Null; }

    void setNull() { kind = Kind::Null; }
    void setInteger(int64_t v) { kind = Kind::Integer, integer = v; }
    void setBoolean(bool v) { kind = Kind::Boolean, integer = v ? 1 : 0; }
    void setSingle(float v) { kind = Kind::Single, real = v; }
    void setDouble(double v) { kind = Kind::Double, real = v; }
    void setCurrency(int64_t tenThousandths) { kind = Kind::Currency, integer = tenThousandths; }
    void setDateTime(const DateTime& v) { kind = Kind::DateTime, date = v; }
    void setText(std::string_view v) { kind = Kind::Text, text.assign(v); }
    void setDecimal(std::string_view v) { kind = Kind::Decimal, text.assign(v); }
    void setGuid(std::string_view v) { kind = Kind::Guid, text.assign(v); }
    void setBinary(std::string_view v) { kind = Kind::Binary, text.assign(v); }
};

using Row = std::vector<Value>;

} // namespace varrowmere
