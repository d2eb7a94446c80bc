#pragma once
// A table's rows read ahead on a thread of their own, so that decoding the Access file runs
// beside writing the rows into the document rather than between them.

#include "convert/design/SourceDatabase.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace varrowmere {

// Reads `source` ahead, a few hundred rows or a few megabytes at a time (whichever comes first;
// always at least one row, so a row of very large values is held up to twice more than the
// source holds it), and gives the same rows in the same order, and the same exception
// at the same moveNext() as `source` itself would. While it lives, its thread is the only
// reader of `source`, and of the file behind it: nothing else may use that file until it is
// destroyed. The destructor stops the reading (after the row being read) and waits for it.
class PrefetchedRows : public RowSource {
  public:
    explicit PrefetchedRows(RowSource& source);
    ~PrefetchedRows() override;
    PrefetchedRows(const PrefetchedRows&) = delete;
    PrefetchedRows& operator=(const PrefetchedRows&) = delete;

    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return recordCount_; }
    bool atEnd() const override { return atEnd_; }
    const Row& row() const override;
    void moveNext() override;
    const std::vector<ReadFault>& readFaults() const override { return faults_; }

    // Rows and value bytes read ahead in one go.
    static constexpr size_t ChunkRows = 256;
    static constexpr size_t ChunkBytes = size_t(4) << 20;

  private:
    struct Chunk {
        std::vector<Row> rows; // the first `count` are this chunk's; the others keep capacity
        size_t count = 0;
        // The source's read faults with the index of the row they came with (`count`: at the
        // end, or before the failure).
        std::vector<std::pair<size_t, ReadFault>> faults;
        bool end = false;         // the source had no row after these
        std::exception_ptr error; // the source's moveNext() after the last row threw this
    };

    void read();
    // Waits for the next filled chunk and makes it the current one.
    void takeChunk();
    // Makes the faults of the current position (row index_ of the current chunk) current.
    void collectFaults();

    RowSource& source_;
    std::vector<Field> fields_;
    int64_t recordCount_;

    // Two chunks: the reader fills one while the rows of the other are used.
    Chunk chunks_[2];
    std::mutex mutex_;
    std::condition_variable changed_;
    bool filled_[2] = {false, false}; // guarded by mutex_
    bool stop_ = false;               // guarded by mutex_

    // The consumer's side.
    int current_ = -1; // chunk whose rows are used, -1 before the first
    size_t index_ = 0; // row of the current chunk
    size_t nextFault_ = 0; // first fault of the current chunk not yet made current
    std::vector<ReadFault> faults_;
    bool atEnd_ = false;

    std::thread reader_;
};

} // namespace varrowmere
