#include "platform/postgres/PostgresDocument.h"

#include "convert/values/SqlText.h"
#include "convert/values/Statements.h"
#include "platform/odb/OdbPackage.h"
#include "platform/odb/OdbXml.h"
#include "platform/postgres/PgConnection.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace varrowmere {

namespace {

std::string workSchemaName() {
    static std::atomic<unsigned> counter{0};
    return "varrowmere work " + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

std::string textOf(const char* value) {
    return value ? value : "";
}

} // namespace

std::string PostgresDocument::schemaFor(const std::string& outputPath) {
    // The server would cut a longer name silently, and then not find it again by its whole name.
    return fittedName(std::filesystem::path(outputPath).stem().string(), PostgresNameBytes);
}

PostgresDocument::PostgresDocument(std::string outputPath, const ServerAddress& server,
                                   StopToken& stop)
    : PackagedDocument(std::move(outputPath), stop), server_(server),
      schema_(schemaFor(this->outputPath())), workSchema_(workSchemaName()),
      connection_(std::make_unique<PgConnection>(server.text(), &stop)),
      statement_("schema " + schema_) {
    connection_->execute("BEGIN");
    existingSchemaIsOurs(); // refused now, before any work, when it is not ours
    const std::string work = sql::quotedIdentifier(workSchema_);
    connection_->execute("CREATE SCHEMA " + work);
    // The file's statements name tables without a schema: they land in the work schema.
    connection_->execute("SET LOCAL search_path TO " + work);
    statement_.attach(connection_.get());
}

PostgresDocument::~PostgresDocument() {
    statement_.attach(nullptr);
    // Closing the connection of an open transaction rolls it back on the server.
}

bool PostgresDocument::existingSchemaIsOurs() {
    const PgResult found = connection_->execute(
        "SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = " +
        connection_->literal(schema_));
    if (found.rows() == 0) return false;
    if (!found.isNull(0, 0) && std::string(found.value(0, 0)) == schemaMarker) return true;
    throw TargetRefused("the schema " + schema_ + " on the PostgreSQL server was not made by " +
                        "this program; it is left as it is");
}

std::vector<BaseQuery> PostgresDocument::placeQueries() {
    std::vector<BaseQuery> frontEnd;
    for (const BaseQuery& query : queries()) {
        // A query with parameters needs Base to ask for them: it stays in the document.
        if (!query.escapeProcessing && statement_.runGuarded([&] {
                connection_->execute("CREATE VIEW " + sql::quotedIdentifier(query.name) + " AS " +
                                     query.command);
            }))
            continue;
        frontEnd.push_back(query);
    }
    return frontEnd;
}

void PostgresDocument::commit() {
    const std::vector<BaseQuery> frontEnd = placeQueries();
    statement_.attach(nullptr);
    PgConnection& c = *connection_;
    const std::string target = sql::quotedIdentifier(schema_);
    // Checked again within the transaction: another run may have made it meanwhile. A failure
    // from here on leaves the transaction open, and closing the connection rolls it back.
    if (existingSchemaIsOurs()) c.execute("DROP SCHEMA " + target + " CASCADE");
    c.execute("ALTER SCHEMA " + sql::quotedIdentifier(workSchema_) + " RENAME TO " + target);
    c.execute("COMMENT ON SCHEMA " + target + " IS " + c.literal(schemaMarker));
    c.execute("COMMIT");
    const std::unique_ptr<PgConnection> connection = std::move(connection_);
    PGconn* pg = connection->get();
    const std::string user = textOf(PQuser(pg));
    const std::string address = server_.documentConnection(textOf(PQhost(pg)), textOf(PQport(pg)),
                                                           textOf(PQdb(pg)), user, schema_);
    // Base names a server's tables schema.table, in its table representations as elsewhere.
    std::vector<TableAppearance> shown = tables();
    for (TableAppearance& table : shown)
        table.name = schema_ + "." + table.name;
    std::vector<OdbPackage::Entry> entries = formEntries(schema_);
    for (OdbPackage::Entry& entry : basicEntries())
        entries.push_back(std::move(entry));
    OdbPackage::write(
        outputPath(),
        OdbXml::serverContent("sdbc:postgresql:" + address, user, schema_, frontEnd, shown,
                              formsElement()),
        entries, &stopToken());
}

void PostgresDocument::discard() {
    statement_.attach(nullptr);
    const std::unique_ptr<PgConnection> connection = std::move(connection_);
    // After a stop the connection is only closed, which rolls the transaction back too.
    if (!stopToken().raised()) connection->execute("ROLLBACK");
}

} // namespace varrowmere
