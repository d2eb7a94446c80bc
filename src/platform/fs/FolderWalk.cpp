#include "FolderWalk.h"

#include "PathTools.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>

namespace varrowmere::fs {

namespace {

// Every name in a folder, sorted. Throws FsError when the folder cannot be read.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    if (error) throwErrno(error.value(), "Cannot list", folder);
    std::sort(names.begin(), names.end());
    return names;
}

// The folder text without its added final "/" ("//" for the root gives "/").
std::string withoutAddedSeparator(const std::string& entry) {
    return entry.size() > 1 ? entry.substr(0, entry.size() - 1) : entry;
}

void removeFirst(std::vector<std::string>& list, const std::string& text) {
    const auto at = std::find(list.begin(), list.end(), text);
    if (at != list.end()) list.erase(at);
}

} // namespace

std::vector<std::string> FolderWalk::getFiles(const std::string& folder,
                                              const std::string& pattern) {
    std::vector<std::string> kept;
    std::vector<std::string> names;
    try {
        names = namesIn(folder);
    } catch (const FsError&) {
        return kept;
    }
    for (const std::string& name : names) {
        if (pattern != "*.*" && ::fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
        if (fileCanBeOpened(joinPath(folder, name))) kept.push_back(name);
    }
    return kept;
}

std::vector<std::string> FolderWalk::subfolderNames(const std::string& folder) {
    std::vector<std::string> result;
    for (const std::string& name : namesIn(folder)) {
        processEvents();
        if (name.size() >= 260 || hasUnusableChars(name) || name.find('?') != std::string::npos)
            continue;
        if (isFolder(joinPath(withoutAddedSeparator(folder), name))) result.push_back(name);
    }
    return result;
}

void FolderWalk::addSubfolders(std::vector<std::string>& folders, bool recurse) {
    ErrorTrap trap(report_, locationText("Mistlow", "FolderWalk", "addSubfolders"));
    std::vector<std::string> found;
    bool innerArmed = false;

    const std::vector<std::string> entries = folders;
    for (const std::string& entry : entries) {
        bool done = false;
        // Before the first listing a failing step is reported and the next one runs; from the
        // first listing on, a failure ends this entry silently and drops it when its folder is
        // denied or gone.
        auto run = [&](int line, auto&& body) {
            if (done) return;
            if (!innerArmed) {
                trap.step(line, body);
                return;
            }
            try {
                body();
            } catch (const FsError& e) {
                if (e.deniedOrGone()) removeFirst(folders, entry);
                done = true;
            } catch (const std::exception&) {
                done = true;
            }
        };
        run(102, [&] { done = !isFolder(entry); });
        run(104, [&] { done = entry.size() >= PATH_MAX; });
        struct stat st {};
        run(106, [&] {
            if (::stat(entry.c_str(), &st) != 0) throwErrno(errno, "Cannot look up", entry);
            processEvents();
        });
        run(108, [&] {
            if (!entered_.insert({st.st_dev, st.st_ino}).second) {
                removeFirst(folders, entry);
                done = true;
            }
        });
        if (!done) innerArmed = true;
        run(110, [&] {
            const std::string parent = entry == "//" ? "/" : entry;
            for (const std::string& name : subfolderNames(entry))
                found.push_back(parent + name + "/");
        });
    }

    trap.step(112, [&] {
        if (recurse && !found.empty()) addSubfolders(found, true);
    });
    for (const std::string& folder : found) {
        trap.step(114, [&] {
            if (!isFolder(folder)) return;
            processEvents();
            folders.push_back(folder);
        });
    }
}

bool FolderWalk::isAccessFileName(std::string_view name) {
    if (name.empty() || name.front() == '~') return false; // Access's own lock and temp files
    const auto dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
    auto is = [&](std::string_view want) {
        return extension.size() == want.size() &&
               std::equal(extension.begin(), extension.end(), want.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) == b;
               });
    };
    return is("MDB") || is("ACCDB");
}

bool FolderWalk::countsAsAccessFile(const std::string& folder, const std::string& name) {
    if (!isAccessFileName(name)) return false;
    const std::string path = joinPath(folder, name);
    // A hidden file the user may change is passed over, as the folder scan always has.
    return fileCanBeOpened(path) && attributesOf(path) != (Attr::Hidden | Attr::Archive);
}

std::vector<std::string> FolderWalk::accessFilesBelow(const std::string& folder) {
    std::vector<std::string> folders{folder == "/" ? folder : folder + "/"};
    addSubfolders(folders, true);
    std::vector<std::string> files;
    for (const std::string& entry : folders) {
        const std::string inside = withoutAddedSeparator(entry);
        for (const std::string& name : getFiles(inside, "*.*")) {
            try {
                if (countsAsAccessFile(inside, name))
                    files.push_back(normalisePath(joinPath(inside, name)));
            } catch (const FsError&) {
                // gone since it was listed
            }
        }
    }
    return files;
}

} // namespace varrowmere::fs
