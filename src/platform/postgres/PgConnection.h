#pragma once
// One libpq connection to a PostgreSQL server, closed with its owner. Every call throws a typed
// error: SqlError for a statement the server refuses (with the rule it names), DocumentError
// when the connection itself is lost.

#include "convert/run/StopToken.h"
#include "platform/postgres/PgResult.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varrowmere {

class PgConnection {
  public:
    // Connects with a libpq connection string or URI; the password comes from libpq's own
    // places (PGPASSWORD, ~/.pgpass). `stop` (the run's, if any) cancels the statement the
    // server is running: it then ends with Cancelled. Throws ServerUnreachable or
    // ServerLoginRefused.
    explicit PgConnection(const std::string& conninfo, StopToken* stop = nullptr);

    // Runs the text (one statement or several) and returns the last result.
    PgResult execute(const std::string& sql);
    // Runs a COPY ... FROM STDIN statement and sends `data` as its rows.
    void copyIn(const std::string& copyStatement, std::string_view data);

    // The text as a quoted literal ('...') of this connection's encoding.
    std::string literal(std::string_view text) const;
    PGconn* get() const { return connection_.get(); }

  private:
    // While `cancellation` lives, a stop asks the server to cancel what this connection runs.
    // Throws Cancelled when the stop has been raised already.
    void cancelOnStop(std::optional<StopToken::Cancellation>& cancellation);
    // Throws for a result that is not a success.
    void check(const PgResult& result, const std::string& sql) const;

    struct Finish {
        void operator()(PGconn* c) const { PQfinish(c); }
    };
    struct FreeCancel {
        void operator()(PGcancel* c) const { PQfreeCancel(c); }
    };
    std::unique_ptr<PGconn, Finish> connection_;
    StopToken* stop_;
    std::unique_ptr<PGcancel, FreeCancel> cancel_; // the request that cancels, for stop_

};

} // namespace varrowmere
