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

struct TablePlan {
    std::string name;
    std::vector<Column> columns;
    std::uint64_t rowCount = 0;
    // Row i (0-based); called once per row while writing, and again by checks that compare.
    std::function<std::vector<Cell>(std::uint64_t)> row;
    // A table Access keeps for itself (the value table of an attachment or multi-value field).
    bool system = false;
    TableRules rules{}; // indexes, Required and DefaultValue
};

// An attachment or multi-value field: MSysComplexColumns links the column (of type Complex,
// with this complexId) of `table` to `valueTable`, whose rows hold the values under the keys
// the table's rows hold.
struct ComplexColumnPlan {
    std::string table;
    std::string column;
    std::string valueTable;
    int complexId = 0;
    int typeObjectId = 0; // the MSysComplexType_… table describing the kind; not read here
};

// A table whose rows are all given at once (small tables: samples, fixtures).
TablePlan listedTable(std::string name, std::vector<Column> columns,
                      std::vector<std::vector<Cell>> rows);

struct LinkedTablePlan {
    std::string name;
    std::string foreignName;
    std::string databasePath; // a linked Access file; empty with odbcConnect set
    std::string odbcConnect;
};

struct QueryPlan {
    std::string name;
    QueryKind kind = QueryKind::Select;
    std::vector<QueryRow> rows = {}; // its MSysQueries rows; none: only the catalog entry
    bool hidden = false;
};

// A form, report, macro or module listed in the catalog (MSysObjects.Type: -32768 a form,
// -32764 a report, -32766 a macro, -32761 a module).
struct ApplicationObjectPlan {
    std::string name;
    int type = -32761;
};

struct DatabasePlan {
    std::string name; // file name without extension
    Format format = Format::Jet4;
    std::vector<TablePlan> tables;
    std::vector<LinkedTablePlan> linkedTables;
    std::vector<QueryPlan> queries;
    std::vector<ComplexColumnPlan> complexColumns = {}; // written as MSysComplexColumns
    std::vector<RelationshipPlan> relationships{};
    std::vector<ApplicationObjectPlan> applicationObjects{};
};

// ".mdb" or ".accdb".
std::string fileExtension(Format format);
// Writes the database to path in the given format.
void writeDatabase(const DatabasePlan& plan, const std::filesystem::path& path, Format format,
                   const Protection& protection = {});

// The files shipped in Samples/ beside the program (each in its own plan's format).
std::vector<DatabasePlan> sampleDatabases();
// Edge cases for tests, meant to be written in both formats.
std::vector<DatabasePlan> fixtureDatabases();
// Kinds of field beyond the plain types (calculated fields, Date/Time Extended, pictures and
// packaged files in OLE Object fields, unusable definitions), each in its plan's format.
std::vector<DatabasePlan> fieldKindDatabases();
// Keys, indexes, autonumbers, field rules and relationships, for the tests of carrying a
// database's design (written in both formats too); the second holds the index layouts Access
// writes (shared index trees, foreign-key indexes, descending and compound keys).
std::vector<DatabasePlan> designFixtureDatabases();
// One table of the given number of rows: ID (an autonumber primary key), Name, Born, plus Byte,
// Integer, Currency, Boolean and Memo columns.
DatabasePlan benchmarkDatabase(std::uint64_t rows);
// Saved queries with what real files' queries leave out (TOP n PERCENT, OWNERACCESS, a sized
// text parameter, a remote database, a hidden query) and a table and field whose names are
// longer than 31 bytes, read by one of the queries.
DatabasePlan savedQueryDatabase();
// An ACE file with a VBA project in MSysAccessStorage: a standard module over several
// compressed chunks, a class module, and the code of a form and of a report, each listed in the
// catalog; text in code page 1252 beyond ASCII.
DatabasePlan vbaProjectDatabase();

} // namespace varrowmere::jet
