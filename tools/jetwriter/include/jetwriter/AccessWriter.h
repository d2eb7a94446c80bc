// Writes Microsoft Access files (Jet 4 .mdb, ACE 12 .accdb) that libmdb and mdb-reader read:
// user tables with rows, plus catalog entries for linked tables and saved queries. A
// development tool for samples, test fixtures and benchmarks; the converter never links it.
//
//     AccessWriter w("contacts.mdb", Format::Jet4);
//     w.beginTable("Customers", {{"ID", ColumnType::Long}, {"Name", ColumnType::Text, 50}});
//     w.addRow({Cell::integer(1), Cell::text("O'Brien")});
//     w.endTable();
//     w.close();
//
// Rows go to disk as pages fill, so a table of any size needs little memory. Every error is
// a JetWriterError naming the file, table, row and column it concerns.
#pragma once

#include "jetwriter/Cell.h"
#include "jetwriter/Column.h"
#include "jetwriter/Design.h"
#include "jetwriter/Protection.h"
#include "jetwriter/QueryRow.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace varrowmere::jet {

class JetWriterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FileWriter; // the implementation

class AccessWriter {
  public:
    // Creates (or truncates) the file.
    AccessWriter(const std::filesystem::path& path, Format format);
    // The same, protected as `protection` says (see Protection.h).
    AccessWriter(const std::filesystem::path& path, Format format, const Protection& protection);
    // Without a successful close() the incomplete file is removed.
    ~AccessWriter();
    AccessWriter(const AccessWriter&) = delete;
    AccessWriter& operator=(const AccessWriter&) = delete;

    // Starts a user table; 1 to 255 columns with distinct names. Only one table is open at a time.
    void beginTable(const std::string& name, const std::vector<Column>& columns);
    // Starts a table Access keeps for itself (flagged as a system table; MSys… names allowed):
    // MSysComplexColumns and the value tables of attachment and multi-value fields.
    void beginSystemTable(const std::string& name, const std::vector<Column>& columns);
    // The catalog Id (definition page) of a table written before; 0 when there is none.
    std::int32_t tableId(const std::string& name) const;
    // The same with indexes and field rules (Required, DefaultValue).
    void beginTable(const std::string& name, const std::vector<Column>& columns,
                    const TableRules& rules);
    // One cell per column, in column order.
    void addRow(const std::vector<Cell>& cells);
    // Rows written so far to the open table.
    std::uint64_t rowCount() const;
    void endTable();

    // Catalog entry of a table linked from another Access file.
    void addLinkedTable(const std::string& name, const std::string& foreignName,
                        const std::string& databasePath);
    // Catalog entry of a table linked through ODBC.
    void addLinkedOdbcTable(const std::string& name, const std::string& foreignName,
                            const std::string& connectString);
    // A row group of MSysRelationships, written at close().
    void addRelationship(const RelationshipPlan& relationship);
    // Catalog entry of a saved query (MSysObjects type 5, the kind in its flags, 0x08 when
    // hidden) and its statement as rows of MSysQueries, written at close() in the order given
    // (real files begin with a start row, attribute 0, and an end row, 255). Without rows only
    // the catalog entry is written.
    void addQuery(const std::string& name, QueryKind kind, const std::vector<QueryRow>& rows = {},
                  bool hidden = false);

    // Catalog entry of a form (type -32768), report (-32764), macro (-32766) or module
    // (-32761); their designs and code are not written here (see VbaProject.h for the code).
    void addApplicationObject(const std::string& name, int type);

    // Writes the catalog and finishes the file; ends an open table first.
    void close();

  private:
    std::unique_ptr<FileWriter> impl_;
};

} // namespace varrowmere::jet
