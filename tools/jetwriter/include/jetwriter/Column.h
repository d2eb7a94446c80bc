// Table and column descriptions for AccessWriter.
#pragma once

#include <string>

namespace varrowmere::jet {

enum class Format { Jet4, Ace12 };

enum class ColumnType {
    Boolean,
    Byte,
    Integer, // 16 bits
    Long,    // Long Integer, 32 bits (may be an AutoNumber)
    Currency,
    Single,
    Double,
    DateTime,
    Text, // Text(size), size in characters, 1..255
    Memo,
    Ole,     // OLE Object
    Binary,  // Binary(size), size in bytes, 1..255
    Guid,    // Replication ID
    Decimal, // Decimal(precision, scale)
    DateTimeExtended, // Date/Time Extended (ACE 2019): 100-ns precision, years 1 to 9999
    Complex, // attachment or multi-value field: the row's key into its value table (integer)
};

struct Column {
    std::string name;
    ColumnType type = ColumnType::Long;
    int size = 0;            // Text: characters (0 = 255); Binary: bytes (0 = 255)
    int precision = 18;      // Decimal: 1..28
    int scale = 0;           // Decimal: 0..precision
    bool autoNumber = false; // Long only: a Null cell takes the next number
    // A calculated field whose result has `type` (Text, Memo, Long, Double, Currency, Decimal,
    // Boolean, DateTime): its stored value is the result wrapped as Access 2010 stores it. The
    // expression itself is not written; cells hold the results.
    bool calculated = false;
    // Tests of readers facing definitions they cannot use: a type code written into the
    // descriptor instead of the type's own (the values are stored as the type's values), and a
    // declared length written instead of the real one. 0 writes the real ones.
    int rawTypeCode = 0;
    int rawLength = 0;
    // Complex: the ComplexID that MSysComplexColumns lists the field under.
    int complexId = 0;
};

// The kinds of saved queries Access records in its catalog.
enum class QueryKind {
    Select = 0,
    Crosstab = 16,
    Delete = 32,
    Update = 48,
    Append = 64,
    MakeTable = 80,
    DataDefinition = 96,
    PassThrough = 112,
    Union = 128,
};

} // namespace varrowmere::jet
