#pragma once
// A run's request to stop. The front end that starts a run makes its token (the batch converter
// raises it from its signal handler, the window from its Stop button and when it is closed) and
// hands it to the driver, which hands it to the engines. The driver checks it between steps;
// work that runs long inside an engine (a zip being written, a backup) polls it; and an engine
// call that cannot poll (a checkpoint, a statement on a server) registers a Cancellation for as
// long as it runs, which the stop runs at once.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace varrowmere {

// Thrown to stop a run at once (a stop was asked for, or the window that runs it was closed).
// It is not a failure: nothing reports it as one, and every scope lets it through.
class Cancelled {};

// The points of a run that a stage hook hears of (see StageHook).
enum class RunStage {
    File,       // before each file
    Row,        // before each row (`row`: its number in its table)
    Statement,  // before each statement run or listed (a row sent as text, a design step)
    Fault,      // a fault is about to be reported
    Reading,    // the file's catalog has been read; its document is next
    Keys,       // a table's rows are in; its keys, indexes and rules are next
    Checkpoint, // HSQLDB's database is about to be closed and written out
    Backup,     // the Firebird database's backup is being read into the document
    Zip,        // the document's package is being written
    Rename,     // the finished package is about to take the document's place
};

// Its name in lower case ("file", "row", ..., "rename").
const char* runStageName(RunStage stage);

class StopToken;

// Told of every stage of a run, on the thread that reaches it. The program runs without one;
// tests inject one to hold a run at a chosen stage or to stop it there. It may raise the token
// and may throw Cancelled.
class StageHook {
  public:
    virtual ~StageHook() = default;
    virtual void reached(RunStage stage, long long row, StopToken& stop) = 0;
};

class StopToken {
  public:
    // The reason of a stop that no signal asked for (the window's Stop).
    static constexpr int ByUser = -1;

    StopToken() = default;
    StopToken(const StopToken&) = delete;
    StopToken& operator=(const StopToken&) = delete;

    // Records the stop (the first reason stays) and wakes the descriptor given to wakeOnRaise.
    // Safe in a signal handler; the registered cancellations run where runCancellations is
    // called.
    void raise(int reason) noexcept;
    // Records the stop and runs the registered cancellations on this thread (the window's Stop).
    void stop(int reason = ByUser);
    // The reason of the stop (a signal number, or ByUser), 0 while none has been raised.
    int reason() const noexcept { return reason_.load(std::memory_order_relaxed); }
    bool raised() const noexcept { return reason() != 0; }
    // A signal's stop ends the process; the window's Stop ends only the run.
    bool bySignal() const noexcept { return reason() > 0; }
    // Throws Cancelled when a stop has been raised.
    void throwIfRaised() const;

    // Runs every cancellation registered now (from a thread woken by raise()).
    void runCancellations();
    // raise() writes one byte to `fd` (a pipe a watcher thread reads).
    void wakeOnRaise(int fd) noexcept;

    // Held while a finished document is moved into place, and by whoever ends the process on
    // a stop: a document is either in place before the stop is acted on, or never.
    std::mutex& exitGate() { return exitGate_; }

    // The hook told of every stage; none (the default) in the program itself.
    void setStageHook(StageHook* hook) { hook_ = hook; }
    // Tells the hook, if any, that `stage` is reached.
    void reached(RunStage stage, long long row = 0) {
        if (hook_) hook_->reached(stage, row, *this);
    }

    // While it lives, `cancel` runs when the token's stop is raised (on the thread that stops
    // it, or the watcher's). It must be safe to call from another thread while the registering
    // thread works. Code that registers one checks the token after doing so.
    class Cancellation {
      public:
        Cancellation(StopToken& token, std::function<void()> cancel);
        ~Cancellation();
        Cancellation(const Cancellation&) = delete;
        Cancellation& operator=(const Cancellation&) = delete;

      private:
        StopToken& token_;
        unsigned long id_;
    };

  private:
    static_assert(std::atomic<int>::is_always_lock_free, "raise() runs in signal handlers");
    std::atomic<int> reason_{0};
    std::atomic<int> wakeFd_{-1};
    std::mutex mutex_; // over the cancellations
    std::map<unsigned long, std::function<void()>> cancellations_;
    unsigned long nextCancellation_ = 1;
    std::mutex exitGate_;
    StageHook* hook_ = nullptr;
};

} // namespace varrowmere
