#pragma once
// HSQLDB 1.8 reads joins only as a chain, each join adding one table to those before it
// (A JOIN B ON .. JOIN C ON ..), never a parenthesised join on the right. Jet nests joins
// freely. This rewrites a Jet join tree into such a chain with the same rows: inner joins are
// reordered table by table with each ON condition placed at the join that completes its
// tables; a RIGHT JOIN becomes a LEFT JOIN with its sides traded (HSQLDB 1.8 loses rows of a
// RIGHT JOIN after a chain); a table inner-joined to a join follows it. An outer join to a join
// of several tables, and any join of two joins, keeps its right side whole as a group (a source
// whose `group` is that join, chained in turn), for the caller to write as a derived table.

#include "convert/jetsql/TableSource.h"

namespace varrowmere {

// Without `groups`, throws UntranslatableExpression where a group would be needed.
TableSource joinChain(const TableSource& source, bool groups = false);

} // namespace varrowmere
