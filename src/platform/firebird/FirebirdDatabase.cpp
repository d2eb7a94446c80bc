/*
 * Runs SQL against one embedded Firebird database file, created or attached through the static
 * factories, and restores backups through the service manager. INSERT statements join one long
 * bulk transaction that is committed every rowsPerTransaction rows. Any other statement first
 * commits those pending rows, then runs and commits in a transaction of its own, where a stop can
 * cancel it. close() commits the last rows and detaches with its errors checked; the destructor
 * instead rolls back and detaches quietly.
 */
#include "platform/firebird/FirebirdDatabase.h"

#include "platform/firebird/FirebirdBinaryLiterals.h"
#include "platform/firebird/FirebirdValues.h"
#include "platform/odb/TempFolder.h"

#include <cctype>
#include <filesystem>
#include <optional>

namespace varrowmere {

using namespace firebird;

namespace {

// Case-insensitive match of the first word after leading blanks: "  insert into t ..." is true,
// while "WITH ... INSERT" and an empty string are false.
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

// Every attachment asks for SYSDBA, UTF8 text and 4096 page buffers; only creation sets the page
// size, the database charset, dialect 3 and force-write off.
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
    // Each long literal becomes a blob written in the same transaction; its id is the marker's
    // value.
    const size_t count = bound->values.size();
    std::vector<char> buffer(XSQLDA_LENGTH(count), 0);
    XSQLDA* sqlda = reinterpret_cast<XSQLDA*>(buffer.data());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = sqlda->sqld = static_cast<ISC_SHORT>(count);
    // ids and notNull must outlive the execute call below, because sqldata and sqlind point into
    // them.
    std::vector<ISC_QUAD> ids(count);
    std::vector<short> notNull(count, 0);
    for (size_t p = 0; p < count; ++p) {
        ids[p] = writeBlob(database.attachment(), transaction, bound->values[p], sql);
        XSQLVAR& var = sqlda->sqlvar[p];
        // The low bit of the type marks the parameter as nullable, and notNull's 0 indicator says
        // that it holds a value.
        var.sqltype = SQL_BLOB | 1;
        var.sqlsubtype = 0;
        var.sqllen = sizeof(ISC_QUAD);
        var.sqldata = reinterpret_cast<char*>(&ids[p]);
        var.sqlind = &notNull[p];
    }
    isc_dsql_execute_immediate(status.get(), database.attachment().get(), transaction.get(), 0,
                               bound->sql.c_str(), SQL_DIALECT_V6, sqlda);
    // Errors name the statement as written, not the rewritten one with markers.
    checkStatement(status, sql);
}

} // namespace

std::unique_ptr<FirebirdDatabase> FirebirdDatabase::create(const std::string& path) {
    prepareEmbeddedEngine();
    std::unique_ptr<FirebirdDatabase> database(new FirebirdDatabase(path));
    const std::string dpb = databaseParameters(true);
    Status status;
    // Kept across the create call so that the engine's own SIGINT, SIGTERM and SIGHUP handlers are
    // replaced again when it returns.
    const ProcessSignalsKept signals;
    isc_create_database(status.get(), 0, path.c_str(), database->attachment_.get(),
                        static_cast<short>(dpb.size()), dpb.data(), 0);
    if (status.failed()) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        // A create failure in a folder that roomBelow flags at 1 MiB (1u << 20 bytes) is reported
        // as a full temporary folder rather than with the engine's message.
        if (roomBelow(folder, 1u << 20))
            throw EngineError("The temporary folder is full: no room for a Firebird database in " +
                              folder + " (set TMPDIR to a folder with room)");
        throw EngineError("The embedded Firebird engine cannot create the database " + path + ": " +
                          status.message());
    }
    return database;
}

std::unique_ptr<FirebirdDatabase> FirebirdDatabase::attach(const std::string& path,
                                                           StopToken* stop) {
    prepareEmbeddedEngine();
    std::unique_ptr<FirebirdDatabase> database(new FirebirdDatabase(path));
    database->stop_ = stop;
    const std::string dpb = databaseParameters(false);
    Status status;
    const ProcessSignalsKept signals;
    isc_attach_database(status.get(), 0, path.c_str(), database->attachment_.get(),
                        static_cast<short>(dpb.size()), dpb.data());
    checkDocument(status, "Cannot open the Firebird database " + path);
    return database;
}

FirebirdDatabase::~FirebirdDatabase() {
    if (stop_ && stop_->bySignal()) {
        // The process ends on a signal's stop, and the database's folder goes with it: rolling
        // the rows back and writing the engine's cache out on detaching would only delay that.
        // After the window's Stop the program goes on, and the database is let go of as usual.
        rows_.abandon();
        attachment_.abandon();
        return;
    }
    // The row transaction ends before the attachment goes, and its uncommitted rows are dropped.
    rows_.rollback();
    attachment_.detach();
}

void FirebirdDatabase::execute(const std::string& sql) {
    // Rows are counted and committed in batches, so a load of many INSERTs does not pay for a
    // commit each.
    if (isInsert(sql)) {
        executeIn(*this, rowTransaction(), sql);
        rowWritten();
        return;
    }
    // Pending rows are committed first, so this statement sees them, and a definition the rows
    // break fails here.
    commitRows();
    // A key or an index built over many rows takes a while: a stop cancels it.
    std::optional<StopToken::Cancellation> cancel;
    if (stop_) {
        // While the cancellation lives, a stop asks the engine to abort the running operation on
        // this attachment.
        cancel.emplace(*stop_, [this] {
            Status status;
            fb_cancel_operation(status.get(), attachment_.get(), fb_cancel_raise);
        });
        stop_->throwIfRaised();
    }
    // If executeIn or the commit throws, this transaction's destructor rolls it back.
    Transaction transaction;
    transaction.start(attachment_, false);
    executeIn(*this, transaction, sql);
    // A definition the engine can only check at commit (a key the rows break) fails here.
    Status commit;
    isc_commit_transaction(commit.get(), transaction.get());
    checkStatement(commit, sql);
}

Transaction& FirebirdDatabase::rowTransaction() {
    // Started lazily in bulk mode, since a failed row load is never rolled back as a whole.
    if (!rows_.isOpen()) rows_.start(attachment_, true);
    return rows_;
}

void FirebirdDatabase::rowWritten() {
    // With rowsPerTransaction N, the Nth insert commits and the count starts again from zero.
    if (++rowsInTransaction_ >= rowsPerTransaction) commitRows();
}

void FirebirdDatabase::commitRows() {
    rowsInTransaction_ = 0;
    rows_.commit("Cannot commit the rows written into " + path_);
}

void FirebirdDatabase::close() {
    commitRows();
    // Unlike the destructor, detach errors are thrown here, so a database that was not written out
    // is reported.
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
    // exists with an error code never throws; a path it cannot check counts as not restored.
    if (!std::filesystem::exists(databasePath, error))
        throw DocumentError("The Firebird backup " + backupPath + " was not restored");
}

} // namespace varrowmere
