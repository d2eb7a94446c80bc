/*
 * Wraps one HSQLDB JDBC connection and one reusable Statement, both held as JNI global references,
 * and runs SQL through them with the method ids JdbcApi looked up once. open fills a Properties
 * object, connects through the driver and creates the statement. execute, executeSeries, query and
 * checkQuery each open a local frame so their local references are freed on return, and pass every
 * Java call through check, which turns a pending Java exception into a C++ error. Only execute
 * runs under a JavaCallStop when a stop token is set. close, run by the destructor and by move
 * assignment, closes the statement and then the connection; once connection_ is empty, every other
 * method throws.
 */
#include "platform/office/JdbcConnection.h"

#include <optional>

#include "convert/run/BaseDocument.h"
#include "convert/values/Utf.h"
#include "platform/office/HsqldbRowInserter.h"
#include "platform/office/JavaCallStop.h"
#include "platform/office/JdbcApi.h"
#include "platform/office/JniArrays.h"
#include "platform/office/JniLocalFrame.h"

namespace varrowmere {

JdbcConnection JdbcConnection::open(const std::string& url, const Properties& properties) {
    JdbcApi& api = JdbcApi::instance();
    JNIEnv* env = api.env();
    JniLocalFrame frame(env);

    jobject props = env->NewObject(api.propertiesClass, api.propertiesNew);
    api.check(env, "Creating connection properties");
    for (const auto& [name, value] : properties) {
        // A frame per property frees its two strings each time round, so a long property list does
        // not pile up local references.
        JniLocalFrame inner(env);
        env->CallObjectMethod(props, api.propertiesSetProperty, api.string(env, name),
                              api.string(env, value));
        api.check(env, "Setting connection property " + name);
    }
    jobject driver = env->NewObject(api.driverClass, api.driverNew);
    api.check(env, "Creating the HSQLDB driver");
    jobject connection =
        env->CallObjectMethod(driver, api.driverConnect, api.string(env, url), props);
    api.check(env, "Connecting to " + url);
    // A JDBC driver returns null rather than throwing for an address it does not handle.
    if (!connection) throw DocumentError("The HSQLDB driver does not accept the address " + url);
    jobject statement = env->CallObjectMethod(connection, api.connectionCreateStatement);
    // The connection is closed before throwing because no JdbcConnection will own it; check
    // reports a pending Java exception, otherwise the null statement is reported.
    if (env->ExceptionCheck() || !statement) {
        env->CallVoidMethod(connection, api.connectionClose);
        api.check(env, "Creating a statement");
        throw DocumentError("The connection to " + url + " gave no statement object");
    }
    // Global references outlive the local frame, which frees the driver, the properties and the
    // local copies.
    return JdbcConnection(api, JniGlobalRef<>(env, connection), JniGlobalRef<>(env, statement));
}

JdbcConnection::~JdbcConnection() {
    close();
}

JdbcConnection::JdbcConnection(JdbcConnection&& other) noexcept = default;

// The current connection is closed first so its Java objects are not left open when they are
// overwritten.
JdbcConnection& JdbcConnection::operator=(JdbcConnection&& other) noexcept {
    if (this != &other) {
        close();
        api_ = other.api_;
        stop_ = other.stop_;
        connection_ = std::move(other.connection_);
        statement_ = std::move(other.statement_);
        series_ = std::move(other.series_);
    }
    return *this;
}

void JdbcConnection::execute(const std::string& sql) {
    if (!connection_) throw DocumentError("The database connection is closed");
    JNIEnv* env = api_->env();
    JniLocalFrame frame(env);
    // The guard is set up before checking the token, so a stop raised earlier is caught by
    // throwIfRaised and one raised later ends the Java call; no stop falls between the two.
    std::optional<JavaCallStop> stop;
    if (stop_) {
        stop.emplace(*api_, env, *stop_);
        stop_->throwIfRaised();
    }
    env->CallBooleanMethod(statement_.get(), api_->statementExecute, api_->string(env, sql));
    api_->check(env, "Running a statement");
}

bool JdbcConnection::takesSeries() const {
    return api_ && api_->statementSeriesNew;
}

Statement::SeriesOutcome JdbcConnection::executeSeries(std::span<const std::string_view> texts) {
    if (!connection_) throw DocumentError("The database connection is closed");
    Statement::SeriesOutcome outcome;
    // An empty list returns ran 0 without touching Java or creating the series object.
    if (texts.empty()) return outcome;
    JNIEnv* env = api_->env();
    if (!api_->statementSeriesNew)
        throw DocumentError(
            "The helper classes for series of statements are not on the class path");
    // The series object wraps statement_ and is created on first use, then kept for the
    // connection's life.
    if (!series_) {
        JniLocalFrame frame(env);
        jobject series =
            env->NewObject(api_->statementSeriesClass, api_->statementSeriesNew, statement_.get());
        api_->check(env, "Preparing a series of statements");
        series_ = JniGlobalRef<>(env, series);
    }

    // Java counts text in UTF-16 units: the texts go end to end, each with its length.
    seriesText_.clear();
    seriesLengths_.clear();
    // Lengths are in UTF-16 units: texts "ab" and "é" give seriesText_ "abé" and lengths {2, 1},
    // though "é" is two bytes in UTF-8.
    for (const std::string_view text : texts) {
        const size_t before = seriesText_.size();
        appendUtf16(seriesText_, text);
        seriesLengths_.push_back(static_cast<jint>(seriesText_.size() - before));
    }
    JniLocalFrame frame(env);
    jcharArray chars = jni::charsToJava(env, seriesText_, "the statements");
    jintArray lengths = jni::toJava<jint>(env, seriesLengths_, "the statements");
    const jint ran = env->CallIntMethod(series_.get(), api_->statementSeriesRun, chars, lengths);
    api_->check(env, "Running statements");
    outcome.ran = static_cast<size_t>(ran);
    // Fewer than all means one statement failed; rethrow makes Java throw that failure and check
    // turns it into a C++ error, which is stored in outcome with the count instead of being
    // thrown. If rethrow throws nothing, a DocumentError is stored.
    if (outcome.ran < texts.size()) {
        try {
            env->CallVoidMethod(series_.get(), api_->statementSeriesRethrow);
            api_->check(env, "Running a statement");
            throw DocumentError("A statement failed without saying why");
        } catch (...) {
            outcome.failure = std::current_exception();
        }
    }
    return outcome;
}

std::vector<TextRow> JdbcConnection::query(const std::string& sql) {
    if (!connection_) throw DocumentError("The database connection is closed");
    JNIEnv* env = api_->env();
    JniLocalFrame frame(env);
    jobject results =
        env->CallObjectMethod(statement_.get(), api_->statementExecuteQuery, api_->string(env, sql));
    api_->check(env, "Running a query");
    jobject meta = env->CallObjectMethod(results, api_->resultSetGetMetaData);
    api_->check(env, "Reading the result's columns");
    const jint columns = env->CallIntMethod(meta, api_->metaDataColumnCount);
    api_->check(env, "Reading the result's columns");

    std::vector<TextRow> rows;
    while (true) {
        const jboolean more = env->CallBooleanMethod(results, api_->resultSetNext);
        api_->check(env, "Reading a row");
        if (!more) break;
        TextRow row;
        row.reserve(static_cast<size_t>(columns));
        // JDBC numbers columns from 1.
        for (jint column = 1; column <= columns; ++column) {
            // A frame per cell frees each string as soon as it is copied, so a large result does
            // not pile up local references.
            JniLocalFrame cell(env, 4);
            auto value = static_cast<jstring>(
                env->CallObjectMethod(results, api_->resultSetGetString, column));
            api_->check(env, "Reading a value");
            if (value) {
                row.emplace_back(api_->text(env, value));
            } else {
                row.emplace_back(std::nullopt);
            }
        }
        rows.push_back(std::move(row));
    }
    // Reached only after every row has been read; if check throws earlier, the frame still drops
    // the local references.
    env->CallVoidMethod(results, api_->resultSetClose);
    api_->check(env, "Closing a result");
    return rows;
}

void JdbcConnection::checkQuery(const std::string& sql) {
    if (!connection_) throw DocumentError("The database connection is closed");
    JNIEnv* env = api_->env();
    JniLocalFrame frame(env);
    // The query is prepared and closed but never run, so parse errors come back through check
    // without reading any rows; statementClose works here because PreparedStatement extends
    // Statement.
    jobject prepared = env->CallObjectMethod(connection_.get(), api_->connectionPrepareStatement,
                                             api_->string(env, sql));
    api_->check(env, "Preparing a query");
    env->CallVoidMethod(prepared, api_->statementClose);
    api_->check(env, "Closing a prepared query");
}

std::unique_ptr<RowInserter> JdbcConnection::prepareRows(const RowBatch& shape) {
    if (!connection_) throw DocumentError("The database connection is closed");
    // Returns null rather than throwing when the helper classes are absent.
    if (!api_->rowInserterNew) return nullptr;
    return std::make_unique<HsqldbRowInserter>(*api_, connection_.get(), shape);
}

bool JdbcConnection::stopStatementLog() {
    if (!connection_) throw DocumentError("The database connection is closed");
    // Without the helper class there is no log to stop, and the result is false.
    if (!api_->statementLogStop) return false;
    JNIEnv* env = api_->env();
    const jboolean stopped =
        env->CallStaticBooleanMethod(api_->statementLogClass, api_->statementLogStop, connection_.get());
    api_->check(env, "Stopping the statement log");
    return stopped == JNI_TRUE;
}

// env() may throw when the thread cannot attach, which is caught. Each ExceptionClear lets the
// connection close even after the statement's close threw. The references are reset in every case,
// so a second close returns early.
void JdbcConnection::close() noexcept {
    if (!connection_) return;
    try {
        JNIEnv* env = api_->env();
        env->CallVoidMethod(statement_.get(), api_->statementClose);
        env->ExceptionClear();
        env->CallVoidMethod(connection_.get(), api_->connectionClose);
        env->ExceptionClear();
    } catch (...) {
        // No JNI environment for this thread: the engine closes them with its database.
    }
    series_.reset();
    statement_.reset();
    connection_.reset();
}

} // namespace varrowmere
