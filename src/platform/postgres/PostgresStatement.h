#pragma once
// The statement object of a file's schema on a PostgreSQL server. Everything of the file runs
// in one transaction; each statement runs under a savepoint of its own, so that a refused
// statement costs only itself (as with auto-commit) and the transaction goes on.

#include "convert/run/BaseDocument.h"

#include <functional>
#include <string>

namespace varrowmere {

class PgConnection;

class PostgresStatement : public Statement {
  public:
    explicit PostgresStatement(std::string target) : target_(std::move(target)) {}
    void execute(const std::string& sql) override;
    std::unique_ptr<RowInserter> prepareRows(const RowBatch& shape) override;
    std::vector<std::string> columnValues(const std::string& sql) override;

    // Runs `work` under a savepoint. Returns false when it threw SqlError: what it did is
    // taken back and the transaction goes on. DocumentError passes through.
    bool runGuarded(const std::function<void()>& work);
    // The connection statements run on; nullptr once the schema is finished or abandoned.
    void attach(PgConnection* connection) { connection_ = connection; }

  private:
    PgConnection& connection();
    // Like runGuarded, but rethrows the SqlError after taking the work back.
    void runUnder(const std::function<void()>& work);

    std::string target_; // the schema and document, for messages
    PgConnection* connection_ = nullptr;
};

} // namespace varrowmere
