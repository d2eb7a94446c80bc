/*
 * Wraps the Firebird client API's handles and status vectors. Each call fills a Status, and
 * checkDocument and checkStatement turn a failed one into Cancelled, DocumentError or SqlError
 * carrying the broken rule. Attachment, Transaction, SqlStatement and Blob hold a handle that
 * returns to zero once released, so a second release does nothing. Service attaches to the
 * embedded engine's service manager after prepareEmbeddedEngine has set its folders, and runs
 * requests built with the append helpers.
 */
#include "platform/firebird/FbClient.h"

#include "convert/run/BaseDocument.h"
#include "convert/run/StopToken.h"
#include "platform/odb/TempFolder.h"
#include "platform/process/SynchronousSignals.h"

#include <cstdlib>
#include <iterator>
#include <mutex>

namespace varrowmere::firebird {

// Every Firebird call here gets a fresh Status, so its destruction runs
// restoreSynchronousSignalHandlers after each call.
Status::~Status() {
    restoreSynchronousSignalHandlers();
}

std::string Status::message() const {
    std::string text;
    const ISC_STATUS* cursor = vector_;
    char line[1024];
    // fb_interpret moves cursor past each message it renders, so every error in the vector is
    // joined in order, separated by "; ".
    while (fb_interpret(line, sizeof line, &cursor) > 0) {
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text.empty() ? "unknown Firebird error" : text;
}

namespace {

// Calls `visit` with every error code of a status vector until it returns true; returns whether
// one did.
template <class Visit> bool anyCode(const ISC_STATUS* vector, size_t size, Visit visit) {
    // Stops at isc_arg_end or at the array's end; i + 1 < size keeps the read of each argument
    // inside the array.
    for (size_t i = 0; i + 1 < size && vector[i] != isc_arg_end;) {
        const ISC_STATUS type = vector[i];
        if (type == isc_arg_gds && visit(vector[i + 1])) return true;
        i += type == isc_arg_cstring ? 3 : 2; // a counted string has its length and its text
    }
    return false;
}

BrokenRule ruleOf(ISC_STATUS code) {
    switch (code) {
    case isc_no_dup:
    case isc_unique_key_violation:
        return BrokenRule::Duplicate;
    case isc_not_valid: // a column's validation; for our columns, NOT NULL
    case isc_cannot_make_not_null:
        return BrokenRule::Null;
    case isc_foreign_key:
        return BrokenRule::MissingReference;
    case isc_check_constraint:
        return BrokenRule::Check;
    default:
        return BrokenRule::None;
    }
}

} // namespace

// The first code with a known rule decides. A failed status with no such code gives None, so its
// SqlError carries no rule.
BrokenRule Status::brokenRule() const {
    BrokenRule rule = BrokenRule::None;
    if (failed())
        anyCode(vector_, std::size(vector_), [&](ISC_STATUS code) {
            rule = ruleOf(code);
            return rule != BrokenRule::None;
        });
    return rule;
}

// An I/O code anywhere in the vector counts, even when other errors come before it.
bool Status::ioFailure() const {
    if (!failed()) return false;
    return anyCode(vector_, std::size(vector_), [](ISC_STATUS code) {
        switch (code) {
        case isc_io_error:
        case isc_io_create_err:
        case isc_io_open_err:
        case isc_io_close_err:
        case isc_io_read_err:
        case isc_io_write_err:
        case isc_io_delete_err:
        case isc_io_access_err:
        case isc_io_32bit_exceeded_err:
        case isc_lock_dir_access:
            return true;
        default:
            return false;
        }
    });
}

namespace {
// These three are saved and put back around the service attach, so any handlers the attach
// installs for them are undone.
constexpr int KeptSignals[] = {SIGINT, SIGTERM, SIGHUP};
} // namespace

// Saves the current action of each kept signal; the destructor reinstalls them, so an object that
// spans a call undoes what that call changed.
ProcessSignalsKept::ProcessSignalsKept() {
    for (size_t i = 0; i < std::size(KeptSignals); ++i)
        ::sigaction(KeptSignals[i], nullptr, &saved_[i]);
}

ProcessSignalsKept::~ProcessSignalsKept() {
    for (size_t i = 0; i < std::size(KeptSignals); ++i)
        ::sigaction(KeptSignals[i], &saved_[i], nullptr);
}

// Work that a stop cancelled (fb_cancel_operation) ends with the engine's "cancelled": the stop,
// not a fault. What else fails after a stop the driver takes for the stop too.
bool cancelled(const Status& status) {
    return status.code() == isc_cancelled;
}

void checkDocument(Status& status, const std::string& what) {
    if (cancelled(status)) throw Cancelled{};
    if (status.failed()) throw DocumentError(what + ": " + status.message());
}

// Cancellation is tested first, then I/O failure, which fails the whole document rather than one
// statement. Only what remains becomes an SqlError naming the statement and the rule it broke.
void checkStatement(Status& status, std::string_view sql) {
    if (cancelled(status)) throw Cancelled{};
    if (status.ioFailure()) throw DocumentError("Firebird I/O failure: " + status.message());
    if (status.failed()) {
        throw SqlError(status.message() + " in statement [" + std::string(sql) + "]",
                       status.brokenRule());
    }
}

// Service::attach calls this first, so the variables are set before the engine's first call;
// call_once keeps concurrent attaches from racing on setenv.
void prepareEmbeddedEngine() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The engine reads these once, at its first call, for the life of the process; the
        // folder therefore lives as long as the process.
        static TempFolder folder("varrowmere-firebird");
        ::setenv("FIREBIRD_LOCK", folder.path().c_str(), 1);
        ::setenv("FIREBIRD_TMP", folder.path().c_str(), 1);
    });
}

// The status is dropped because a failure here cannot be reported. handle_ is cleared either way,
// so the object never detaches twice.
void Attachment::detach() noexcept {
    if (!handle_) return;
    Status status;
    isc_detach_database(status.get(), &handle_);
    handle_ = 0;
}

// Like detach, but the handle is cleared before the check, so a throw leaves nothing to detach
// again.
void Attachment::detachChecked(const std::string& what) {
    if (!handle_) return;
    Status status;
    isc_detach_database(status.get(), &handle_);
    handle_ = 0;
    checkDocument(status, what);
}

void Transaction::start(Attachment& attachment, bool bulk) {
    // Asks for write access, concurrency isolation and waiting on lock conflicts; a bulk
    // transaction also asks the engine not to keep its automatic undo log.
    std::string tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    if (bulk) tpb.push_back(isc_tpb_no_auto_undo);
    Status status;
    // The 1 is the number of databases the transaction spans.
    isc_start_transaction(status.get(), &handle_, 1, attachment.get(),
                          static_cast<unsigned short>(tpb.size()), tpb.data());
    checkDocument(status, "Cannot start a transaction");
}

void Transaction::commit(const std::string& what) {
    if (!handle_) return;
    Status status;
    isc_commit_transaction(status.get(), &handle_);
    // A failed commit is rolled back before the error is thrown. The reset below runs only on
    // success; otherwise rollback has already cleared the handle.
    if (status.failed()) {
        rollback();
        checkDocument(status, what);
    }
    handle_ = 0;
}

void Transaction::rollback() noexcept {
    if (!handle_) return;
    Status status;
    isc_rollback_transaction(status.get(), &handle_);
    handle_ = 0;
}

void SqlStatement::allocate(Attachment& attachment, std::string_view sqlForErrors) {
    Status status;
    isc_dsql_allocate_statement(status.get(), attachment.get(), &handle_);
    checkStatement(status, sqlForErrors);
}

void SqlStatement::free() noexcept {
    if (!handle_) return;
    Status status;
    // DSQL_drop releases the statement handle itself, not only its cursor.
    isc_dsql_free_statement(status.get(), &handle_, DSQL_drop);
    handle_ = 0;
}

void Blob::cancel() noexcept {
    if (!handle_) return;
    Status status;
    isc_cancel_blob(status.get(), &handle_);
    handle_ = 0;
}

// A blob that fails to close is cancelled; the handle is cleared in both cases before any throw.
void Blob::close(std::string_view sqlForErrors) {
    Status status;
    isc_close_blob(status.get(), &handle_);
    if (status.failed()) cancel();
    handle_ = 0;
    checkStatement(status, sqlForErrors);
}

Service::~Service() {
    if (!handle_) return;
    Status status;
    isc_service_detach(status.get(), &handle_);
}

void Service::attach() {
    prepareEmbeddedEngine();
    std::string spb{isc_spb_version, isc_spb_current_version};
    appendItem(spb, isc_spb_user_name, "SYSDBA");
    Status status;
    char name[] = "service_mgr";
    // The kept signals get their handlers back once the attach returns or throws.
    const ProcessSignalsKept signals;
    isc_service_attach(status.get(), 0, name, &handle_, static_cast<unsigned short>(spb.size()),
                       spb.data());
    checkDocument(status, "Cannot reach the embedded Firebird engine's services");
}

// Starts a request and drains its output line by line, discarding the text. An error the service
// meets shows up in a query's status and is thrown from there.
void Service::run(const std::string& request, const std::string& what) {
    Status status;
    isc_service_start(status.get(), &handle_, nullptr, static_cast<unsigned short>(request.size()),
                      const_cast<char*>(request.data()));
    checkDocument(status, what);
    // The service has ended when it gives an empty line; an error it met arrives in the status.
    const char items[] = {isc_info_svc_line};
    char buffer[4096];
    for (;;) {
        Status query;
        isc_service_query(query.get(), &handle_, nullptr, 0, nullptr, sizeof items, items,
                          sizeof buffer, buffer);
        checkDocument(query, what);
        if (buffer[0] != isc_info_svc_line) break;
        // The line's length, two bytes little-endian, follows its tag. A zero length, or a first
        // byte other than the line tag, means the service has finished.
        const auto length = isc_vax_integer(buffer + 1, 2);
        if (length == 0) break;
    }
}

// Writes the item, one length byte, then the text.
void appendItem(std::string& buffer, char item, std::string_view text) {
    buffer.push_back(item);
    buffer.push_back(static_cast<char>(text.size()));
    buffer.append(text);
}

// Writes the item, a two-byte little-endian length, then the text: 300 bytes of text give the
// length bytes 0x2C 0x01.
void appendItem16(std::string& buffer, char item, std::string_view text) {
    buffer.push_back(item);
    buffer.push_back(static_cast<char>(text.size() & 0xFF));
    buffer.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
    buffer.append(text);
}

// Writes the item, a length of 4, then the value little-endian: 0x01020304 gives item, 04, 04, 03,
// 02, 01.
void appendNumberItem(std::string& buffer, char item, uint32_t value) {
    buffer.push_back(item);
    buffer.push_back(4);
    for (int i = 0; i < 4; ++i)
        buffer.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// No length byte: the item is followed directly by the value's four little-endian bytes.
void appendSpbNumber(std::string& buffer, char item, uint32_t value) {
    buffer.push_back(item);
    for (int i = 0; i < 4; ++i)
        buffer.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace varrowmere::firebird
