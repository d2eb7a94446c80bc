#pragma once
// Reopens the Firebird database inside a written .odb for checks in tests and benchmarks: the
// backup is restored into a private folder (as LibreOffice does when it opens the document)
// and queried there; the document itself is never touched.

#include "convert/values/Value.h"
#include "platform/firebird/FirebirdDatabase.h"
#include "platform/odb/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

struct FirebirdColumn {
    std::string name;
    std::string type; // "VARCHAR(75)", "BIGINT", "BLOB SUB_TYPE TEXT", "NUMERIC(18,4)"...
    bool nullable = true;
};

class FirebirdOdb {
  public:
    // Throws DocumentError when the file is not a package with a Firebird backup.
    static FirebirdOdb open(const std::string& path);
    // True when the document's content.xml names the embedded Firebird engine.
    static bool namesFirebird(const std::string& path);

    std::vector<Row> query(const std::string& sql) { return database_->query(sql); }
    // Changes the restored copy (never the document). Throws SqlError.
    void execute(const std::string& sql) { database_->execute(sql); }
    // User tables by name.
    std::vector<std::string> tables();
    std::vector<FirebirdColumn> columns(const std::string& table);
    // The columns of the table's primary key, in key order (empty when it has none).
    std::vector<std::string> primaryKey(const std::string& table);

  private:
    FirebirdOdb(TempFolder folder, std::unique_ptr<FirebirdDatabase> database)
        : folder_(std::move(folder)), database_(std::move(database)) {}

    TempFolder folder_;
    std::unique_ptr<FirebirdDatabase> database_;
};

} // namespace varrowmere
