/*
 * Lists folders and Access files for the folder scan. accessFilesBelow seeds one entry with an
 * added "/". It lets addSubfolders grow that list level by level through subfolderNames and
 * namesIn. It then lists each folder with getFiles and keeps the names countsAsAccessFile accepts.
 * The entered_ set of device and inode pairs lasts for the whole FolderWalk, so a folder reached
 * again through a link is dropped and not walked twice.
 */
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
    // Stops at the first error, whether from opening the folder or from advancing, and throws it
    // after the loop.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    if (error) throwErrno(error.value(), "Cannot list", folder);
    std::sort(names.begin(), names.end());
    return names;
}

// The folder text without its added final "/" ("//" for the root gives "/").
std::string withoutAddedSeparator(const std::string& entry) {
    // Size 1 keeps the bare "/" that accessFilesBelow starts with at the root, which would
    // otherwise become empty.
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
        // fnmatch without flags lets "*" match a leading dot, so hidden files pass; "*.*" skips
        // matching so that names without a dot are kept too.
        if (pattern != "*.*" && ::fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
        if (fileCanBeOpened(joinPath(folder, name))) kept.push_back(name);
    }
    return kept;
}

std::vector<std::string> FolderWalk::subfolderNames(const std::string& folder) {
    std::vector<std::string> result;
    for (const std::string& name : namesIn(folder)) {
        if (!isValidUtf8(name)) continue;
        // folder still carries its added "/", which is dropped before joining so the path has a
        // single separator.
        if (isFolder(joinPath(withoutAddedSeparator(folder), name))) result.push_back(name);
    }
    return result;
}

void FolderWalk::addSubfolders(std::vector<std::string>& folders, bool recurse) {
    std::vector<std::string> found;
    // Iterates a copy because removeFirst erases from folders inside the loop.
    const std::vector<std::string> entries = folders;
    for (const std::string& entry : entries) {
        if (!isFolder(entry) || entry.size() >= PATH_MAX) continue;
        processEvents();
        struct stat st {};
        // insert's second is false when the device and inode pair is already in entered_, as for a
        // link back to an ancestor.
        if (::stat(entry.c_str(), &st) != 0 || !entered_.insert({st.st_dev, st.st_ino}).second) {
            // Gone since it was listed, or entered before through another path.
            removeFirst(folders, entry);
            continue;
        }
        try {
            // Only the root entry written as "//" needs this; other entries end in one "/", so
            // "/a/" and "b" give "/a/b/".
            const std::string parent = entry == "//" ? "/" : entry;
            for (const std::string& name : subfolderNames(entry))
                found.push_back(parent + name + "/");
        } catch (const FsError& error) {
            // Other failures keep the entry and only lose its subfolders.
            if (error.deniedOrGone()) removeFirst(folders, entry);
        }
    }
    // The recursive call walks the next level as a whole and drops duplicate, denied and vanished
    // entries from found, so found then holds every deeper folder, level after level.
    if (recurse && !found.empty()) addSubfolders(found, true);
    for (const std::string& folder : found)
        if (isFolder(folder)) folders.push_back(folder);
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

std::string FolderWalk::notAFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

std::vector<std::string> FolderWalk::accessFilesBelow(const std::string& folder,
                                                      std::vector<std::string>* notFiles) {
    // The root already ends in "/", so it gets no added separator.
    std::vector<std::string> folders{folder == "/" ? folder : folder + "/"};
    addSubfolders(folders, true);
    std::vector<std::string> files;
    for (const std::string& entry : folders) {
        const std::string inside = withoutAddedSeparator(entry);
        if (notFiles) {
            std::vector<std::string> names;
            // A folder that cannot be listed gives no names here and is passed over without a
            // report.
            try {
                names = namesIn(inside);
            } catch (const FsError&) {
            }
            for (const std::string& name : names) {
                if (!isAccessFileName(name)) continue;
                const std::string path = normalisePath(joinPath(inside, name));
                if (const std::string what = notAFile(path); !what.empty())
                    notFiles->push_back(path + ": " + what);
            }
        }
        for (const std::string& name : getFiles(inside, "*.*")) {
            try {
                // countsAsAccessFile throws when the file vanishes between listing and examining;
                // the file is then skipped.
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
