#pragma once
// What a source database delivers: fields with their ADO type codes, and typed row values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

// ADO DataTypeEnum codes as the Jet and ACE providers report them.
namespace AdoType {
inline constexpr int16_t SmallInt = 2; // Integer
inline constexpr int16_t Integer = 3;  // Long Integer
inline constexpr int16_t Single = 4;
inline constexpr int16_t Double = 5;
inline constexpr int16_t Currency = 6;
inline constexpr int16_t Date = 7;
inline constexpr int16_t Boolean = 11;
inline constexpr int16_t UnsignedTinyInt = 17; // Byte
inline constexpr int16_t BigInt = 20;          // Large Number
inline constexpr int16_t Guid = 72;            // Replication ID
inline constexpr int16_t Binary = 128;         // fixed-length binary
inline constexpr int16_t WChar = 130;
inline constexpr int16_t Numeric = 131;      // Decimal
inline constexpr int16_t DBTimeStamp = 135;  // Date/Time Extended
inline constexpr int16_t VarWChar = 202;     // Text
inline constexpr int16_t LongVarWChar = 203; // Memo, Hyperlink
inline constexpr int16_t VarBinary = 204;
inline constexpr int16_t LongVarBinary = 205; // OLE Object
// The first code that is never transferred (binary and picture kinds, complex columns).
inline constexpr int16_t FirstNotTransferable = 204;
} // namespace AdoType

// Fields whose values live in a table of their own, one row per value (Access 2007 and later).
enum class ComplexKind : uint8_t {
    None,
    Attachment, // files: name, type, bytes
    MultiValue, // several values of one type
};

struct Field {
    std::string name; // UTF-8
    int16_t type = 0; // ADO DataTypeEnum code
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
    std::string problem;
    // Attachment and multi-value fields: the row's value is the key (an Integer) under which
    // the field's values are kept; SourceDatabase::openComplexValues reads them.
    ComplexKind complex = ComplexKind::None;

    bool readable() const { return problem.empty(); }
    bool transferable() const {
        return readable() && complex == ComplexKind::None &&
               type < AdoType::FirstNotTransferable;
    }
    // Binary, OLE Object and picture kinds, carried only when asked for.
    bool isBinary() const {
        return readable() && complex == ComplexKind::None && (type == AdoType::Binary || type == AdoType::VarBinary ||
                              type == AdoType::LongVarBinary);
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
