/*
 * Removes what processes that are gone left on disk, reading the owner's process id out of each
 * name, and records this process's own paths so they can be removed on a stop. removeStale walks
 * one folder with a name parser and removes an entry only when the parser gives a positive id
 * whose process surely no longer runs. add, forget and removeOwn share one function-static set
 * under one mutex.
 */
#include "platform/process/Leftovers.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <unistd.h>

namespace varrowmere {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FolderStart = "varrowmere-";
constexpr size_t UniqueChars = 6; // what mkstemp, mkdtemp and libzip put in a name

bool allDigits(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

long pidOf(std::string_view digits) {
    // -1 for anything but 1 to 10 digits. "0" gives 0, which removeStale skips just like -1.
    return allDigits(digits) ? std::strtol(std::string(digits).c_str(), nullptr, 10) : -1;
}

// "varrowmere-KIND-PID-XXXXXX": the process id, or -1 for any other name.
long temporaryFolderOwner(std::string_view name) {
    if (name.substr(0, FolderStart.size()) != FolderStart) return -1;
    name.remove_prefix(FolderStart.size());
    const auto kindEnd = name.find('-');
    if (kindEnd == std::string_view::npos || kindEnd == 0 ||
        name.substr(0, kindEnd).find_first_not_of("abcdefghijklmnopqrstuvwxyz") !=
            std::string_view::npos)
        return -1;
    name.remove_prefix(kindEnd + 1);
    const auto pidEnd = name.find('-');
    // Exactly UniqueChars bytes must follow the id: "firebird-1234-a1B2c3" leaves "1234-a1B2c3",
    // where pidEnd is 4 and 11-4-1 = 6, so the owner is 1234.
    if (pidEnd == std::string_view::npos || name.size() - pidEnd - 1 != UniqueChars) return -1;
    return pidOf(name.substr(0, pidEnd));
}

// ".NAME.odb.PID.XXXXXX": the process id, or -1.
long packageOwner(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return -1;
    const auto uniqueDot = name.rfind('.');
    if (uniqueDot == std::string_view::npos || name.size() - uniqueDot - 1 != UniqueChars)
        return -1;
    const std::string_view rest = name.substr(0, uniqueDot);
    const auto pidDot = rest.rfind('.');
    if (pidDot == std::string_view::npos) return -1;
    const std::string_view document = rest.substr(0, pidDot);
    // The document part keeps its leading dot, so ".a.odb" (6 bytes) is the shortest that passes.
    if (document.size() < 6 || document.substr(document.size() - 4) != ".odb") return -1;
    return pidOf(rest.substr(pidDot + 1));
}

// The same, or libzip's file beside it: ".NAME.odb.PID.XXXXXX.YYYYYY".
long besideDocumentOwner(std::string_view name) {
    const long pid = packageOwner(name);
    // A positive id means the name matched by itself. Otherwise the last dot and UniqueChars bytes
    // are cut off and the rest is tried: ".a.odb.7.abcdef.ghijkl" fails as it stands, then
    // ".a.odb.7.abcdef" gives 7.
    if (pid > 0 || name.size() <= UniqueChars + 1) return pid;
    if (name[name.size() - UniqueChars - 1] != '.') return -1;
    return packageOwner(name.substr(0, name.size() - UniqueChars - 1));
}

template <class Owner> void removeStale(const std::string& folder, Owner owner) noexcept {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const long pid = owner(it->path().filename().string());
        // Names without a positive id, and processes that may still run, are left alone.
        if (pid <= 0 || Leftovers::processRuns(pid)) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

std::mutex& ownMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<std::string>& own() {
    static std::set<std::string> paths;
    return paths;
}

} // namespace

bool Leftovers::processRuns(long pid) noexcept {
    if (pid == ::getpid()) return true;
    // Signal 0 only checks the id. Success or any error but ESRCH (EPERM for another user's
    // process, say) counts as running, so only a sure absence lets a leftover go.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::string Leftovers::temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR both fall back to /tmp.
    return base && *base ? base : "/tmp";
}

void Leftovers::removeStaleTemporaries() noexcept {
    try {
        removeStale(temporaryFolder(), temporaryFolderOwner);
    } catch (...) {
        // Out of memory while listing: the leftovers wait for another run.
    }
}

void Leftovers::removeStaleBesideDocuments(const std::string& folder) noexcept {
    try {
        static std::mutex mutex;
        static std::set<std::string> done;
        {
            std::lock_guard lock(mutex);
            // The folder is marked before the walk, so a repeated call returns at once. Folders
            // are compared as the strings given, so two spellings of one folder are each walked.
            if (!done.insert(folder).second) return;
        }
        removeStale(folder, besideDocumentOwner);
    } catch (...) {
    }
}

void Leftovers::add(const std::string& path) {
    std::lock_guard lock(ownMutex());
    own().insert(path);
}

void Leftovers::forget(const std::string& path) noexcept {
    std::lock_guard lock(ownMutex());
    own().erase(path);
}

void Leftovers::removeOwn() noexcept {
    try {
        std::lock_guard lock(ownMutex());
        for (const std::string& path : own()) {
            const fs::path owned(path);
            // For an owned path /tmp/x, every entry of /tmp whose name starts with "x." goes too,
            // then the path itself.
            const std::string start = owned.filename().string() + ".";
            std::error_code ec;
            for (fs::directory_iterator it(owned.parent_path(), ec), end; !ec && it != end;
                 it.increment(ec)) {
                const std::string name = it->path().filename().string();
                std::error_code ignored;
                if (name.rfind(start, 0) == 0) fs::remove_all(it->path(), ignored);
            }
            fs::remove_all(owned, ec);
        }
        own().clear();
    } catch (...) {
    }
}

} // namespace varrowmere
