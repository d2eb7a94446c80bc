#pragma once
// The column descriptors of a table definition as stored, for what libmdb does not keep: the
// extended flags byte (calculated fields) and the declared lengths it reads but never checks.

#include "LibMdb.h"

#include <cstdint>
#include <map>

namespace varrowmere {

struct ColumnDescriptor {
    int typeCode = 0;
    unsigned flags = 0;         // byte 15: 0x01 fixed length, 0x04 AutoNumber, ...
    unsigned extendedFlags = 0; // byte 16: 0xC0 marks a calculated field
    unsigned length = 0;        // declared length in bytes
    uint32_t complexId = 0;     // complex columns: their ComplexID in MSysComplexColumns
};

// Descriptors by column number (libmdb's col_num). Empty for Jet 3 files, which have neither
// calculated fields nor newer kinds, and when the definition's pages cannot be read.
std::map<unsigned, ColumnDescriptor> readColumnDescriptors(MdbHandle* mdb,
                                                            unsigned long definitionPage);

inline bool isCalculated(const ColumnDescriptor& d) {
    return (d.extendedFlags & 0xC0) != 0;
}

} // namespace varrowmere
