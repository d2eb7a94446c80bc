#pragma once
// Reopens the database inside a written .odb and runs queries on it, for checks in tests and
// benchmarks. The database files are copied to a private folder and opened read-only in the same JVM
// the writer uses; the document itself is never touched.

#include "platform/office/JdbcConnection.h"
#include "platform/odb/TempFolder.h"

#include <optional>
#include <string>
#include <vector>

namespace varrowmere {

struct ColumnInfo {
    std::string name;
    std::string type;        // the engine's type name: VARCHAR, BIGINT, DATE, ...
    std::optional<int> size; // declared length or precision, when the type has one
    bool nullable = true;
};

class OdbDatabase {
  public:
    // Throws DocumentError when the file is not a readable package or its database cannot be
    // opened. A document without database entries gives an empty database.
    // With `writableCopy` the private copy may be changed (the document still is not).
    static OdbDatabase open(const std::string& path, bool writableCopy = false);

    // Every row of a query, each value as the engine's text (null stays null).
    std::vector<TextRow> query(const std::string& sql);
    // Runs a statement in a copy opened writable. Throws SqlError when it is rejected.
    void execute(const std::string& sql);
    // User tables, in the engine's order (by name).
    std::vector<std::string> tables();
    // Columns of a user table in their order; empty when there is no such table.
    std::vector<ColumnInfo> columns(const std::string& table);
    // "CACHED", "MEMORY", "TEXT"... as the engine reports the table's kind.
    std::string tableKind(const std::string& table);

  private:
    OdbDatabase(TempFolder folder, JdbcConnection connection)
        : folder_(std::move(folder)), connection_(std::move(connection)) {}

    TempFolder folder_;
    JdbcConnection connection_;
};

} // namespace varrowmere
