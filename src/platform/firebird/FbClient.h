#pragma once
// Owners for the handles of Firebird's client library (fbclient, used here with the embedded
// engine: no server, no network) and the conversion of its status vectors into exceptions.
// Every handle is released by its owner, in every path.

#include "convert/run/BaseDocument.h"

#include <csignal>
#include <cfenv>
#include <cstdint>
#include <ibase.h>
#include <string>
#include <string_view>

namespace varrowmere::firebird {

// The status vector of one call, with the engine's message text.
// The status of calls into the engine. When it goes, the JVM's signal handlers are put back
// over those the engine left (see SynchronousSignals.h).
class Status {
  public:
    Status() = default;
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    ISC_STATUS* get() { return vector_; }
    bool failed() const { return vector_[0] == 1 && vector_[1] != 0; }
    // The engine's message lines joined by "; ".
    std::string message() const;
    // The SQLCODE-independent error number (isc_...), 0 when none.
    ISC_STATUS code() const { return failed() ? vector_[1] : 0; }
    // The engine could not read or write a file (disk full, a folder it may not write in, a
    // file gone): an error of the I/O family anywhere in the vector. Every later statement on
    // the same database would meet it too.
    bool ioFailure() const;
    // The rule of a table the refused statement would break, by the error codes of the vector
    // (a definition refused at commit names the rule after a general code).
    BrokenRule brokenRule() const;

  private:
    ISC_STATUS_ARRAY vector_{};
};

// Throws DocumentError with `what` and the engine's message when the call failed.
void checkDocument(Status& status, const std::string& what);
// Throws SqlError ("<message> in statement [<sql>]") when it failed;
// an I/O failure is the database's, not the statement's: DocumentError ("Firebird I/O failure:
// <message>").
void checkStatement(Status& status, std::string_view sql);

// The embedded engine installs handlers of its own for SIGINT, SIGTERM and SIGHUP when it
// starts, and on those signals shuts its attachments down by itself (every statement then
// fails with "connection shutdown"). While one of these lives, the calls that can start the
// engine run; afterwards the process's own handlers are back, so a signal reaches the program,
// which stops the run and cancels the engine's work in its own order.
class ProcessSignalsKept {
  public:
    ProcessSignalsKept();
    ~ProcessSignalsKept();
    ProcessSignalsKept(const ProcessSignalsKept&) = delete;
    ProcessSignalsKept& operator=(const ProcessSignalsKept&) = delete;

  private:
    struct sigaction saved_[3];
};

// Prepares the process for the embedded engine once, before its first call: the engine's lock
// and temporary files go to a private folder of this process, removed when it ends.
void prepareEmbeddedEngine();

// The client library saves the caller's floating-point environment on entry to every call and
// puts it back on return (two environment loads, the dearest part of a call that inserts one
// row) unless that environment is exactly the default one. Ordinary arithmetic leaves the
// sticky "inexact" flag set, so a loop that calls the engine per row clears the flags first:
// nothing here reads them, and the library then leaves the environment alone.
inline void clearFloatingPointFlags() {
#if defined(__SSE__) && (defined(__x86_64__) || defined(__i386__))
    // Only the SSE flags: the x87 ones are not touched by this program's arithmetic, and
    // feclearexcept would reload the whole x87 environment to clear them.
    unsigned int csr;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));
    if (csr & 0x3f) {
        csr &= ~0x3fu;
        __asm__ volatile("ldmxcsr %0" : : "m"(csr));
    }
#else
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

class Attachment {
  public:
    Attachment() = default;
    ~Attachment() { detach(); }
    Attachment(Attachment&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
    Attachment& operator=(Attachment&&) = delete;
    Attachment(const Attachment&) = delete;

    isc_db_handle* get() { return &handle_; }
    bool isOpen() const { return handle_ != 0; }
    // Detaches; errors are swallowed (the caller checks with detachChecked when it matters).
    void detach() noexcept;
    void detachChecked(const std::string& what);
    // Lets go of the handle without telling the engine (the process is about to end).
    void abandon() noexcept { handle_ = 0; }

  private:
    isc_db_handle handle_ = 0;
};

class Transaction {
  public:
    Transaction() = default;
    // Rolls back a transaction still open.
    ~Transaction() { rollback(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Starts a read-write transaction; `bulk` drops the undo log kept for a whole-transaction
    // rollback, which large loads do not need.
    void start(Attachment& attachment, bool bulk);
    isc_tr_handle* get() { return &handle_; }
    bool isOpen() const { return handle_ != 0; }
    void commit(const std::string& what);
    void rollback() noexcept;
    // Lets go of the handle without telling the engine (the process is about to end).
    void abandon() noexcept { handle_ = 0; }

  private:
    isc_tr_handle handle_ = 0;
};

class SqlStatement {
  public:
    SqlStatement() = default;
    ~SqlStatement() { free(); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    void allocate(Attachment& attachment, std::string_view sqlForErrors);
    isc_stmt_handle* get() { return &handle_; }
    void free() noexcept;

  private:
    isc_stmt_handle handle_ = 0;
};

class Blob {
  public:
    Blob() = default;
    ~Blob() { cancel(); }
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    isc_blob_handle* get() { return &handle_; }
    void cancel() noexcept;
    void close(std::string_view sqlForErrors);

  private:
    isc_blob_handle handle_ = 0;
};

class Service {
  public:
    Service() = default;
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Attaches to the embedded engine's service manager.
    void attach();
    // Starts an action (a complete service request buffer) and waits until it has ended.
    void run(const std::string& request, const std::string& what);

  private:
    isc_svc_handle handle_ = 0;
};

// Parameter buffer items.
void appendItem(std::string& buffer, char item, std::string_view text);   // 1-byte length
void appendItem16(std::string& buffer, char item, std::string_view text); // 2-byte length
void appendNumberItem(std::string& buffer, char item, uint32_t value);    // 4-byte DPB value
void appendSpbNumber(std::string& buffer, char item, uint32_t value);     // 4 bytes, no length

} // namespace varrowmere::firebird
