/*
 * Keeps one stop request for the whole process. raise() records the first reason in an atomic and
 * writes a byte to the watcher's pipe, using only atomics and write(). watch() creates the pipe
 * and starts a detached thread that blocks on it, runs the registered cancellations, waits out the
 * grace time, then takes the exit gate and ends the process. Cancellations are kept in a
 * mutex-guarded map under increasing ids, and each entry lives as long as its Cancellation object.
 */
#include "convert/run/StopRequest.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace varrowmere {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "raise() runs in signal handlers");
std::atomic<int> pendingReason{0};
std::atomic<int> wakeFd{-1}; // written by raise(), read by the watcher

std::mutex& cancellationMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<unsigned long, std::function<void()>>& cancellations() {
    static std::map<unsigned long, std::function<void()>> registered;
    return registered;
}
unsigned long nextCancellation = 1;

void runCancellations() {
    std::lock_guard lock(cancellationMutex());
    for (auto& [id, cancel] : cancellations())
        cancel();
}

void watchForStop(int readFd, std::chrono::milliseconds grace,
                  const std::function<void(int)>& forcedExit) {
    char byte = 0;
    // Retries only a read that a signal interrupted; data, end of file or any other error all
    // count as the stop.
    while (::read(readFd, &byte, 1) < 0 && errno == EINTR) {
    }
    runCancellations();
    std::this_thread::sleep_for(grace);
    // The run has not ended by itself: what it still does is dropped.
    std::lock_guard gate(StopRequest::exitGate());
    const int reason = StopRequest::reason();
    if (forcedExit) forcedExit(reason);
    ::_exit(128 + reason);
}

} // namespace

void StopRequest::raise(int reason) noexcept {
    const int savedErrno = errno;
    int none = 0;
    // The exchange succeeds only while the stored value is 0, so the first reason stays; a reason
    // of 0 or below is stored as 1.
    pendingReason.compare_exchange_strong(none, reason > 0 ? reason : 1);
    const int fd = wakeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    // Restores errno so that a handler interrupting other code leaves that code's errno unchanged.
    errno = savedErrno;
}

int StopRequest::reason() noexcept {
    return pendingReason.load(std::memory_order_relaxed);
}

void StopRequest::throwIfRaised() {
    if (raised()) throw Cancelled{};
}

void StopRequest::watch(std::chrono::milliseconds grace, std::function<void(int)> forcedExit) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return; // stops are then only checked, never forced
    std::thread(watchForStop, fds[0], grace, std::move(forcedExit)).detach();
    // The descriptor is published after the thread has started, so a raise() that came earlier
    // wrote nothing. Re-raising keeps the reason as it is and only writes the byte.
    wakeFd.store(fds[1]);
    // A stop raised before the watcher could hear of it.
    if (raised()) raise(reason());
}

std::mutex& StopRequest::exitGate() {
    static std::mutex gate;
    return gate;
}

StopRequest::Cancellation::Cancellation(std::function<void()> cancel) {
    std::lock_guard lock(cancellationMutex());
    id_ = nextCancellation++;
    cancellations().emplace(id_, std::move(cancel));
}

StopRequest::Cancellation::~Cancellation() {
    std::lock_guard lock(cancellationMutex());
    cancellations().erase(id_);
}

void StopRequest::holdAt(std::string_view stage) {
#ifdef VARROWMERE_STAGE_HOLDS
    // Read on the first call only; later changes to the environment are not seen.
    static const char* held = std::getenv("VARROWMERE_HOLD_AT");
    if (!held || stage != held) return;
    if (const char* fd = std::getenv("VARROWMERE_HOLD_FD")) {
        const std::string line = std::string(stage) + "\n";
        [[maybe_unused]] const ssize_t written =
            ::write(std::atoi(fd), line.data(), line.size());
    }
    // VARROWMERE_HOLD_PASS: the stage is only announced, and runs on (to stop it midway).
    if (std::getenv("VARROWMERE_HOLD_PASS")) return;
    // Polls every 5 ms for up to 60000 ms, and ends early once a stop is raised.
    for (int waited = 0; !raised() && waited < 60000; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
#else
    (void)stage;
#endif
}

} // namespace varrowmere
