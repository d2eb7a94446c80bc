/*
 * Reads a RowSource ahead on a second thread into two chunks used in turn: the reader fills one
 * while the consumer uses the other, and takeChunk hands a filled chunk over and frees the
 * previous one for refilling. A chunk belongs to the reader while its filled_ is false and to the
 * consumer while it is true, changed under mutex_ and signalled by changed_. Read faults carry the
 * index of the row they came before, and a source exception is rethrown when the consumer reaches
 * the point where it was thrown.
 */
#include "convert/design/PrefetchedRows.h"

namespace varrowmere {

PrefetchedRows::PrefetchedRows(RowSource& source)
    : source_(source), fields_(source.fields()), recordCount_(source.recordCount()) {
    reader_ = std::thread([this] { read(); });
    try {
        takeChunk();
    } catch (...) {
        // The reader has ended with that chunk; the destructor will not run.
        reader_.join();
        throw;
    }
}

PrefetchedRows::~PrefetchedRows() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so a reader waiting for a free chunk sees it; a reader in the middle
        // of a chunk finishes that chunk first.
        stop_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

const Row& PrefetchedRows::row() const {
    return chunks_[current_].rows[index_];
}

void PrefetchedRows::moveNext() {
    if (atEnd_) return;
    ++index_;
    collectFaults();
    if (index_ < chunks_[current_].count) return;
    const Chunk& done = chunks_[current_];
    // The error came after this chunk's last row, so it is thrown by the same moveNext() that
    // would have thrown it on the source.
    if (done.error) {
        atEnd_ = true;
        std::rethrow_exception(done.error);
    }
    if (done.end) {
        atEnd_ = true;
        return;
    }
    takeChunk();
}

void PrefetchedRows::collectFaults() {
    if (!faults_.empty()) faults_.clear();
    const auto& pending = chunks_[current_].faults;
    // A fault tagged 3 was met on the way to row 3, so it becomes current when index_ reaches 3;
    // tags equal to count become current at the end.
    while (nextFault_ < pending.size() && pending[nextFault_].first <= index_)
        faults_.push_back(pending[nextFault_++].second);
}

void PrefetchedRows::takeChunk() {
    // The first take uses chunk 0, then 1, 0, 1, and so on, the same order the reader fills them
    // in.
    const int next = current_ < 0 ? 0 : current_ ^ 1;
    {
        std::unique_lock lock(mutex_);
        if (current_ >= 0) filled_[current_] = false; // the reader may fill it again
        changed_.notify_all();
        // Notifying before waiting wakes a reader that is waiting for the chunk just freed.
        changed_.wait(lock, [&] { return filled_[next]; });
    }
    current_ = next;
    index_ = 0;
    nextFault_ = 0;
    collectFaults();
    const Chunk& chunk = chunks_[next];
    if (chunk.count > 0) return;
    // No row came before the chunk ended: the source's end, or a failure reading its row.
    atEnd_ = true;
    if (chunk.error) std::rethrow_exception(chunk.error);
}

void PrefetchedRows::read() {
    for (int c = 0;; c ^= 1) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || !filled_[c]; });
            if (stop_) return;
        }
        Chunk& chunk = chunks_[c];
        chunk.count = 0;
        chunk.faults.clear();
        chunk.end = false;
        chunk.error = nullptr;
        size_t bytes = 0;
        auto keepFaults = [&] {
            for (const ReadFault& fault : source_.readFaults())
                chunk.faults.emplace_back(chunk.count, fault);
        };
        try {
            // The limits are tested before each row is added, so a chunk holds at least one row
            // unless the source ends or fails first.
            while (chunk.count < ChunkRows && bytes < ChunkBytes) {
                keepFaults(); // those met reaching this row, or the end
                if (source_.atEnd()) {
                    chunk.end = true;
                    break;
                }
                if (chunk.rows.size() == chunk.count) chunk.rows.emplace_back();
                // Assigning into a row used before keeps the capacity of its strings.
                Row& row = chunk.rows[chunk.count];
                row = source_.row();
                ++chunk.count;
                for (const Value& value : row)
                    bytes += value.text.size();
                // If this throws, the row just counted is kept, and the error waits in the chunk
                // until the consumer moves past that row.
                source_.moveNext();
            }
        } catch (...) {
            chunk.error = std::current_exception();
            keepFaults();
        }
        // After an end or an error the reader returns, so the constructor's join in its catch
        // block cannot block forever.
        const bool last = chunk.end || chunk.error;
        {
            std::lock_guard lock(mutex_);
            filled_[c] = true;
        }
        changed_.notify_all();
        if (last) return;
    }
}

} // namespace varrowmere
