#pragma once
// A Base document with an embedded Firebird database being written: the database lives in a
// private folder while statements run; finishing backs it up (as gbak does) into the package's
// database/firebird.fbk, which LibreOffice restores when it opens the document.

#include "platform/odb/PackagedDocument.h"
#include "platform/odb/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

class FirebirdDatabase;

// The statement object of a Firebird document: each text runs in its database.
class FirebirdStatement : public Statement {
  public:
    explicit FirebirdStatement(std::string outputPath) : outputPath_(std::move(outputPath)) {}
    void execute(const std::string& sql) override;
    // Rows of batches shaped like `shape` bound as values into one prepared INSERT, in the
    // document's large row transactions. Throws SqlError (the table does not exist).
    std::unique_ptr<RowInserter> prepareRows(const RowBatch& shape) override;
    std::vector<std::string> columnValues(const std::string& sql) override;
    void checkQuery(const std::string& sql) override;
    // The database statements run in; nullptr once the document is finished.
    void attach(FirebirdDatabase* database) { database_ = database; }

  private:
    std::string outputPath_;
    FirebirdDatabase* database_ = nullptr;
};

class FirebirdDocument : public PackagedDocument {
  public:
    // The package's entry for the database backup, and the content.xml connection.
    static constexpr const char* backupEntry = "database/firebird.fbk";

    // Starts the database as a copy of the closed, empty database `newDatabase`; nothing is
    // written at `outputPath` before finish(). `stop`: the run's stop token, which cancels a
    // key or index being built, the backup and the package. Throws DocumentError.
    FirebirdDocument(std::string outputPath, const std::string& newDatabase, StopToken& stop);
    // A document neither finished nor abandoned leaves its path as it was.
    ~FirebirdDocument() override;

    Statement& statement() override { return statement_; }

  private:
    void commit() override;
    void discard() override;

    TempFolder folder_;
    std::unique_ptr<FirebirdDatabase> database_;
    FirebirdStatement statement_;
};

// Writes the package at `outputPath` holding the given backup (none: an empty document that
// LibreOffice starts as a new Firebird database). Throws DocumentError.
void writeFirebirdPackage(const std::string& outputPath, const std::string& backupFile);

} // namespace varrowmere
