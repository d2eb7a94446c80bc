#pragma once
// The engine reads at most FirebirdBinaryLiteralBytes bytes in a binary literal (x'…'); a
// statement with a longer one runs with that literal as a parameter marker bound to a blob.

#include <optional>
#include <string>
#include <vector>

namespace varrowmere::firebird {

// A statement whose long binary literals are parameter markers, and the bytes of each marker,
// in order.
struct BoundStatement {
    std::string sql;
    std::vector<std::string> values;
};

// Finds the long binary literals of `sql` outside quoted texts, names and comments. Returns
// nothing when there is none (the statement runs as it is).
std::optional<BoundStatement> bindLongBinaryLiterals(const std::string& sql);

} // namespace varrowmere::firebird
