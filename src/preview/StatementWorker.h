#pragma once
// The thread that runs Execute SQL's statements, so the SQL Preview window keeps handling its
// events while they run. One thread for the window's lifetime: the Java virtual machine
// attaches it once, not at every run.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace varrowmere {

class StatementWorker {
  public:
    StatementWorker() = default;
    // Waits for the job in hand (it must have been asked to stop), then ends the thread.
    ~StatementWorker();
    StatementWorker(const StatementWorker&) = delete;
    StatementWorker& operator=(const StatementWorker&) = delete;

    // Runs `job` on the worker thread and returns at once. One job at a time: a job posted
    // while another runs waits for it.
    void post(std::function<void()> job);
    // Returns when no job runs or waits.
    void waitIdle();

  private:
    void loop();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_; // started by the first post
};

} // namespace varrowmere
