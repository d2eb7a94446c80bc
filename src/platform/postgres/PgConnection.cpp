/*
 * Wraps a libpq connection so that every statement either succeeds or throws a typed error. check
 * turns a failed result into Cancelled after a stop, into DocumentError when the connection is
 * down, or into SqlError carrying the rule named by the SQLSTATE. execute and copyIn hold a
 * cancellation while their blocking libpq calls run, so a raised stop sends the server a cancel
 * request.
 */
#include "platform/postgres/PgConnection.h"

#include "platform/postgres/PostgresErrors.h"

#include <cstring>

namespace varrowmere {

namespace {

// The rule a refused statement breaks, by the SQLSTATE the server gives.
BrokenRule ruleOf(const char* sqlState) {
    // A result without an SQLSTATE counts as breaking no particular rule.
    if (!sqlState) return BrokenRule::None;
    const std::string_view state(sqlState);
    if (state == "23505") return BrokenRule::Duplicate;        // unique_violation
    if (state == "23502") return BrokenRule::Null;             // not_null_violation
    if (state == "23503") return BrokenRule::MissingReference; // foreign_key_violation
    if (state == "23514") return BrokenRule::Check;            // check_violation
    return BrokenRule::None;
}

std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

} // namespace

PgConnection::PgConnection(const std::string& conninfo, StopToken* stop)
    : connection_(PQconnectdb(conninfo.c_str())), stop_(stop) {
    // A failed login still returns a connection object, whose status is checked below; null means
    // libpq could not make one at all.
    if (!connection_) throw ServerUnreachable("Cannot start a connection to the PostgreSQL server");
    if (PQstatus(connection_.get()) == CONNECTION_OK) {
        // The cancel object is made only when there is a stop to obey; without it cancelOnStop
        // does nothing.
        if (stop_) cancel_.reset(PQgetCancel(connection_.get()));
        PQsetClientEncoding(connection_.get(), "UTF8");
        execute("SET client_min_messages = warning");
        return;
    }
    const std::string why = trimmed(PQerrorMessage(connection_.get()));
    // A server that answers a ping is there: it refused this login (password, user, database).
    const PGPing ping = PQping(conninfo.c_str());
    if (ping == PQPING_OK || ping == PQPING_REJECT)
        throw ServerLoginRefused("The PostgreSQL server refuses the login: " + why);
    throw ServerUnreachable("The PostgreSQL server cannot be reached: " + why);
}

void PgConnection::cancelOnStop(std::optional<StopToken::Cancellation>& cancellation) {
    if (!stop_ || !cancel_) return;
    cancellation.emplace(*stop_, [cancel = cancel_.get()] {
        char error[256];
        PQcancel(cancel, error, sizeof error); // not answered: the stop waits for the statement
    });
    // Checked after the cancellation is in place, so a stop raised at any moment is caught either
    // here or by the callback.
    stop_->throwIfRaised();
}

void PgConnection::check(const PgResult& result, const std::string& sql) const {
    const ExecStatusType status = result ? result.status() : PGRES_FATAL_ERROR;
    // PGRES_COPY_IN is success for a COPY statement, which then waits in copyIn for its data.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN) return;
    // What a stop cancelled ends as the stop, not as a fault.
    if (stop_ && stop_->raised()) throw Cancelled{};
    // A failure on a dead connection is reported as a lost connection, not as a fault of the
    // statement.
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        throw DocumentError("The connection to the PostgreSQL server was lost: " +
                            trimmed(PQerrorMessage(connection_.get())));
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const std::string why = trimmed(result ? PQresultErrorMessage(result.get())
                                           : PQerrorMessage(connection_.get()));
    throw SqlError("PostgreSQL: " + why + " in statement [" + sql + "]", ruleOf(state));
}

PgResult PgConnection::execute(const std::string& sql) {
    std::optional<StopToken::Cancellation> cancellation;
    cancelOnStop(cancellation);
    PgResult result(PQexec(connection_.get(), sql.c_str()));
    check(result, sql);
    return result;
}

void PgConnection::copyIn(const std::string& copyStatement, std::string_view data) {
    execute(copyStatement); // PGRES_COPY_IN
    std::optional<StopToken::Cancellation> cancellation;
    cancelOnStop(cancellation);
    PGconn* c = connection_.get();
    bool sent = true;
    for (size_t at = 0; at < data.size() && sent;) {
        // Data goes in pieces of at most 1 MiB (1 << 20 bytes), so each length fits the int that
        // PQputCopyData takes; for example, 2.5 MiB goes as 1, 1 and 0.5 MiB.
        const size_t piece = std::min<size_t>(data.size() - at, size_t(1) << 20);
        // After a failed send the loop stops, and PQputCopyEnd gets an error text, which makes the
        // server fail the COPY.
        sent = PQputCopyData(c, data.data() + at, static_cast<int>(piece)) == 1;
        at += piece;
    }
    if (PQputCopyEnd(c, sent ? nullptr : "the rows could not be sent") != 1)
        throw DocumentError("The connection to the PostgreSQL server was lost: " +
                            trimmed(PQerrorMessage(c)));
    // The COPY's own result, then the end of the results.
    PgResult outcome(PQgetResult(c));
    // Every result is read until null, so that the connection can take the next command.
    while (PGresult* more = PQgetResult(c))
        PQclear(more);
    check(outcome, copyStatement);
}

std::string PgConnection::literal(std::string_view text) const {
    // The quoted text is libpq's memory and must go back through PQfreemem, so it is copied first.
    char* quoted = PQescapeLiteral(connection_.get(), text.data(), text.size());
    if (!quoted) throw SqlError("PostgreSQL cannot quote a text: " + trimmed(PQerrorMessage(connection_.get())));
    std::string result(quoted);
    PQfreemem(quoted);
    return result;
}

} // namespace varrowmere
