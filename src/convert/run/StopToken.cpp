/*
 * Implements the per-run stop token. raise() keeps the first reason with a compare-exchange and
 * writes one byte to the wake descriptor, if one is set. stop() does the same and then runs the
 * cancellations on the calling thread. Cancellations sit in the token's map under its mutex, and
 * each entry lives as long as its Cancellation object.
 */
#include "convert/run/StopToken.h"

#include <cerrno>
#include <unistd.h>

namespace varrowmere {

const char* runStageName(RunStage stage) {
    switch (stage) {
    case RunStage::File: return "file";
    case RunStage::Row: return "row";
    case RunStage::Statement: return "statement";
    case RunStage::Fault: return "fault";
    case RunStage::Reading: return "reading";
    case RunStage::Keys: return "keys";
    case RunStage::Checkpoint: return "checkpoint";
    case RunStage::Backup: return "backup";
    case RunStage::Zip: return "zip";
    case RunStage::Rename: return "rename";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

void StopToken::raise(int reason) noexcept {
    const int savedErrno = errno;
    int none = 0;
    // A stored 0 would read as no stop, so a reason of 0 becomes ByUser (-1), for which bySignal()
    // is false.
    reason_.compare_exchange_strong(none, reason != 0 ? reason : ByUser);
    const int fd = wakeFd_.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void StopToken::stop(int reason) {
    raise(reason);
    runCancellations();
}

void StopToken::throwIfRaised() const {
    if (raised()) throw Cancelled{};
}

void StopToken::runCancellations() {
    std::lock_guard lock(mutex_);
    for (auto& [id, cancel] : cancellations_)
        cancel();
}

void StopToken::wakeOnRaise(int fd) noexcept {
    wakeFd_.store(fd);
    // A stop raised before the watcher could hear of it.
    if (raised()) raise(reason());
}

StopToken::Cancellation::Cancellation(StopToken& token, std::function<void()> cancel)
    : token_(token) {
    std::lock_guard lock(token_.mutex_);
    id_ = token_.nextCancellation_++;
    token_.cancellations_.emplace(id_, std::move(cancel));
}

StopToken::Cancellation::~Cancellation() {
    std::lock_guard lock(token_.mutex_);
    token_.cancellations_.erase(id_);
}

} // namespace varrowmere
