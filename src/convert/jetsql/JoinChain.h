#pragma once
// HSQLDB 1.8 reads joins only as a chain, each join adding one table to those before it
// (A JOIN B ON .. JOIN C ON ..), never a parenthesised join on the right. Jet nests joins
// freely. This rewrites a Jet join tree into such a chain with the same rows: inner joins are
// reordered table by table with each ON condition placed at the join that completes its
// tables; an outer join whose right side is a join trades sides (LEFT becomes RIGHT).

#include "convert/jetsql/TableSource.h"

namespace varrowmere {

// Throws UntranslatableExpression when the joins cannot be written as a chain (an outer join
// between two joins).
TableSource joinChain(const TableSource& source);

} // namespace varrowmere
