// A whole database described as data: tables whose rows are produced on demand (so that a
// million-row table costs no memory), linked tables and saved queries.
#pragma once

#include "jetwriter/AccessWriter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere::jet {

struct TableSpec {
    std::string name;
    std::vector<Column> columns;
    std::uint64_t rowCount = 0;
    // Row i (0-based); called once per row while writing, and again by checks that compare.
    std::function<std::vector<Cell>(std::uint64_t)> row;
};

struct LinkedTableSpec {
    std::string name;
    std::string foreignName;
    std::string databasePath; // a linked Access file; empty with odbcConnect set
    std::string odbcConnect;
};

struct QuerySpec {
    std::string name;
    QueryKind kind = QueryKind::Select;
};

struct DatabaseSpec {
    std::string name; // file name without extension
    Format format = Format::Jet4;
    std::vector<TableSpec> tables;
    std::vector<LinkedTableSpec> linkedTables;
    std::vector<QuerySpec> queries;
};

// ".mdb" or ".accdb".
std::string fileExtension(Format format);
// Writes the database to path in the given format.
void writeDatabase(const DatabaseSpec& spec, const std::filesystem::path& path, Format format);

// The files shipped in Samples/ beside the program (each in its own spec's format).
std::vector<DatabaseSpec> sampleDatabases();
// Edge cases for tests, meant to be written in both formats.
std::vector<DatabaseSpec> fixtureDatabases();
// One table of the given number of rows: ID, Name, Born, plus Byte, Integer, Currency, Boolean
// and Memo columns.
DatabaseSpec benchmarkDatabase(std::uint64_t rows);

} // namespace varrowmere::jet
