// What a reader returned from a file, every value in a canonical text form (see Canonical.h).
#pragma once

#include "jetwriter/DatabasePlan.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace varrowmere::jet::test {

using Value = std::optional<std::string>; // nullopt: Null

struct TableDump {
    std::string name;
    std::vector<std::string> columns;
    std::uint64_t rowCount = 0; // as the table definition states it
    std::vector<std::vector<Value>> rows;
    bool operator==(const TableDump&) const = default;
};

struct DatabaseDump {
    std::vector<TableDump> tables;   // user tables in catalog order
    std::vector<std::string> linked; // linked Access tables
    // The database password mdb-reader finds in the header (it does not check it).
    std::optional<std::string> password;
    bool operator==(const DatabaseDump&) const = default;
};

enum class Reader { Libmdb, MdbReader };

// What the plan says each reader must return.
DatabaseDump expectedDump(const DatabasePlan& plan, Reader reader);
// Reads the file with mdbtools' commands (mdb-tables, mdb-count, mdb-export).
DatabaseDump libmdbDump(const DatabasePlan& plan, const std::filesystem::path& file);
// Reads the file with mdb-reader under node (verify/dump.mjs), a protected file with
// `password` (none: opened without one). Throws std::runtime_error when mdb-reader refuses it.
DatabaseDump mdbReaderDump(const DatabasePlan& plan, const std::filesystem::path& file,
                           const std::optional<std::string>& password = std::nullopt);

// First difference between two dumps, for failure messages; empty when equal.
std::string firstDifference(const DatabaseDump& expected, const DatabaseDump& actual);

} // namespace varrowmere::jet::test
