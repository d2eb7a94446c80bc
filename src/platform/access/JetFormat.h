#pragma once
// Where things lie in the pages of the two layouts of Access files: Jet 3 (Access 97, 2 KB
// pages) and Jet 4 (Access 2000 to 2003, and every ACE version of .accdb, 4 KB pages).

#include <cstddef>

namespace varrowmere {

struct JetFormat {
    bool jet3 = false;
    size_t pageSize = 4096;
    size_t rowCountAt = 0x0C; // data pages: the row count, then one offset per row

    // Table definition header.
    size_t rowsAt = 16;
    size_t variableColumnsAt = 43;
    size_t columnsAt = 45;
    size_t logicalIndexesAt = 47;
    size_t realIndexesAt = 51;
    size_t usageMapAt = 55;
    size_t columnsStart = 63;   // the real-index entries, then the column descriptors
    size_t realIndexEntry = 12; // bytes of one real-index entry before the columns

    // Column descriptor.
    size_t columnEntry = 25;
    size_t columnNumberAt = 5;
    size_t variableIndexAt = 7;
    size_t precisionAt = 11;
    size_t scaleAt = 12;
    size_t flagsAt = 15;
    size_t fixedOffsetAt = 21;
    size_t lengthAt = 23;

    static const JetFormat& jet4() {
        static const JetFormat format;
        return format;
    }
    static const JetFormat& jet3Layout() {
        static const JetFormat format{true, 2048, 0x08, 12, 23, 25, 27, 31, 35, 43,
                                      8,    18,   1,    3,  9,  10, 13, 14, 16};
        return format;
    }
};

// Page kinds (the page's first byte).
inline constexpr unsigned char DataPageKind = 0x01;
inline constexpr unsigned char TableDefinitionPageKind = 0x02;

} // namespace varrowmere
