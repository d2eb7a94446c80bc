#pragma once
// One JDBC connection to an HSQLDB database inside the JVM, with one statement object that runs
// every SQL text given to it. Auto-commit is on, as for a fresh JDBC connection.

#include "convert/run/BaseDocument.h"
#include "platform/office/JniGlobalRef.h"

#include <jni.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varrowmere {

class JdbcApi;

// A result row as text; distinct from the engine's typed Row of source values.
using TextRow = std::vector<std::optional<std::string>>;

class JdbcConnection {
  public:
    using Properties = std::vector<std::pair<std::string, std::string>>;

    // Connects through org.hsqldb.jdbcDriver. Throws SqlError or DocumentError.
    static JdbcConnection open(const std::string& url, const Properties& properties);

    ~JdbcConnection();
    JdbcConnection(JdbcConnection&& other) noexcept;
    JdbcConnection& operator=(JdbcConnection&& other) noexcept;
    JdbcConnection(const JdbcConnection&) = delete;
    JdbcConnection& operator=(const JdbcConnection&) = delete;

    // From now on `stop` (the run's) ends a statement the engine is running, wherever it is
    // (see JavaCallStop); none: statements run to their end.
    void stopWith(StopToken* stop) { stop_ = stop; }

    // Runs the text once. Throws SqlError when the engine rejects it, DocumentError otherwise,
    // Cancelled when the stop given to stopWith is raised.
    void execute(const std::string& sql);
    // Whether our helper classes are on the class path, so that executeSeries() can be used.
    bool takesSeries() const;
    // Runs the texts in order until one fails (see Statement::executeSeries), in one call into
    // the JVM. Throws DocumentError when !takesSeries().
    Statement::SeriesOutcome executeSeries(std::span<const std::string_view> texts);
    // Runs a query and returns every row as text (null stays null).
    std::vector<TextRow> query(const std::string& sql);
    // Prepares the query (HSQLDB compiles it: names, types, functions) and closes it unrun.
    // Throws SqlError when the engine refuses it.
    void checkQuery(const std::string& sql);
    // Prepares batches of rows shaped like `shape` (see HsqldbRowInserter); nullptr when our
    // helper classes are not on the class path. Throws SqlError or DocumentError.
    std::unique_ptr<RowInserter> prepareRows(const RowBatch& shape);
    // Stops the text log of the database's statements (see StatementLog.java). False when our
    // helper classes are not on the class path: the log then stays on.
    bool stopStatementLog();
    // Closes the statement and the connection; later calls do nothing.
    void close() noexcept;
    bool isOpen() const { return static_cast<bool>(connection_); }

  private:
    JdbcConnection(JdbcApi& api, JniGlobalRef<> connection, JniGlobalRef<> statement)
        : api_(&api), connection_(std::move(connection)), statement_(std::move(statement)) {}

    JdbcApi* api_ = nullptr;
    StopToken* stop_ = nullptr;
    JniGlobalRef<> connection_;
    JniGlobalRef<> statement_;
    JniGlobalRef<> series_;     // our StatementSeries on statement_, made when first used
    std::u16string seriesText_; // reused for every series
    std::vector<jint> seriesLengths_;
};

} // namespace varrowmere
