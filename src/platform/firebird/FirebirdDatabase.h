#pragma once
// A Firebird 3 database file opened by the embedded engine inside this process: statements,
// rows in large transactions through prepared INSERTs, and restores of gbak backups through the
// engine's services (the form in which a Base document carries its Firebird database).

#include "convert/run/StopToken.h"
#include "convert/values/Statements.h"
#include "convert/values/Value.h"
#include "platform/firebird/FbClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

class FirebirdDatabase {
  public:
    // Rows are committed in transactions of this many rows.
    static constexpr int rowsPerTransaction = 50000;

    // A new database at `path` (page size 16384, UTF8, writes not forced: the file is only ever
    // read back through its backup). Throws DocumentError.
    static std::unique_ptr<FirebirdDatabase> create(const std::string& path);
    // An existing database. `stop` (the run's, if any) cancels a key or an index being built,
    // and a database dropped after it was raised is left without its rows being rolled back.
    // Throws DocumentError.
    static std::unique_ptr<FirebirdDatabase> attach(const std::string& path,
                                                    StopToken* stop = nullptr);

    ~FirebirdDatabase();
    FirebirdDatabase(const FirebirdDatabase&) = delete;
    FirebirdDatabase& operator=(const FirebirdDatabase&) = delete;

    const std::string& path() const { return path_; }

    // Runs one statement. INSERT statements join the open row transaction; anything else first
    // commits the rows so far and then runs in a transaction of its own, committed at once
    // (the engine takes rows into a table only once its creation is committed).
    // A binary literal longer than the engine reads in a literal (x'…' of more than
    // FirebirdBinaryLiteralBytes bytes) is bound as a blob instead, so that every statement the
    // generators make runs whatever the size of its values.
    // Throws SqlError when the engine refuses the statement, DocumentError when it cannot read
    // or write the database's files.
    void execute(const std::string& sql);

    // The transaction rows go into (started when needed).
    firebird::Transaction& rowTransaction();
    // Counts a row written; commits the row transaction at every rowsPerTransaction rows.
    void rowWritten();
    // Commits the rows written so far. Throws DocumentError.
    void commitRows();

    firebird::Attachment& attachment() { return attachment_; }

    // Every row of a query with its values typed: integers, exact decimals as text, doubles,
    // booleans, dates and timestamps, text (BLOB SUB_TYPE TEXT read whole). Throws SqlError.
    std::vector<Row> query(const std::string& sql);
    // Prepares the query (the engine compiles and plans it) and frees it unrun. Throws
    // SqlError when the engine refuses it.
    void checkQuery(const std::string& sql);

    // Commits and detaches; the file then holds everything. Throws DocumentError.
    void close();

    // gbak -c through the engine's services (backups are made by FirebirdBackupStream).
    // Throws DocumentError.
    static void restore(const std::string& backupPath, const std::string& databasePath);

  private:
    explicit FirebirdDatabase(std::string path) : path_(std::move(path)) {}

    std::string path_;
    StopToken* stop_ = nullptr;
    firebird::Attachment attachment_;
    firebird::Transaction rows_;
    int rowsInTransaction_ = 0;
};

} // namespace varrowmere
