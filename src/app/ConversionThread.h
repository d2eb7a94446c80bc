#pragma once
// The thread a window's conversions run on, one run at a time, and the way calls from a run
// come back to the window's thread. One thread serves every run of the window, so the Java
// virtual machine attaches it once.

#include <QThread>
#include <functional>

class QObject;

namespace varrowmere {

class ConversionThread {
  public:
    // `window` lives on the thread that handles the window's events.
    explicit ConversionThread(QObject* window);
    // Ends the thread; the last run must have ended.
    ~ConversionThread();
    ConversionThread(const ConversionThread&) = delete;
    ConversionThread& operator=(const ConversionThread&) = delete;

    // Runs `job` on the conversion thread, then `finished` on the window's thread.
    void start(std::function<void()> job, std::function<void()> finished);

    // Runs `call` on the window's thread and waits until it returns; whatever it throws is
    // thrown here. Called on the window's thread it runs at once.
    void callOnWindow(const std::function<void()>& call);
    // Queues `call` to run on the window's thread, after every call queued before it.
    void postToWindow(std::function<void()> call);

  private:
    QObject* window_;
    QThread thread_;
    QObject* worker_; // lives on thread_; the target of started jobs
};

} // namespace varrowmere
