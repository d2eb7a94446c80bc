#pragma once
// The conversion engine's view of a Base document: a database file at an output path with a
// statement object that runs SQL in it. Implemented on HSQLDB in platform/office and on
// Firebird in platform/firebird.

#include "Value.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace varrowmere {

// The database rejected a statement. what() is the engine's own exception text and contains
// "SQLException", e.g. "java.sql.SQLException: Table already exists: T in statement [...]".
class SqlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Anything else: the engine cannot start, the document cannot be written, the disk is full.
class DocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The database engine itself cannot start (no Java, no HSQLDB jar, the JVM refuses to start):
// no document of the run can be written.
class EngineError : public DocumentError {
  public:
    using DocumentError::DocumentError;
};

// Runs SQL text in a document's database.
class Statement {
  public:
    virtual ~Statement() = default;
    // Runs the text unchanged, once, with auto-commit. Throws SqlError or DocumentError.
    virtual void execute(const std::string& sql) = 0;
};

struct TableSchema;

// Rows of one table handed to the engine as values, without statement text per row.
class RowWriter {
  public:
    virtual ~RowWriter() = default;
    // Stores one row (one value per field of the table's schema), exactly as the INSERT
    // statement `statementText` would. Throws SqlError when the engine refuses it (the error
    // names `statementText`), std::exception for a value that does not fit its column.
    virtual void insert(const Row& row, const std::string& statementText) = 0;
};

class BaseDocument {
  public:
    virtual ~BaseDocument() = default;
    // Valid from creation to finish()/abandon().
    virtual Statement& statement() = 0;
    // A writer for the rows of a table created through statement(), or nullptr when the
    // document takes rows only as INSERT statements. The schema must outlive the writer, and
    // the writer must go before the document is finished. Throws SqlError when the engine
    // cannot prepare it (the table does not exist).
    virtual std::unique_ptr<RowWriter> rowWriter(const TableSchema&) { return nullptr; }
    // Normal file end: commits the database into the document at its output path.
    virtual void finish() = 0;
    // Abandon sequence: the statements already run stay in the document, as in finish().
    virtual void abandon() = 0;
};

// Run-wide office objects: one per conversion run.
class Office {
  public:
    virtual ~Office() = default;
    // Creates an empty document at `outputPath`; it is on disk, valid and openable, when this
    // returns. An existing file there is replaced. Throws DocumentError.
    virtual std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) = 0;
};

} // namespace varrowmere
