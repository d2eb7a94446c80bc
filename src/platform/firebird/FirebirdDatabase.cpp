#include "platform/firebird/FirebirdDatabase.h"

#include "convert/BaseDocument.h"
#include "convert/SqlText.h"
#include "convert/StopRequest.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace varrowmere {

using namespace firebird;

namespace {

constexpr short UnicodeCharset = 4; // UTF8
constexpr size_t SegmentBytes = 32768;
// The longest text a VARCHAR parameter carries. A text column's value is sent as one whether
// the column is a VARCHAR or a BLOB SUB_TYPE TEXT: the engine writes the blob itself, which
// saves three calls per value (create, write, close); longer texts go as blobs made here.
constexpr size_t MaxVaryingBytes = 32765;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Firebird counts days from 1858-11-17.
const int64_t FirebirdEpoch = daysFromCivil(1858, 11, 17);

ISC_DATE encodeDate(const DateTime& v) {
    return static_cast<ISC_DATE>(
        daysFromCivil(v.year, static_cast<unsigned>(v.month), static_cast<unsigned>(v.day)) -
        FirebirdEpoch);
}

// Firebird counts the time of day in 100 microseconds; finer fractions are cut.
ISC_TIME encodeTime(const DateTime& v) {
    return static_cast<ISC_TIME>(((v.hour * 60 + v.minute) * 60 + v.second) * 10000 +
                                 v.millisecond * 10 + v.tick / 1000);
}

void decodeDate(ISC_DATE date, DateTime& v) {
    civilFromDays(date + FirebirdEpoch, v.year, v.month, v.day);
}

void decodeTime(ISC_TIME time, DateTime& v) {
    v.millisecond = static_cast<int>(time % 10000 / 10);
    v.tick = static_cast<int>(time % 10) * 1000;
    time /= 10000;
    v.second = static_cast<int>(time % 60);
    v.minute = static_cast<int>(time / 60 % 60);
    v.hour = static_cast<int>(time / 3600);
}

bool isInsert(const std::string& sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    static constexpr std::string_view word = "INSERT";
    if (sql.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
    return true;
}

std::string databaseParameters(bool creating) {
    std::string dpb{isc_dpb_version1};
    appendItem(dpb, isc_dpb_user_name, "SYSDBA");
    appendItem(dpb, isc_dpb_lc_ctype, "UTF8");
    appendNumberItem(dpb, isc_dpb_num_buffers, 4096);
    if (creating) {
        appendNumberItem(dpb, isc_dpb_page_size, 16384);
        appendItem(dpb, isc_dpb_set_db_charset, "UTF8");
        appendNumberItem(dpb, isc_dpb_sql_dialect, 3);
        appendNumberItem(dpb, isc_dpb_force_write, 0);
    }
    return dpb;
}

struct XsqldaBuffer {
    std::vector<char> bytes;
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(bytes.data()); }
    void resize(int count) {
        bytes.assign(XSQLDA_LENGTH(count), 0);
        get()->version = SQLDA_VERSION1;
        get()->sqln = static_cast<ISC_SHORT>(count);
    }
};

std::string readBlob(FirebirdDatabase& database, Transaction& transaction, ISC_QUAD id,
                     std::string_view sql) {
    Blob blob;
    Status status;
    isc_open_blob2(status.get(), database.attachment().get(), transaction.get(), blob.get(), &id, 0,
                   nullptr);
    checkStatement(status, sql);
    std::string text;
    char buffer[SegmentBytes];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result =
            isc_get_segment(status.get(), blob.get(), &length, sizeof buffer, buffer);
        if (result == isc_segstr_eof) break;
        if (result != 0 && result != isc_segment) checkStatement(status, sql);
        text.append(buffer, length);
    }
    blob.close(sql);
    return text;
}

// A new blob holding `bytes`, created in `transaction` (which the row taking it must use).
ISC_QUAD writeBlob(FirebirdDatabase& database, Transaction& transaction, std::string_view bytes,
                   std::string_view sql) {
    ISC_QUAD id{};
    Blob blob;
    Status status;
    clearFloatingPointFlags();
    isc_create_blob2(status.get(), database.attachment().get(), transaction.get(), blob.get(), &id,
                     0, nullptr);
    checkStatement(status, sql);
    for (size_t at = 0; at < bytes.size(); at += SegmentBytes) {
        const size_t length = std::min(SegmentBytes, bytes.size() - at);
        isc_put_segment(status.get(), blob.get(), static_cast<unsigned short>(length),
                        bytes.data() + at);
        checkStatement(status, sql);
    }
    blob.close(sql);
    return id;
}

bool isIdentifierCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A statement whose binary literals (x'0A1B') longer than the engine takes in a literal are
// parameter markers instead, and the bytes of each marker, in order.
struct BoundStatement {
    std::string sql;
    std::vector<std::string> values;
};

// Finds the long binary literals of `sql` outside quoted texts, names and comments. Returns
// nothing when there is none (the statement runs as it is).
std::optional<BoundStatement> bindLongBinaryLiterals(const std::string& sql) {
    // A shorter statement cannot hold one.
    if (sql.size() < 2 * FirebirdBinaryLiteralBytes + 3) return std::nullopt;
    BoundStatement bound;
    size_t copied = 0;
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"') { // a text or a quoted name: its quote doubled inside
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != c) continue;
                if (i + 1 < sql.size() && sql[i + 1] == c) {
                    ++i;
                    continue;
                }
                break;
            }
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            i = std::min(sql.size(), sql.find('\n', i));
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
            continue;
        }
        const bool literalStart = (c == 'x' || c == 'X') && i + 1 < sql.size() &&
                                  sql[i + 1] == '\'' &&
                                  (i == 0 || !isIdentifierCharacter(sql[i - 1]));
        if (!literalStart) {
            ++i;
            continue;
        }
        const size_t digits = i + 2;
        const size_t end = sql.find('\'', digits);
        if (end == std::string::npos) break; // unterminated: the engine says so
        const size_t count = end - digits;
        bool hex = count % 2 == 0;
        for (size_t k = digits; hex && k < end; ++k)
            hex = hexDigit(sql[k]) >= 0;
        if (hex && count / 2 > FirebirdBinaryLiteralBytes) {
            std::string bytes(count / 2, '\0');
            for (size_t k = 0; k < bytes.size(); ++k)
                bytes[k] = static_cast<char>(hexDigit(sql[digits + 2 * k]) * 16 +
                                             hexDigit(sql[digits + 2 * k + 1]));
            bound.sql.append(sql, copied, i - copied).append("?");
            bound.values.push_back(std::move(bytes));
            copied = end + 1;
        }
        i = end + 1;
    }
    if (bound.values.empty()) return std::nullopt;
    bound.sql.append(sql, copied, std::string::npos);
    return bound;
}

// Runs `sql` in `transaction`; binary literals too long for the engine go as bound blobs.
void executeIn(FirebirdDatabase& database, Transaction& transaction, const std::string& sql) {
    Status status;
    const std::optional<BoundStatement> bound = bindLongBinaryLiterals(sql);
    if (!bound) {
        isc_dsql_execute_immediate(status.get(), database.attachment().get(), transaction.get(), 0,
                                   sql.c_str(), SQL_DIALECT_V6, nullptr);
        checkStatement(status, sql);
        return;
    }
    const size_t count = bound->values.size();
    std::vector<char> buffer(XSQLDA_LENGTH(count), 0);
    XSQLDA* sqlda = reinterpret_cast<XSQLDA*>(buffer.data());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = sqlda->sqld = static_cast<ISC_SHORT>(count);
    std::vector<ISC_QUAD> ids(count);
    std::vector<short> notNull(count, 0);
    for (size_t p = 0; p < count; ++p) {
        ids[p] = writeBlob(database, transaction, bound->values[p], sql);
        XSQLVAR& var = sqlda->sqlvar[p];
        var.sqltype = SQL_BLOB | 1;
        var.sqlsubtype = 0;
        var.sqllen = sizeof(ISC_QUAD);
        var.sqldata = reinterpret_cast<char*>(&ids[p]);
        var.sqlind = &notNull[p];
    }
    isc_dsql_execute_immediate(status.get(), database.attachment().get(), transaction.get(), 0,
                               bound->sql.c_str(), SQL_DIALECT_V6, sqlda);
    checkStatement(status, sql);
}

// An exact decimal text of `value` scaled by 10^scale (scale < 0).
std::string scaledText(int64_t value, int scale) {
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const size_t places = static_cast<size_t>(-scale);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
    return negative ? "-" + digits : digits;
}

} // namespace

std::unique_ptr<FirebirdDatabase> FirebirdDatabase::create(const std::string& path) {
    prepareEmbeddedEngine();
    std::unique_ptr<FirebirdDatabase> database(new FirebirdDatabase(path));
    const std::string dpb = databaseParameters(true);
    Status status;
    const ProcessSignalsKept signals;
    isc_create_database(status.get(), 0, path.c_str(), database->attachment_.get(),
                        static_cast<short>(dpb.size()), dpb.data(), 0);
    if (status.failed())
        throw EngineError("The embedded Firebird engine cannot create the database " + path + ": " +
                          status.message());
    return database;
}

std::unique_ptr<FirebirdDatabase> FirebirdDatabase::attach(const std::string& path) {
    prepareEmbeddedEngine();
    std::unique_ptr<FirebirdDatabase> database(new FirebirdDatabase(path));
    const std::string dpb = databaseParameters(false);
    Status status;
    const ProcessSignalsKept signals;
    isc_attach_database(status.get(), 0, path.c_str(), database->attachment_.get(),
                        static_cast<short>(dpb.size()), dpb.data());
    checkDocument(status, "Cannot open the Firebird database " + path);
    return database;
}

FirebirdDatabase::~FirebirdDatabase() {
    if (StopRequest::raised()) {
        // The process ends on a stop, and the database's folder goes with it: rolling the
        // rows back and writing the engine's cache out on detaching would only delay that.
        rows_.abandon();
        attachment_.abandon();
        return;
    }
    rows_.rollback();
    attachment_.detach();
}

void FirebirdDatabase::execute(const std::string& sql) {
    if (isInsert(sql)) {
        executeIn(*this, rowTransaction(), sql);
        rowWritten();
        return;
    }
    commitRows();
    // A key or an index built over many rows takes a while: a stop cancels it.
    const StopRequest::Cancellation cancel([this] {
        Status status;
        fb_cancel_operation(status.get(), attachment_.get(), fb_cancel_raise);
    });
    StopRequest::throwIfRaised();
    Transaction transaction;
    transaction.start(attachment_, false);
    executeIn(*this, transaction, sql);
    // A definition the engine can only check at commit (a key the rows break) fails here.
    Status commit;
    isc_commit_transaction(commit.get(), transaction.get());
    checkStatement(commit, sql);
}

Transaction& FirebirdDatabase::rowTransaction() {
    if (!rows_.isOpen()) rows_.start(attachment_, true);
    return rows_;
}

void FirebirdDatabase::rowWritten() {
    if (++rowsInTransaction_ >= rowsPerTransaction) commitRows();
}

void FirebirdDatabase::commitRows() {
    rowsInTransaction_ = 0;
    rows_.commit("Cannot commit the rows written into " + path_);
}

namespace {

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

} // namespace

void FirebirdDatabase::checkQuery(const std::string& sql) {
    Transaction transaction;
    transaction.start(attachment_, false);
    SqlStatement statement;
    statement.allocate(attachment_, sql);
    BoundResult result;
    prepareBound(transaction, statement, sql, result);
    statement.free();
    transaction.commit("Cannot end the query's transaction");
}

std::vector<Row> FirebirdDatabase::query(const std::string& sql) {
    commitRows();
    Transaction transaction;
    transaction.start(attachment_, false);
    SqlStatement statement;
    statement.allocate(attachment_, sql);
    BoundResult result;
    prepareBound(transaction, statement, sql, result);
    XsqldaBuffer& out = result.out;
    std::vector<short>& nulls = result.nulls;
    const int count = out.get()->sqld;
    Status status;
    isc_dsql_execute(status.get(), transaction.get(), statement.get(), SQL_DIALECT_V6, nullptr);
    checkStatement(status, sql);
    std::vector<Row> rows;
    for (;;) {
        const ISC_STATUS fetched =
            isc_dsql_fetch(status.get(), statement.get(), SQL_DIALECT_V6, out.get());
        if (fetched == 100) break;
        checkStatement(status, sql);
        Row row(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const XSQLVAR& var = out.get()->sqlvar[i];
            Value& value = row[i];
            if ((var.sqltype & 1) && nulls[i] < 0) continue;
            const char* data = var.sqldata;
            switch (var.sqltype & ~1) {
            case SQL_VARYING: {
                short length;
                std::memcpy(&length, data, sizeof length);
                value.setText(std::string_view(data + 2, static_cast<size_t>(length)));
                break;
            }
            case SQL_TEXT:
                value.setText(std::string_view(data, static_cast<size_t>(var.sqllen)));
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                int64_t n = 0;
                if ((var.sqltype & ~1) == SQL_SHORT) {
                    int16_t v;
                    std::memcpy(&v, data, sizeof v);
                    n = v;
                } else if ((var.sqltype & ~1) == SQL_LONG) {
                    int32_t v;
                    std::memcpy(&v, data, sizeof v);
                    n = v;
                } else {
                    std::memcpy(&n, data, sizeof n);
                }
                if (var.sqlscale < 0)
                    value.setDecimal(scaledText(n, var.sqlscale));
                else
                    value.setInteger(n);
                break;
            }
            case SQL_DOUBLE: {
                double v;
                std::memcpy(&v, data, sizeof v);
                value.setDouble(v);
                break;
            }
            case SQL_FLOAT: {
                float v;
                std::memcpy(&v, data, sizeof v);
                value.setSingle(v);
                break;
            }
            case SQL_BOOLEAN:
                value.setBoolean(*data != 0);
                break;
            case SQL_TYPE_DATE: {
                ISC_DATE date;
                std::memcpy(&date, data, sizeof date);
                DateTime v;
                decodeDate(date, v);
                value.setDateTime(v);
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP stamp;
                std::memcpy(&stamp, data, sizeof stamp);
                DateTime v;
                decodeDate(stamp.timestamp_date, v);
                decodeTime(stamp.timestamp_time, v);
                value.setDateTime(v);
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, data, sizeof id);
                if (var.sqlsubtype == 1)
                    value.setText(readBlob(*this, transaction, id, sql));
                else
                    value.setBinary(readBlob(*this, transaction, id, sql));
                break;
            }
            default:
                throw SqlError("A column of type " +
                               std::to_string(var.sqltype & ~1) +
                               " cannot be read, in statement [" + sql + "]");
            }
        }
        rows.push_back(std::move(row));
    }
    statement.free();
    transaction.commit("Cannot end the query's transaction");
    return rows;
}

void FirebirdDatabase::close() {
    commitRows();
    attachment_.detachChecked("Cannot close the Firebird database " + path_);
}

void FirebirdDatabase::restore(const std::string& backupPath, const std::string& databasePath) {
    Service service;
    service.attach();
    std::string request{isc_action_svc_restore};
    appendItem16(request, isc_spb_bkp_file, backupPath);
    appendItem16(request, isc_spb_dbname, databasePath);
    appendSpbNumber(request, isc_spb_options, isc_spb_res_create);
    service.run(request, "Cannot restore the Firebird backup " + backupPath);
    std::error_code error;
    if (!std::filesystem::exists(databasePath, error))
        throw DocumentError("The Firebird backup " + backupPath + " was not restored");
}

// One parameter's value buffers; sqldata points into the one that the value's type uses.
struct FirebirdRowWriter::Parameter {
    short nullFlag = 0;
    bool integerNumber = false; // a Number bound as BIGINT rather than DOUBLE PRECISION
    bool exactDecimal = false;  // the column is NUMERIC with a scale (see the constructor)
    bool decimalText = false;   // a Number bound as its text
    int64_t integer = 0;
    double real = 0;
    char boolean = 0;
    ISC_DATE date = 0;
    ISC_TIMESTAMP timestamp{};
    ISC_QUAD blobId{};
    bool inBlob = false; // a text column's value went into blobId rather than varying
    std::string varying; // 2-byte length, then the bytes
    std::string text;    // scratch
};

FirebirdRowWriter::FirebirdRowWriter(FirebirdDatabase& database, const TableSchema& schema)
    : database_(database), schema_(schema) {
    std::string columns, marks;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        if (!columns.empty()) columns += ", ", marks += ", ";
        sql::appendIdentifier(columns, schema.columnNames.size() > i ? schema.columnNames[i]
                                                                     : schema.fields[i].name);
        marks += "?";
        fieldIndexes_.push_back(i);
    }
    sql_ = "INSERT INTO " + schema.quotedName + " (" + columns + ") VALUES (" + marks + ")";
    statement_.allocate(database.attachment(), sql_);
    Status status;
    isc_dsql_prepare(status.get(), database.rowTransaction().get(), statement_.get(), 0,
                     sql_.c_str(), SQL_DIALECT_V6, nullptr);
    checkStatement(status, sql_);
    parameters_.resize(fieldIndexes_.size());
    sqlda_.assign(XSQLDA_LENGTH(parameters_.size()), 0);
    XSQLDA* sqlda = reinterpret_cast<XSQLDA*>(sqlda_.data());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = sqlda->sqld = static_cast<ISC_SHORT>(parameters_.size());
    // Which parameters go into exact decimal columns (NUMERIC(p,s), s > 0): a fraction bound
    // as a double would reach them rounded twice, so theirs go as text, which the engine reads
    // exactly as it reads the literal.
    if (!parameters_.empty()) {
        Status describe;
        isc_dsql_describe_bind(describe.get(), statement_.get(), SQL_DIALECT_V6, sqlda);
        checkStatement(describe, sql_);
        for (size_t p = 0; p < parameters_.size(); ++p)
            parameters_[p].exactDecimal = sqlda->sqlvar[p].sqlscale < 0;
    }
}

FirebirdRowWriter::~FirebirdRowWriter() = default;

void FirebirdRowWriter::insert(const RowBatch& batch, size_t index) {
    XSQLDA* sqlda = reinterpret_cast<XSQLDA*>(sqlda_.data());
    Transaction& transaction = database_.rowTransaction();
    const std::string& text = batch.text();
    size_t at = batch.rowStart(index);
    for (size_t p = 0; p < parameters_.size(); ++p) {
        const int32_t length = batch.lengths()[index * parameters_.size() + p];
        Parameter& parameter = parameters_[p];
        if (length < 0) {
            parameter.nullFlag = -1;
            parameter.varying.assign(2, '\0');
        } else {
            bind(parameter, schema_.columns[fieldIndexes_[p]],
                 std::string_view(text).substr(at, static_cast<size_t>(length)));
            at += static_cast<size_t>(length);
        }
        sqlda->sqlvar[p].sqlind = &parameter.nullFlag;
    }
    // Each value is sent in its own type; the engine converts it to the column's.
    for (size_t p = 0; p < parameters_.size(); ++p) {
        Parameter& parameter = parameters_[p];
        XSQLVAR& var = sqlda->sqlvar[p];
        const ColumnMapping& column = schema_.columns[fieldIndexes_[p]];
        var.sqlscale = 0;
        var.sqlsubtype = 0;
        if (parameter.nullFlag < 0) {
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = 0;
            var.sqldata = parameter.varying.data();
            continue;
        }
        if (column.form == ValueForm::Binary || parameter.inBlob) {
            var.sqltype = SQL_BLOB | 1;
            var.sqlsubtype = column.form == ValueForm::Binary ? 0 : 1;
            var.sqllen = sizeof(ISC_QUAD);
            var.sqldata = reinterpret_cast<char*>(&parameter.blobId);
            continue;
        }
        switch (parameter.decimalText ? ValueForm::Text : column.form) {
        case ValueForm::Number:
            if (parameter.integerNumber) {
                var.sqltype = SQL_INT64 | 1;
                var.sqllen = sizeof(int64_t);
                var.sqldata = reinterpret_cast<char*>(&parameter.integer);
            } else {
                var.sqltype = SQL_DOUBLE | 1;
                var.sqllen = sizeof(double);
                var.sqldata = reinterpret_cast<char*>(&parameter.real);
            }
            break;
        case ValueForm::Boolean:
            var.sqltype = SQL_BOOLEAN | 1;
            var.sqllen = 1;
            var.sqldata = &parameter.boolean;
            break;
        case ValueForm::Date:
            var.sqltype = SQL_TYPE_DATE | 1;
            var.sqllen = sizeof(ISC_DATE);
            var.sqldata = reinterpret_cast<char*>(&parameter.date);
            break;
        case ValueForm::Timestamp:
            var.sqltype = SQL_TIMESTAMP | 1;
            var.sqllen = sizeof(ISC_TIMESTAMP);
            var.sqldata = reinterpret_cast<char*>(&parameter.timestamp);
            break;
        default:
            var.sqltype = SQL_VARYING | 1;
            var.sqlsubtype = UnicodeCharset;
            var.sqllen = static_cast<ISC_SHORT>(parameter.varying.size() - 2);
            var.sqldata = parameter.varying.data();
            break;
        }
    }
    Status status;
    clearFloatingPointFlags();
    isc_dsql_execute(status.get(), transaction.get(), statement_.get(), SQL_DIALECT_V6, sqlda);
    checkStatement(status, sql_);
    database_.rowWritten();
}

namespace {

// Reads the digits of `text` from `at` as a number of at least one digit.
int readNumber(std::string_view text, size_t& at, size_t maxDigits) {
    int value = 0;
    size_t digits = 0;
    while (at < text.size() && digits < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[at])))
        value = value * 10 + (text[at++] - '0'), ++digits;
    if (digits == 0) throw std::invalid_argument("Type mismatch: date expected");
    return value;
}

void expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        throw std::invalid_argument("Type mismatch: date expected");
    ++at;
}

// yyyy-mm-dd, the date part of a row batch's date and timestamp values.
DateTime readDate(std::string_view text, size_t& at) {
    DateTime v{};
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    v.year = readNumber(text, at, 9) * (negative ? -1 : 1);
    expect(text, at, '-');
    v.month = readNumber(text, at, 2);
    expect(text, at, '-');
    v.day = readNumber(text, at, 2);
    return v;
}

// yyyy-mm-dd hh:mm:ss[.f[f[f[f]]]]: at most the 100 microseconds a Firebird timestamp holds.
DateTime readTimestamp(std::string_view text) {
    size_t at = 0;
    DateTime v = readDate(text, at);
    expect(text, at, ' ');
    v.hour = readNumber(text, at, 2);
    expect(text, at, ':');
    v.minute = readNumber(text, at, 2);
    expect(text, at, ':');
    v.second = readNumber(text, at, 2);
    if (at < text.size()) {
        expect(text, at, '.');
        const size_t start = at;
        int fraction = readNumber(text, at, 4);
        for (size_t n = at - start; n < 4; ++n)
            fraction *= 10;
        v.millisecond = fraction / 10;
        v.tick = fraction % 10 * 1000;
    }
    if (at != text.size()) throw std::invalid_argument("Type mismatch: date expected");
    return v;
}

} // namespace

void FirebirdRowWriter::bind(Parameter& parameter, const ColumnMapping& column,
                             std::string_view text) {
    parameter.nullFlag = 0;
    parameter.integerNumber = false;
    parameter.inBlob = false;
    parameter.decimalText = false;
    switch (column.form) {
    case ValueForm::Number: {
        // Whole numbers as BIGINT, others as the double their decimal text reads back as, or
        // for an exact decimal column as the text itself.
        const char* end = text.data() + text.size();
        if (text.find_first_of(".eE") == std::string_view::npos) {
            const auto result = std::from_chars(text.data(), end, parameter.integer);
            if (result.ec == std::errc() && result.ptr == end) {
                parameter.integerNumber = true;
                return;
            }
        }
        const auto result = std::from_chars(text.data(), end, parameter.real);
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parameter.real))
            throw std::invalid_argument("Type mismatch: number expected");
        if (parameter.exactDecimal) {
            parameter.decimalText = true;
            break; // bound as text below
        }
        return;
    }
    case ValueForm::Boolean:
        // The plain form is a number: 0 for No, anything else (-1, 1) for Yes.
        parameter.boolean = text == "0" ? 0 : 1;
        return;
    case ValueForm::Date: {
        size_t at = 0;
        const DateTime date = readDate(text, at);
        if (at != text.size()) throw std::invalid_argument("Type mismatch: date expected");
        parameter.date = encodeDate(date);
        return;
    }
    case ValueForm::Timestamp: {
        const DateTime stamp = readTimestamp(text);
        parameter.timestamp.timestamp_date = encodeDate(stamp);
        parameter.timestamp.timestamp_time = encodeTime(stamp);
        return;
    }
    case ValueForm::Binary: // the bytes themselves
        parameter.blobId = writeBlob(database_, database_.rowTransaction(), text, sql_);
        return;
    default:
        break;
    }
    // Text, already cut to the column's length.
    if (text.size() > MaxVaryingBytes) {
        if (!column.blob && column.form != ValueForm::Memo)
            throw std::invalid_argument("Text too long for a VARCHAR column");
        parameter.blobId = writeBlob(database_, database_.rowTransaction(), text, sql_);
        parameter.inBlob = true;
        return;
    }
    parameter.varying.resize(2 + text.size());
    const auto length = static_cast<uint16_t>(text.size());
    std::memcpy(parameter.varying.data(), &length, 2);
    std::memcpy(parameter.varying.data() + 2, text.data(), text.size());
}

} // namespace varrowmere
