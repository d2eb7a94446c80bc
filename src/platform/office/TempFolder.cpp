/*
 * Makes a uniquely named folder under TMPDIR, or /tmp when TMPDIR is unset or empty, and deletes
 * it with all its contents when its owner is destroyed or assigned over. The folder's name carries
 * the id of the process that made it, so removeStale can later find folders with the same prefix
 * whose process has ended and delete them.
 */
#include "platform/office/TempFolder.h"

#include "convert/BaseDocument.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace varrowmere {

namespace {
std::string temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}
} // namespace

TempFolder::TempFolder(const std::string& prefix) {
    // mkdtemp replaces the six trailing X with random characters, so two folders made by one
    // process with one prefix still differ.
    std::string pattern =
        temporaryBase() + "/" + prefix + "-" + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp writes the name into its argument, so it needs a writable, NUL-terminated copy of
    // the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        throw DocumentError("Cannot create a temporary folder " + pattern + ": " +
                            std::strerror(errno));
    }
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    remove();
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void TempFolder::removeStale(const std::string& prefix) noexcept {
    namespace fs = std::filesystem;
    const std::string start = prefix + "-";
    std::error_code ec;
    for (fs::directory_iterator it(temporaryBase(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= start.size() || name.compare(0, start.size(), start) != 0) continue;
        // PREFIX-PID-XXXXXX, left by a process that no longer runs.
        const std::string rest = name.substr(start.size());
        const auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0 || rest.size() - dash - 1 != 6 ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        // kill with signal 0 only probes. The folder goes only when no process has that id
        // (ESRCH). A running process, one this process may not signal (EPERM), and this process
        // itself all keep theirs.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
            errno != ESRCH)
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

void TempFolder::remove() noexcept {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

} // namespace varrowmere
