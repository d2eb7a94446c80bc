/*
 * Keeps one long-lived QThread with a worker object on it. start queues jobs to that worker, so
 * jobs run one after another, and calls coming back from a job reach the window's thread through
 * queued or blocking queued invocation.
 */
#include "ConversionThread.h"

#include <QMetaObject>
#include <QObject>
#include <exception>

namespace varrowmere {

ConversionThread::ConversionThread(QObject* window) : window_(window), worker_(new QObject) {
    thread_.setObjectName(QStringLiteral("conversion"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

ConversionThread::~ConversionThread() {
    thread_.quit();
    thread_.wait();
    // The worker is deleted only after the thread has finished, so no queued job can still be
    // running on it.
    delete worker_;
}

void ConversionThread::start(std::function<void()> job, std::function<void()> finished) {
    QObject* window = window_;
    QMetaObject::invokeMethod(
        worker_,
        [job = std::move(job), finished = std::move(finished), window] {
            job();
            QMetaObject::invokeMethod(window, finished, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void ConversionThread::callOnWindow(const std::function<void()>& call) {
    // A blocking queued call to the thread that is already running would wait on itself forever.
    if (QThread::currentThread() == window_->thread()) {
        call();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        window_,
        [&] {
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

void ConversionThread::postToWindow(std::function<void()> call) {
    QMetaObject::invokeMethod(window_, std::move(call), Qt::QueuedConnection);
}

} // namespace varrowmere
