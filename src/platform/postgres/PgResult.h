/*
 * The result is held by a unique_ptr with PQclear as its deleter, so it is move-only and cleared
 * once when its holder goes. The accessors pass row and column numbers to libpq as given.
 */
#pragma once
// Owns one libpq result.

#include <libpq-fe.h>

#include <memory>

namespace varrowmere {

class PgResult {
  public:
    explicit PgResult(PGresult* result = nullptr) : result_(result) {}
    PGresult* get() const { return result_.get(); }
    explicit operator bool() const { return result_ != nullptr; }
    ExecStatusType status() const { return PQresultStatus(result_.get()); }
    int rows() const { return PQntuples(result_.get()); }
    bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column); }
    const char* value(int row, int column) const { return PQgetvalue(result_.get(), row, column); }

  private:
    struct Clear {
        void operator()(PGresult* r) const { PQclear(r); }
    };
    std::unique_ptr<PGresult, Clear> result_;
};

} // namespace varrowmere
