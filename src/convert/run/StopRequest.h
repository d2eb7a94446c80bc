#pragma once
// A request to stop the run now, shared by every part of the process. A front end raises it
// (the batch converter from its signal handler); the driver checks it between steps, work that
// runs long inside an engine (a zip being written, a backup) polls it, and an engine call that
// cannot poll is cancelled by an action registered for as long as the call runs.
//
// When a stop has been raised and the process has not ended within the grace time that
// watch() was given, the watcher ends it itself (see watch): from the signal to the exit is
// bounded whatever an engine is doing.

#include <chrono>
#include <functional>
#include <mutex>
#include <string_view>

namespace varrowmere {

// Thrown to stop a run at once (a stop was asked for, or the window that runs it was closed).
// It is not a failure: nothing reports it as one, and every scope lets it through.
class Cancelled {};

class StopRequest {
  public:
    // Asks for the stop; `reason` is the signal number (> 0). Safe in a signal handler.
    static void raise(int reason) noexcept;
    // The reason of the stop, 0 while none has been raised.
    static int reason() noexcept;
    static bool raised() noexcept { return reason() != 0; }
    // Throws Cancelled when a stop has been raised.
    static void throwIfRaised();

    // Starts the thread that acts on a raised stop: it runs the registered cancellations at
    // once, and when the process is still running `grace` later, it takes the exit gate, calls
    // `forcedExit(reason)` (which removes what the process leaves) and ends the process with
    // status 128 + reason. Called once, before the run.
    static void watch(std::chrono::milliseconds grace, std::function<void(int)> forcedExit);

    // Held while a finished document is moved into place, and by whoever ends the process on
    // a stop: a document is either in place before the stop is acted on, or never.
    static std::mutex& exitGate();

    // While it lives, `cancel` runs (on the watcher's thread) when a stop is raised. It must
    // be safe to call from another thread while the registering thread works.
    class Cancellation {
      public:
        explicit Cancellation(std::function<void()> cancel);
        ~Cancellation();
        Cancellation(const Cancellation&) = delete;
        Cancellation& operator=(const Cancellation&) = delete;

      private:
        unsigned long id_;
    };

    // Test hook: when the environment names `stage` in VARROWMERE_HOLD_AT, writes the stage's
    // name to the file descriptor VARROWMERE_HOLD_FD and waits here until a stop is raised (a
    // minute at most; with VARROWMERE_HOLD_PASS set it goes on at once). Does nothing in
    // builds without test hooks.
    static void holdAt(std::string_view stage);
};

} // namespace varrowmere
