/*
 * Runs one job at a time on a single thread that the first post starts. busy_ is set from the
 * moment a job is posted until it has finished: post waits on it, and so does waitIdle. The loop
 * runs each job with the lock released. A job posted before destruction still runs before the
 * thread quits and is joined.
 */
#include "StatementWorker.h"

namespace varrowmere {

StatementWorker::~StatementWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StatementWorker::post(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_; });
    job_ = std::move(job);
    busy_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    lock.unlock();
    changed_.notify_all();
}

void StatementWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_; });
}

void StatementWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return quit_ || busy_; });
        if (busy_) {
            std::function<void()> job = std::move(job_);
            lock.unlock();
            job(); // jobs catch their own exceptions
            lock.lock();
            busy_ = false;
            changed_.notify_all();
        } else if (quit_) {
            return;
        }
    }
}

} // namespace varrowmere
