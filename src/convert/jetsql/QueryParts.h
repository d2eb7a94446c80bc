#pragma once
// The parts of a saved query read by their meaning: its parameters, flags, tables, columns and
// clauses. Reading a query whose parts contradict each other throws QueryFormatError.

#include "convert/jetsql/SavedQuery.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace varrowmere {

// A saved query whose parts cannot make a statement. what() names the query and the fault.
class QueryFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Bits of the FLAGS part.
namespace SelectFlag {
inline constexpr int AllColumns = 0x01; // SELECT *
inline constexpr int Distinct = 0x02;
inline constexpr int OwnerAccess = 0x04;
inline constexpr int DistinctRow = 0x08;
inline constexpr int Top = 0x10;
inline constexpr int Percent = 0x20;
} // namespace SelectFlag

// Flags of COLUMN and GROUP BY parts of crosstab and append queries.
inline constexpr int CrosstabPivotFlag = 0x01;
inline constexpr int CrosstabNormalFlag = 0x02;
inline constexpr int AppendValueFlag = 0x8000;
// The FLAGS part of a union query: set for UNION, clear for UNION ALL.
inline constexpr int UnionDistinctFlag = 0x02;

class QueryParts {
  public:
    explicit QueryParts(const SavedQuery& query) : query_(query) {}

    const SavedQuery& query() const { return query_; }
    // Every part of one kind, in the file's order.
    std::vector<const QueryPart*> all(QueryPartKind kind) const;
    // The one part of a kind, or null; throws when there are several.
    const QueryPart* single(QueryPartKind kind) const;
    // The text of the single part's expression, or empty.
    std::string expression(QueryPartKind kind) const;

    int selectFlags() const;
    bool hasSelectFlag(int flag) const { return (selectFlags() & flag) != 0; }
    // TOP's row count (or percentage) as written; empty without TOP.
    std::string topValue() const;

    // COLUMN parts that are output columns (crosstab: its row headings; append: not VALUES).
    std::vector<const QueryPart*> outputColumns() const;
    std::vector<const QueryPart*> groupings() const;
    // Crosstab only: the value part (TRANSFORM) and the column-heading part (PIVOT).
    const QueryPart* transform() const;
    const QueryPart* pivot() const;
    // Union only: the text of each of its two sides ("X7YZ_____1", "X7YZ_____2").
    std::string unionSide(int side) const;

    [[noreturn]] void fail(const std::string& why) const;

  private:
    const SavedQuery& query_;
};

} // namespace varrowmere
