#pragma once
// One libpq connection to a PostgreSQL server, closed with its owner. Every call throws a typed
// error: SqlError for a statement the server refuses (with the rule it names), DocumentError
// when the connection itself is lost.

#include "platform/postgres/PgResult.h"

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>

namespace varrowmere {

class PgConnection {
  public:
    // Connects with a libpq connection string or URI; the password comes from libpq's own
    // places (PGPASSWORD, ~/.pgpass). Throws ServerUnreachable or ServerLoginRefused.
    explicit PgConnection(const std::string& conninfo);

    // Runs the text (one statement or several) and returns the last result.
    PgResult execute(const std::string& sql);
    // Runs a COPY ... FROM STDIN statement and sends `data` as its rows.
    void copyIn(const std::string& copyStatement, std::string_view data);

    // The text as a quoted literal ('...') of this connection's encoding.
    std::string literal(std::string_view text) const;
    PGconn* get() const { return connection_.get(); }

  private:
    // Throws for a result that is not a success.
    void check(const PgResult& result, const std::string& sql) const;

    struct Finish {
        void operator()(PGconn* c) const { PQfinish(c); }
    };
    std::unique_ptr<PGconn, Finish> connection_;
};

} // namespace varrowmere
