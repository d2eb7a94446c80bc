#pragma once
// One Access file's tables on a PostgreSQL server, and the Base front-end document that opens
// them. The tables are built in a work schema of their own inside one transaction; finishing
// puts the work schema in place of the file's schema (named after the document) and commits,
// then writes the document. Abandoning, a failure or a dropped connection rolls everything
// back: the server holds what it held before. A schema of that name that this program did not
// make is never touched.

#include "platform/odb/PackagedDocument.h"
#include "platform/postgres/PostgresStatement.h"
#include "platform/postgres/ServerAddress.h"

#include <memory>
#include <string>

namespace varrowmere {

class PgConnection;

class PostgresDocument : public PackagedDocument {
  public:
    // The comment that marks a schema this program made.
    static constexpr const char* schemaMarker =
        "Made by Varrowmere from an Access file; a new conversion of the file replaces it.";

    // Connects and opens the file's transaction. Throws ServerUnreachable, ServerLoginRefused,
    // TargetRefused (the schema exists and is not ours) or DocumentError.
    // `stop`: the run's stop token, which cancels the statement the server runs.
    PostgresDocument(std::string outputPath, const ServerAddress& server, StopToken& stop);
    ~PostgresDocument() override;

    Statement& statement() override { return statement_; }

    // The schema a document at `outputPath` holds its tables in: the document's name, cut to
    // the 63 bytes the server keeps.
    static std::string schemaFor(const std::string& outputPath);

  private:
    // Puts the work schema in place of the file's schema, commits, and writes the document.
    void commit() override;
    // Rolls the file's transaction back.
    void discard() override;
    // Throws TargetRefused when a schema named `schema_` exists without our marker; true when
    // ours exists.
    bool existingSchemaIsOurs();
    // Saved queries without parameters as views in the schema; the others stay in the
    // document. Returns the document's queries.
    std::vector<BaseQuery> placeQueries();

    ServerAddress server_;
    std::string schema_;
    std::string workSchema_;
    std::unique_ptr<PgConnection> connection_;
    PostgresStatement statement_;
};

} // namespace varrowmere
