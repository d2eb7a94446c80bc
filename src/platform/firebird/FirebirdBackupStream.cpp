#include "platform/firebird/FirebirdBackupStream.h"

#include "convert/run/BaseDocument.h"
#include "platform/firebird/FbClient.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varrowmere {

namespace {

// The engine writes its backup in blocks of 256 kB: a FIFO of 1 MB lets it run a few blocks
// ahead of the reader (the system may allow less; the default 64 kB works too, only slower).
constexpr int fifoBytes = 1 << 20;

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

FirebirdBackupStream::FirebirdBackupStream(const std::string& databasePath,
                                           const std::string& fifoPath, StopToken* stop)
    : stop_(stop), what_("Cannot back up the Firebird database " + databasePath), fifoPath_(fifoPath) {
    ended_ = ::eventfd(0, EFD_CLOEXEC);
    if (ended_ < 0) throw DocumentError(systemError(what_ + ": cannot make an eventfd"));
    if (::mkfifo(fifoPath_.c_str(), 0600) != 0) {
        const std::string message = systemError(what_ + ": cannot make the FIFO " + fifoPath_);
        ::close(ended_);
        throw DocumentError(message);
    }
    // Non-blocking: opening does not wait for the engine; readSome() waits in poll() instead.
    fd_ = ::open(fifoPath_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        const std::string message = systemError(what_ + ": cannot open the FIFO " + fifoPath_);
        ::unlink(fifoPath_.c_str());
        ::close(ended_);
        throw DocumentError(message);
    }
    ::fcntl(fd_, F_SETPIPE_SZ, fifoBytes);

    std::string request{isc_action_svc_backup};
    firebird::appendItem16(request, isc_spb_dbname, databasePath);
    firebird::appendItem16(request, isc_spb_bkp_file, fifoPath_);
    // A new database holds no old record versions to collect.
    firebird::appendSpbNumber(request, isc_spb_options, isc_spb_bkp_no_garbage_collect);
    try {
        thread_ = std::thread([this, request] { serve(request); });
    } catch (const std::system_error& e) {
        ::close(fd_);
        ::unlink(fifoPath_.c_str());
        ::close(ended_);
        throw DocumentError(what_ + ": cannot start a thread: " + e.what());
    }
}

void FirebirdBackupStream::serve(const std::string& request) {
    try {
        firebird::Service service; // detached before the end is signalled
        service.attach();
        service.run(request, what_);
    } catch (const std::exception& e) {
        error_ = e.what();
    } catch (const Cancelled&) {
        error_ = what_ + ": stopped";
    }
    const uint64_t one = 1;
    while (::write(ended_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

FirebirdBackupStream::~FirebirdBackupStream() {
    // The engine must not be left writing into a FIFO nobody reads (nor be cut off: a write
    // to a FIFO without reader raises SIGPIPE), so what it still writes is read and dropped.
    // After a signal's stop the rest of the backup is not waited for: the reading end is
    // closed, and the engine's next write fails (the stopping program ignores SIGPIPE), which
    // ends it, or the process ends first. The window's Stop ends only the run: the engine may
    // not have opened the FIFO yet, and would wait for a reader for ever, so what it writes is
    // read and dropped to its end.
    try {
        char drop[65536];
        while (!atEnd_ && !(stop_ && stop_->bySignal()) &&
               readSome(drop, sizeof drop, false) > 0) {
        }
    } catch (const DocumentError&) {
        // The FIFO cannot be read: only the thread is waited for.
    } catch (const Cancelled&) {
    }
    ::close(fd_);
    fd_ = -1;
    if (thread_.joinable()) thread_.join();
    ::close(ended_);
    ::unlink(fifoPath_.c_str());
}

size_t FirebirdBackupStream::readSome(char* buffer, size_t size, bool heedStop) {
    for (;;) {
        // 0: no writer (not yet, or gone); -1 EAGAIN: a writer but no data yet.
        const ssize_t count = ::read(fd_, buffer, size);
        if (count > 0) return static_cast<size_t>(count);
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            throw DocumentError(systemError(what_ + ": cannot read the FIFO " + fifoPath_));
        // All the engine wrote before its end was in the FIFO for the read above.
        if (engineEnded_) {
            atEnd_ = true;
            return 0;
        }
        // Wait for the engine's end, and while the engine may still write, for data. Before
        // any writer has come, poll() does not report the FIFO's end; after the writer has
        // gone it does at once, so from then on only the end is waited for.
        // A stop is looked for every tenth of a second while the engine works.
        if (stop_ && heedStop) stop_->throwIfRaised();
        pollfd ready[2] = {{ended_, POLLIN, 0}, {fd_, POLLIN, 0}};
        if (::poll(ready, writerGone_ ? 1 : 2, 100) < 0) {
            if (errno == EINTR) continue;
            throw DocumentError(systemError(what_ + ": cannot wait for the FIFO " + fifoPath_));
        }
        if (ready[0].revents & POLLIN) engineEnded_ = true;
        if ((ready[1].revents & POLLHUP) && !(ready[1].revents & POLLIN)) writerGone_ = true;
    }
}

void FirebirdBackupStream::finish() {
    if (thread_.joinable()) thread_.join();
    if (!error_.empty()) throw DocumentError(error_);
    if (bytesRead_ == 0) throw DocumentError(what_ + ": the engine wrote no backup");
}

size_t FirebirdBackupStream::read(char* buffer, size_t size) {
    if (size == 0) return 0;
    if (stop_) stop_->reached(RunStage::Backup);
    const size_t count = atEnd_ ? 0 : readSome(buffer, size);
    if (count == 0) {
        finish(); // the end of a complete backup only once the engine says it ended well
        return 0;
    }
    bytesRead_ += count;
    return count;
}

} // namespace varrowmere
