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
    Postgres, // PostgreSQL server: DATE '…' literals, TRUE/FALSE, TEXT, BYTEA, DOUBLE PRECISION
};

// Whether the dialect writes the standard SQL forms (DATE '…', TRUE/FALSE, EXTRACT, TRIM,
// DOUBLE PRECISION) rather than HSQLDB 1.8's own.
inline constexpr bool standardForms(SqlDialect dialect) {
    return dialect != SqlDialect::Hsqldb;
}

// Firebird 3 keeps names of tables, columns and constraints in at most 31 bytes.
inline constexpr size_t FirebirdNameBytes = 31;
// PostgreSQL keeps names of at most 63 bytes (it cuts longer ones silently).
inline constexpr size_t PostgresNameBytes = 63;
// Bytes a name may have in the dialect's engine; 0 for no limit.
inline constexpr size_t nameBytes(SqlDialect dialect) {
    return dialect == SqlDialect::Firebird   ? FirebirdNameBytes
           : dialect == SqlDialect::Postgres ? PostgresNameBytes
                                             : 0;
}
// Whether names under the limit `maxBytes` hold characters up to U+FFFF only: Firebird's (its
// metadata keeps three bytes of UTF-8 per character at most); PostgreSQL's hold any.
inline constexpr bool basicPlaneNames(size_t maxBytes) {
    return maxBytes == FirebirdNameBytes;
}
// Firebird 3 refuses a table whose declared row is longer than 64 kB.
inline constexpr size_t FirebirdRowBytes = 65535;
// Firebird 3 reads a binary literal (x'0A1B') of at most this many bytes; a longer value goes
// as a bound blob.
inline constexpr size_t FirebirdBinaryLiteralBytes = 65535;

} // namespace varrowmere
