#pragma once
// What a run leaves on disk while it works, named so that a later run can tell whose it is:
//  - in the temporary folder ($TMPDIR or /tmp), folders "varrowmere-KIND-PID-XXXXXX" (the
//    engines' databases, their lock files, the FIFOs of backups);
//  - beside a document being written, ".NAME.odb.PID.XXXXXX" and libzip's own file beside that
//    one, ".NAME.odb.PID.XXXXXX.YYYYYY".
// Each carries the id of the process that made it. Whatever a process that is gone left behind
// is removed by the next run of either engine; nothing of a process that still runs is touched.

#include <string>

namespace varrowmere {

class Leftovers {
  public:
    // Removes leftovers of processes that are gone in the temporary folder.
    static void removeStaleTemporaries() noexcept;
    // The same beside documents in `folder` (once per folder and process).
    static void removeStaleBesideDocuments(const std::string& folder) noexcept;

    // This process's own temporary things, removed by removeOwn() when the process is ended on
    // a stop before their owners could remove them. A path also covers "PATH.*" beside it.
    static void add(const std::string& path);
    static void forget(const std::string& path) noexcept;
    static void removeOwn() noexcept;

    // The temporary folder: $TMPDIR, or /tmp.
    static std::string temporaryFolder();
    // True when a process of that id runs (or may: it cannot be told).
    static bool processRuns(long pid) noexcept;
};

} // namespace varrowmere
