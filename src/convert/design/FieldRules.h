#pragma once
// The rules a table's fields keep beyond keys and defaults: Access's "Allow Zero Length" No as a
// CHECK that the text is not empty, field and table validation rules as CHECK constraints
// (their texts, and rules the engine's SQL cannot say, named in the report), and lookup fields,
// whose row sources the report names.

#include "convert/design/DesignStatements.h"
#include "convert/values/Statements.h"
#include "convert/design/TableDesign.h"

#include <string>
#include <vector>

namespace varrowmere {

// The CHECK constraints of a filled table's field rules, in field order, then its table rule;
// the rules that are not carried are named in `notes`, and each statement's rule is in
// its step. They run after the rows like every other rule, so a rule the stored rows
// break is refused on its own and costs no row.
std::vector<DesignStep> fieldRuleStatements(const TableSchema& schema, const TableDesign& design,
                                             DocumentNames& names, DesignNotes* notes = nullptr);

// The descriptions of a filled table and its columns (a column's caption where it has no
// description) as the engine keeps them: Firebird's and PostgreSQL's COMMENT ON statements, which
// Base shows as the table's and columns' descriptions. HSQLDB 1.8 keeps none: its column
// descriptions go into the document's table representation (see TableAppearance), and a table
// description is named in `notes`.
std::vector<std::string> descriptionStatements(const TableSchema& schema, const TableDesign& design,
                                               DesignNotes* notes = nullptr);

// The table or query a lookup's row source reads from: the name itself, or the first name after
// FROM in an SQL text ("SELECT [ID], [Name] FROM Customers ORDER BY [Name];" gives Customers).
// Empty for value and field lists and for a text with no FROM.
std::string lookupSourceTable(const FieldDesign& field);

// One sentence per lookup field of `table` ("Orders.CustomerID: lookup field, row source
// SELECT ...; the column keeps the stored values"), and where the row source is a table that
// no relationship joins the field to, a sentence saying so.
std::vector<std::string> lookupNotes(const std::string& table, const TableDesign& design,
                                     const std::vector<Relationship>& relationships);

} // namespace varrowmere
