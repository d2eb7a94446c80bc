/*
 * Runs a file's statements on the attached connection, each under the savepoint "statement".
 * execute and columnValues go through runUnder, which takes a refused statement back and rethrows;
 * runGuarded turns that into false. After attach(nullptr), every call throws DocumentError.
 */
#include "platform/postgres/PostgresStatement.h"

#include "platform/postgres/PgConnection.h"
#include "platform/postgres/PostgresCopyRows.h"

namespace varrowmere {

PgConnection& PostgresStatement::connection() {
    if (!connection_)
        throw DocumentError("The schema of " + target_ +
                            " has been finished: no more statements can run in it");
    return *connection_;
}

void PostgresStatement::runUnder(const std::function<void()>& work) {
    PgConnection& c = connection();
    c.execute("SAVEPOINT statement");
    try {
        work();
    } catch (const SqlError&) {
        // Rolling back to the savepoint makes the transaction usable again. Releasing it then
        // drops the savepoint, as on success.
        c.execute("ROLLBACK TO SAVEPOINT statement");
        c.execute("RELEASE SAVEPOINT statement");
        throw;
    }
    c.execute("RELEASE SAVEPOINT statement");
}

bool PostgresStatement::runGuarded(const std::function<void()>& work) {
    try {
        runUnder(work);
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

void PostgresStatement::execute(const std::string& sql) {
    runUnder([&] { connection().execute(sql); });
}

std::unique_ptr<RowInserter> PostgresStatement::prepareRows(const RowBatch& shape) {
    return std::make_unique<PostgresCopyRows>(connection(), *this, shape);
}

std::vector<std::string> PostgresStatement::columnValues(const std::string& sql) {
    std::vector<std::string> values;
    runUnder([&] {
        const PgResult result = connection().execute(sql);
        // Only the first column is read. NULLs are skipped, so there can be fewer values than
        // rows.
        for (int row = 0; row < result.rows(); ++row)
            if (!result.isNull(row, 0)) values.emplace_back(result.value(row, 0));
    });
    return values;
}

} // namespace varrowmere
