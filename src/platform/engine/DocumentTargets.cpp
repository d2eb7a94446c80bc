/*
 * Decides whether a run may write a document at a path. The sources are recorded once, by resolved
 * path and by device and inode. Each target is compared with every source before anything else is
 * checked.
 */
#include "platform/engine/DocumentTargets.h"

#include "platform/odb/OdbPackage.h"

#include <filesystem>
#include <sys/stat.h>

namespace varrowmere {

namespace fs = std::filesystem;

namespace {

std::string resolved(const std::string& path) {
    std::error_code ec;
    // weakly_canonical resolves links only as far as the path exists, so a target that does not
    // exist yet can still be compared. Any error gives the empty string, which never matches a
    // source.
    const fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? std::string() : real.string();
}

} // namespace

DocumentTargets::DocumentTargets(const std::vector<std::string>& sources) {
    for (const std::string& path : sources) {
        Source source{path, resolved(path)};
        struct stat status {};
        // stat follows links, so the identity recorded is that of the file a link names. A failed
        // stat leaves known false, and then only the path can match.
        if (::stat(path.c_str(), &status) == 0) {
            source.device = status.st_dev;
            source.inode = status.st_ino;
            source.known = true;
        }
        sources_.push_back(std::move(source));
    }
}

// Empty means the target may be written. A match by resolved path, or by device and inode as with
// a hard link, is refused. After that, a missing target passes, and an existing one passes only if
// it is a regular file that is already a Base document.
std::string DocumentTargets::refusal(const std::string& target) {
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    const std::string real = resolved(target);
    for (const Source& source : sources_) {
        const bool samePath = !real.empty() && real == source.real;
        const bool sameFile = exists && source.known && status.st_dev == source.device &&
                              status.st_ino == source.inode;
        if (!samePath && !sameFile) continue;
        return "the document " + target + " would replace the Access file " + source.path +
               "; nothing is written there";
    }
    if (!exists) return {};
    if (S_ISREG(status.st_mode) && OdbPackage::isBaseDocument(target)) return {};
    return target + " exists and is not a Base document; it is left as it is";
}

bool DocumentTargets::occupied(const std::string& target) {
    struct stat status {};
    // lstat does not follow links, so a dangling link counts as occupied.
    return ::lstat(target.c_str(), &status) == 0;
}

} // namespace varrowmere
