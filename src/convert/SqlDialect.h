#pragma once
// The SQL dialect of the database engine inside the document. The statement generators take it
// as a parameter: the statements' shape is shared, the type names, literal forms and name rules
// differ.

#include <cstddef>
#include <cstdint>

namespace varrowmere {

enum class SqlDialect : uint8_t {
    Hsqldb,   // HSQLDB 1.8: JDBC escapes for dates, -1/0 for booleans, LONGVARCHAR, DOUBLE
    Firebird, // Firebird 3: DATE '…' literals, TRUE/FALSE, BLOB SUB_TYPE TEXT, DOUBLE PRECISION
};

// Firebird 3 keeps names of tables, columns and constraints in at most 31 bytes.
inline constexpr size_t FirebirdNameBytes = 31;
// Firebird 3 refuses a table whose declared row is longer than 64 kB.
inline constexpr size_t FirebirdRowBytes = 65535;
// Firebird 3 reads a binary literal (x'0A1B') of at most this many bytes; a longer value goes
// as a bound blob.
inline constexpr size_t FirebirdBinaryLiteralBytes = 65535;

} // namespace varrowmere
