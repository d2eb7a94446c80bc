#pragma once
// One column of a Jet table: the field the engine sees (name, ADO type code, defined size) and
// what the row decoder needs to find and read its values.

#include "RowLayout.h"
#include "TableDefinition.h"
#include "convert/values/Value.h"

namespace varrowmere {

struct JetColumn {
    Field field;
    ColumnPlace place;
    int jetType = 0;
    // The stored value is a calculated field's wrapper around a value of `jetType`.
    bool calculated = false;
    // Complex columns (attachments, multi-value): the ComplexID naming their value table.
    uint32_t complexId = 0;

    // Builds the column from its definition. ADO's codes and sizes for Jet and ACE: Text counts
    // characters, Memo reports 536870910, OLE 1073741823. Complex columns (attachments,
    // multi-value), unknown kinds and damaged definitions get field.problem: their values are never
    // read. A calculated field's descriptor names the kind of its expression; `resultType`, from
    // its "ResultType" property (0 when absent), the kind of its stored values, which is the
    // field's kind.
    static JetColumn from(const ColumnDefinition& column, bool jet3, int resultType = 0);
};

} // namespace varrowmere
