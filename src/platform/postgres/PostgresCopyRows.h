#pragma once
// A table's row batches into a PostgreSQL table with COPY in text format: one COPY per batch.
// When the server refuses the batch (a row breaks a rule, a value does not fit), the batch is
// taken back and its rows go one COPY each, so that only the refused rows are left out.

#include "convert/run/BaseDocument.h"
#include "convert/values/RowBatch.h"

#include <string>

namespace varrowmere {

class PgConnection;
class PostgresStatement;

class PostgresCopyRows : public RowInserter {
  public:
    PostgresCopyRows(PgConnection& connection, PostgresStatement& statement,
                     const RowBatch& shape);
    // Throws DocumentError when the connection is lost.
    std::vector<size_t> insert(const RowBatch& batch) override;

    // Appends row `index` of the batch in COPY's text format, newline included.
    static void appendRow(std::string& out, const RowBatch& batch, size_t index);

  private:
    PgConnection& connection_;
    PostgresStatement& statement_;
    std::string copyStatement_; // COPY "T"("A", "B") FROM STDIN
    std::string data_;
};

} // namespace varrowmere
