#pragma once
// One column of a Jet table: the field the engine sees (name, ADO type code, defined size) and
// what the row decoder needs to find and read its values.

#include "ColumnDescriptors.h"
#include "LibMdb.h"
#include "RowLayout.h"
#include "convert/Value.h"

namespace varrowmere {

// Jet's own type byte for Large Number (ACE 16); libmdb's header has no name for it.
inline constexpr int JetBigInt = 0x13;
// Date/Time Extended (ACE 2019): 42 bytes of ASCII.
inline constexpr int JetDateTimeExtended = 0x14;

struct JetColumn {
    Field field;
    ColumnPlace place;
    int jetType = 0;
    // The stored value is a calculated field's wrapper around a value of `jetType`.
    bool calculated = false;
    // Complex columns (attachments, multi-value): the ComplexID naming their value table.
    uint32_t complexId = 0;

    // Builds the column from libmdb's definition and, where there is one, the stored
    // descriptor. ADO's codes and sizes for Jet and ACE: Text counts characters, Memo reports
    // 536870910, OLE 1073741823. Complex columns (attachments, multi-value), unknown kinds and
    // damaged definitions get field.problem: their values are never read. A calculated
    // field's descriptor names the kind of its expression; `resultType`, from its "ResultType"
    // property (0 when absent), the kind of its stored values, which is the field's kind.
    static JetColumn from(const MdbColumn& column, bool jet3,
                          const ColumnDescriptor* descriptor = nullptr, int resultType = 0);
};

} // namespace varrowmere
