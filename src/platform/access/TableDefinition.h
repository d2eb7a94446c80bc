#pragma once
// A table definition read from its pages: the row count, the map of the table's pages, and its
// columns in column-number order with everything the rows, the design and the indexes need.

#include "JetFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere {

// Jet's type codes.
struct JetType {
    static constexpr int Boolean = 0x01;
    static constexpr int Byte = 0x02;
    static constexpr int Integer = 0x03;
    static constexpr int LongInteger = 0x04;
    static constexpr int Currency = 0x05;
    static constexpr int Single = 0x06;
    static constexpr int Double = 0x07;
    static constexpr int DateTime = 0x08;
    static constexpr int Binary = 0x09;
    static constexpr int Text = 0x0A;
    static constexpr int OleObject = 0x0B;
    static constexpr int Memo = 0x0C;
    static constexpr int ReplicationId = 0x0F;
    static constexpr int Decimal = 0x10;
    // Binary data of up to 3992 bytes in a row; only MSysAccessObjects has such a column.
    static constexpr int LongBinary = 0x11;
    static constexpr int Complex = 0x12;
    static constexpr int BigInt = 0x13;           // Large Number (ACE 16)
    static constexpr int DateTimeExtended = 0x14; // Date/Time Extended (ACE 2019): 42 ASCII bytes
};

struct ColumnDefinition {
    static constexpr unsigned FixedLength = 0x01;
    static constexpr unsigned AutoIncrement = 0x04;
    static constexpr unsigned AutoGuid = 0x40;

    int type = 0;
    unsigned number = 0;        // its bit in the rows' null mask
    unsigned variableIndex = 0; // variable-length columns: its place among them
    unsigned fixedOffset = 0;   // fixed-length columns: its offset in the fixed area
    unsigned length = 0;        // declared length in bytes (0 for Yes/No)
    unsigned flags = 0;
    unsigned extendedFlags = 0; // Jet 4 and ACE: 0xC0 marks a calculated field
    int precision = 0;          // Decimal
    int scale = 0;              // Decimal
    uint32_t complexId = 0;     // complex columns: their ComplexID in MSysComplexColumns
    std::string name;           // UTF-8

    bool fixed() const { return (flags & FixedLength) != 0; }
    bool calculated() const { return (extendedFlags & 0xC0) != 0; }
};

struct TableDefinition {
    uint32_t page = 0;
    int64_t rowCount = 0;  // as recorded; Access does not always keep it up to date
    uint32_t usageMap = 0; // the row (page << 8 | row) holding the map of the table's pages
    std::vector<ColumnDefinition> columns; // by column number
    std::vector<uint8_t> bytes;            // the definition's bytes (TableDefinitionBytes.h)
};

// Reads the definition at `page`. Throws TableDefinitionError when it cannot be read whole.
TableDefinition readTableDefinition(const JetFile& file, uint32_t page);

} // namespace varrowmere
