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
};

struct Column {
    std::string name;
    ColumnType type = ColumnType::Long;
    int size = 0;            // Text: characters (0 = 255); Binary: bytes (0 = 255)
    int precision = 18;      // Decimal: 1..28
    int scale = 0;           // Decimal: 0..precision
    bool autoNumber = false; // Long only: a Null cell takes the next number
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
