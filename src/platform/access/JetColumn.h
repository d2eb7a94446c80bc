#pragma once
// One column of a Jet table: the field the engine sees (name, ADO type code, defined size) and
// what the row decoder needs to find and read its values.

#include "LibMdb.h"
#include "RowLayout.h"
#include "convert/Value.h"

namespace varrowmere {

// Jet's own type byte for Large Number (ACE 16); libmdb's header has no name for it.
inline constexpr int JetBigInt = 0x13;

struct JetColumn {
    Field field;
    ColumnPlace place;
    int jetType = 0;

    // Builds the column from libmdb's definition. ADO's codes and sizes for Jet and ACE:
    // Text counts characters, Memo reports 536870910, OLE 1073741823; complex columns
    // (attachments, multi-value) and unknown kinds get codes that are never transferred.
    static JetColumn from(const MdbColumn& column, bool jet3);
};

} // namespace varrowmere
