#include "platform/firebird/FirebirdBackupStream.h"

#include "convert/BaseDocument.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace varrowmere {

namespace {

// How far the engine may run ahead of the reader.
constexpr size_t maxQueuedBytes = 8u << 20;
constexpr size_t chunkBytes = 64u << 10;

} // namespace

FirebirdBackupStream::FirebirdBackupStream(const std::string& databasePath)
    : what_("Cannot back up the Firebird database " + databasePath) {
    service_.attach();
    std::string request{isc_action_svc_backup};
    firebird::appendItem16(request, isc_spb_dbname, databasePath);
    // "stdout": the backup comes back through the service's output rather than into a file.
    firebird::appendItem16(request, isc_spb_bkp_file, "stdout");
    // A new database holds no old record versions to collect.
    firebird::appendSpbNumber(request, isc_spb_options, isc_spb_bkp_no_garbage_collect);
    service_.start(request, what_);
    thread_ = std::thread([this] { drain(); });
}

FirebirdBackupStream::~FirebirdBackupStream() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
        chunks_.clear();
        queuedBytes_ = 0;
    }
    changed_.notify_all();
    thread_.join();
}

void FirebirdBackupStream::drain() {
    std::string error;
    try {
        for (;;) {
            std::string chunk(chunkBytes, '\0');
            const size_t count = service_.readOutput(chunk.data(), chunk.size(), what_);
            if (count == 0) break;
            chunk.resize(count);
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return abandoned_ || queuedBytes_ < maxQueuedBytes; });
            if (abandoned_) continue; // dropped, but the service still runs to its end
            queuedBytes_ += chunk.size();
            chunks_.push_back(std::move(chunk));
            lock.unlock();
            changed_.notify_all();
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        error_ = std::move(error);
    }
    changed_.notify_all();
}

size_t FirebirdBackupStream::read(char* buffer, size_t size) {
    if (offset_ == current_.size()) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !chunks_.empty() || ended_; });
        if (chunks_.empty()) {
            // Ended: an error the engine met comes before any end of data.
            if (!error_.empty()) throw DocumentError(error_);
            if (bytesRead_ == 0) throw DocumentError(what_ + ": the engine wrote no backup");
            return 0;
        }
        current_ = std::move(chunks_.front());
        chunks_.pop_front();
        queuedBytes_ -= current_.size();
        offset_ = 0;
        lock.unlock();
        changed_.notify_all();
    }
    const size_t count = std::min(size, current_.size() - offset_);
    std::memcpy(buffer, current_.data() + offset_, count);
    offset_ += count;
    bytesRead_ += count;
    return count;
}

} // namespace varrowmere
