#pragma once
// A gbak backup read while the engine is making it, so that whoever reads it (the package
// writer compressing it) works at the same time as the engine and no backup file is written.
//
// The engine's service thread writes the backup to the service's output, which holds only a
// kilobyte: it waits whenever that is full. A thread of this object therefore takes the output
// as fast as it comes into a queue of chunks (a few megabytes at most), and read() hands the
// chunks on. Whatever happens, that thread drains the service to its end, so the engine never
// waits for a reader that has gone and the reader never waits for an engine that has stopped.

#include "platform/firebird/FbClient.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace varrowmere {

class FirebirdBackupStream {
  public:
    // Starts backing up the (closed) database at `databasePath`. Throws DocumentError.
    explicit FirebirdBackupStream(const std::string& databasePath);
    // Waits until the engine has ended the backup (its remaining output is dropped).
    ~FirebirdBackupStream();
    FirebirdBackupStream(const FirebirdBackupStream&) = delete;
    FirebirdBackupStream& operator=(const FirebirdBackupStream&) = delete;

    // The next bytes of the backup, at most `size`; waits until there are some. Returns 0 at
    // the end of a complete backup. Throws DocumentError when the engine could not make it.
    size_t read(char* buffer, size_t size);

    // The bytes handed out by read() so far.
    uint64_t bytesRead() const { return bytesRead_; }

  private:
    void drain();

    std::string what_; // the start of every error message
    firebird::Service service_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> chunks_; // taken from the service, not yet read
    size_t queuedBytes_ = 0;
    bool ended_ = false;      // the service has ended (or failed: error_)
    bool abandoned_ = false;  // the reader has gone: drop what comes
    std::string error_;

    std::string current_; // the chunk being read (only the reader's thread)
    size_t offset_ = 0;
    uint64_t bytesRead_ = 0;
};

} // namespace varrowmere
