// The database's queries: prepared, bound to fetch buffers, and read row by row into typed
// values.

#include "platform/firebird/FirebirdDatabase.h"
#include "platform/firebird/FirebirdValues.h"

#include <cstring>

namespace varrowmere {

using namespace firebird;

namespace {

struct XsqldaBuffer {
    std::vector<char> bytes;
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(bytes.data()); }
    void resize(int count) {
        bytes.assign(XSQLDA_LENGTH(count), 0);
        get()->version = SQLDA_VERSION1;
        get()->sqln = static_cast<ISC_SHORT>(count);
    }
};

// A query's result columns, each bound to a buffer of its own for fetching.
struct BoundResult {
    XsqldaBuffer out;
    std::vector<std::vector<char>> buffers;
    std::vector<short> nulls;
};

// Prepares the query in the transaction and binds every result column. Throws SqlError.
void prepareBound(Transaction& transaction, SqlStatement& statement, const std::string& sql,
                  BoundResult& result) {
    XsqldaBuffer& out = result.out;
    out.resize(1);
    Status status;
    isc_dsql_prepare(status.get(), transaction.get(), statement.get(), 0, sql.c_str(),
                     SQL_DIALECT_V6, out.get());
    checkStatement(status, sql);
    if (out.get()->sqld > out.get()->sqln) {
        out.resize(out.get()->sqld);
        isc_dsql_describe(status.get(), statement.get(), SQL_DIALECT_V6, out.get());
        checkStatement(status, sql);
    }
    const int count = out.get()->sqld;
    result.buffers.assign(static_cast<size_t>(count), {});
    result.nulls.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        XSQLVAR& var = out.get()->sqlvar[i];
        const int type = var.sqltype & ~1;
        result.buffers[i].assign(
            static_cast<size_t>(var.sqllen) + (type == SQL_VARYING ? 2 : 0) + 8, 0);
        var.sqldata = result.buffers[i].data();
        var.sqlind = &result.nulls[i];
    }
}

// A query prepared in a transaction of its own, with its result columns bound.
struct PreparedQuery {
    Transaction transaction;
    SqlStatement statement;
    BoundResult result;

    PreparedQuery(Attachment& attachment, const std::string& sql) {
        transaction.start(attachment, false);
        statement.allocate(attachment, sql);
        prepareBound(transaction, statement, sql, result);
    }
    // Frees the statement and commits the transaction. Throws DocumentError.
    void end() {
        statement.free();
        transaction.commit("Cannot end the query's transaction");
    }
};

template <typename T> T fetched(const char* data) {
    T v;
    std::memcpy(&v, data, sizeof v);
    return v;
}

// A SMALLINT, INTEGER or BIGINT column's value: a whole number, or with a scale an exact
// decimal's text.
void readScaledInteger(const XSQLVAR& var, Value& value) {
    const int type = var.sqltype & ~1;
    const int64_t n = type == SQL_SHORT  ? fetched<int16_t>(var.sqldata)
                      : type == SQL_LONG ? fetched<int32_t>(var.sqldata)
                                         : fetched<int64_t>(var.sqldata);
    if (var.sqlscale < 0)
        value.setDecimal(scaledText(n, var.sqlscale));
    else
        value.setInteger(n);
}

// A date, or a timestamp when the column has a time of day.
void readDateTime(const XSQLVAR& var, Value& value) {
    DateTime v;
    if ((var.sqltype & ~1) == SQL_TYPE_DATE) {
        decodeDate(fetched<ISC_DATE>(var.sqldata), v);
    } else {
        const auto stamp = fetched<ISC_TIMESTAMP>(var.sqldata);
        decodeDate(stamp.timestamp_date, v);
        decodeTime(stamp.timestamp_time, v);
    }
    value.setDateTime(v);
}

// The value a fetch left in the column's buffer; blobs are read whole in `transaction`.
void readColumn(FirebirdDatabase& database, Transaction& transaction, const XSQLVAR& var,
                const std::string& sql, Value& value) {
    const char* data = var.sqldata;
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
        value.setText(std::string_view(data + 2, static_cast<size_t>(fetched<short>(data))));
        return;
    case SQL_TEXT:
        value.setText(std::string_view(data, static_cast<size_t>(var.sqllen)));
        return;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        readScaledInteger(var, value);
        return;
    case SQL_DOUBLE:
        value.setDouble(fetched<double>(data));
        return;
    case SQL_FLOAT:
        value.setSingle(fetched<float>(data));
        return;
    case SQL_BOOLEAN:
        value.setBoolean(*data != 0);
        return;
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        readDateTime(var, value);
        return;
    case SQL_BLOB: {
        std::string bytes =
            readBlob(database.attachment(), transaction, fetched<ISC_QUAD>(data), sql);
        if (var.sqlsubtype == 1)
            value.setText(bytes);
        else
            value.setBinary(bytes);
        return;
    }
    default:
        throw SqlError("A column of type " + std::to_string(var.sqltype & ~1) +
                       " cannot be read, in statement [" + sql + "]");
    }
}

} // namespace

void FirebirdDatabase::checkQuery(const std::string& sql) {
    PreparedQuery(attachment_, sql).end();
}

std::vector<Row> FirebirdDatabase::query(const std::string& sql) {
    commitRows();
    PreparedQuery query(attachment_, sql);
    XSQLDA* out = query.result.out.get();
    Status status;
    isc_dsql_execute(status.get(), query.transaction.get(), query.statement.get(), SQL_DIALECT_V6,
                     nullptr);
    checkStatement(status, sql);
    std::vector<Row> rows;
    while (isc_dsql_fetch(status.get(), query.statement.get(), SQL_DIALECT_V6, out) != 100) {
        checkStatement(status, sql);
        Row row(static_cast<size_t>(out->sqld));
        for (int i = 0; i < out->sqld; ++i) {
            const XSQLVAR& var = out->sqlvar[i];
            if ((var.sqltype & 1) && query.result.nulls[i] < 0) continue;
            readColumn(*this, query.transaction, var, sql, row[i]);
        }
        rows.push_back(std::move(row));
    }
    query.end();
    return rows;
}

} // namespace varrowmere
