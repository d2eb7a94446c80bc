/*
 * Saves the four signals' handlers into kept and reinstalls them on restore. recorded is set with
 * release only after every save, so an acquiring restore sees whole handlers; a restore before any
 * keep does nothing.
 */
#include "platform/process/SynchronousSignals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace varrowmere {

namespace {

constexpr int SynchronousSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction kept[std::size(SynchronousSignals)];
std::atomic<bool> recorded{false};

} // namespace

void keepSynchronousSignalHandlers() {
    for (size_t i = 0; i < std::size(SynchronousSignals); ++i)
        ::sigaction(SynchronousSignals[i], nullptr, &kept[i]);
    recorded.store(true, std::memory_order_release);
}

void restoreSynchronousSignalHandlers() {
    if (!recorded.load(std::memory_order_acquire)) return;
    for (size_t i = 0; i < std::size(SynchronousSignals); ++i)
        ::sigaction(SynchronousSignals[i], &kept[i], nullptr);
}

} // namespace varrowmere
