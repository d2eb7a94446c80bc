#pragma once
// The column descriptors of a table definition as stored, for what libmdb does not keep: the
// extended flags byte (calculated fields), the declared lengths it reads but never checks, and
// the column names whole (libmdb turns characters beyond U+FFFF into "??").

#include "LibMdb.h"

#include <cstdint>
#include <map>
#include <string>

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

// The column names of the definition by column number, decoded as the rows' text is: UTF-16
// in Jet 4 and ACE, the database's code page in Jet 3. Empty when the definition's pages cannot
// be read or its names do not fit in them.
std::map<unsigned, std::string> readColumnNames(MdbHandle* mdb, unsigned long definitionPage);

// Gives libmdb's columns of `table` the names readColumnNames reads, so that every reader of
// the definition (rows, design, indexes) sees the same whole names.
void useStoredColumnNames(MdbHandle* mdb, unsigned long definitionPage, MdbTableDef& table);

inline bool isCalculated(const ColumnDescriptor& d) {
    return (d.extendedFlags & 0xC0) != 0;
}

} // namespace varrowmere
