#pragma once
// A gbak backup read while the engine is making it, so that whoever reads it (the package
// writer compressing it) works at the same time as the engine and no backup file is written.
//
// The engine backs up into a FIFO in a private folder; read() takes the bytes from its other
// end. A thread of this object drives the engine's backup service to its end, keeps its outcome
// and then signals an eventfd: an error of the engine comes out of read() after the data it
// wrote. Neither side can wait for the other forever: the FIFO is open for reading before the
// engine starts (its open never waits), the reader waits for data or for the engine's end
// (whether or not it ever opened the FIFO), and a reader that stops early drains the FIFO to
// the backup's end before it goes.

#include "convert/run/StopToken.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace varrowmere {

class FirebirdBackupStream {
  public:
    // Starts backing up the database at `databasePath` (closed, or attached in this process
    // with all its work committed) through a FIFO made at `fifoPath` (which must not exist).
    // Throws DocumentError.
    // `stop` (the run's, if any) ends the reading: read() then throws Cancelled.
    FirebirdBackupStream(const std::string& databasePath, const std::string& fifoPath,
                         StopToken* stop = nullptr);
    // Waits until the engine has ended the backup (what it still writes is dropped), then
    // removes the FIFO.
    ~FirebirdBackupStream();
    FirebirdBackupStream(const FirebirdBackupStream&) = delete;
    FirebirdBackupStream& operator=(const FirebirdBackupStream&) = delete;

    // The next bytes of the backup, at most `size`; waits until there are some. Returns 0 at
    // the end of a complete backup. Throws DocumentError when the engine could not make it.
    size_t read(char* buffer, size_t size);

    // The bytes handed out by read() so far.
    uint64_t bytesRead() const { return bytesRead_; }

  private:
    // The thread: runs the engine's backup service to its end, keeps its error, signals.
    void serve(const std::string& request);
    // Waits for data or the engine's end; reads into `buffer`. Returns 0 at the end.
    // Throws Cancelled on a stop unless `heedStop` is false.
    size_t readSome(char* buffer, size_t size, bool heedStop = true);
    // Waits for the service thread; throws the engine's error.
    void finish();

    StopToken* stop_;
    std::string what_; // the start of every error message
    std::string fifoPath_;
    int fd_ = -1;      // the FIFO's reading end
    int ended_ = -1;   // eventfd: the engine's backup service has ended
    std::thread thread_;
    std::string error_; // the engine's error, set by the thread before it signals its end
    bool writerGone_ = false; // the engine has closed the FIFO
    bool engineEnded_ = false;
    bool atEnd_ = false;
    uint64_t bytesRead_ = 0;
};

} // namespace varrowmere
