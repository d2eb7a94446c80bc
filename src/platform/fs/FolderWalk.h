#pragma once
// The folder walk behind "Add All Access File(s) In Folder" and the dropping of folders:
// a breadth-first listing of every folder below the given ones, and the file lister.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varrowmere::fs {

class FolderWalk {
  public:
    // `processEvents` is called between folders, so that a window scanning a large tree stays
    // live (and can end the scan by throwing).
    explicit FolderWalk(std::function<void()> processEvents = {})
        : processEvents_(std::move(processEvents)) {}

    // Appends to `folders` every folder below its entries (each entry ends with one added "/"),
    // level by level. A folder is entered at most once per walk (device and inode), so
    // symbolic-link loops end; an entry naming a folder already entered is dropped. An entry
    // whose listing is denied or has vanished is dropped silently. Subfolders whose names are
    // not valid UTF-8 are passed over.
    void addSubfolders(std::vector<std::string>& folders, bool recurse);

    // The one rule for which files count as Access files, for the folder scan of the window
    // and of the batch converter: a name ending in .mdb or .accdb (any letter case) that does
    // not start with "~".
    static bool isAccessFileName(std::string_view name);
    // The rule above, for a file that must also be an openable file that is not hidden and
    // writable. Throws FsError when the file cannot be examined.
    static bool countsAsAccessFile(const std::string& folder, const std::string& name);
    // Every Access file in `folder` and all its subfolders, folder by folder, level by level,
    // each folder entered once. Folders that cannot be listed are passed over.
    // `notFiles`, when given, receives each entry with an Access file's name that is not a
    // file (a folder, a named pipe, a device, a socket), as "PATH: what it is".
    std::vector<std::string> accessFilesBelow(const std::string& folder,
                                              std::vector<std::string>* notFiles = nullptr);
    // What the entry at `path` is when it is not a regular file ("a folder", "a named pipe"...),
    // following links; empty for a regular file or one that cannot be examined.
    static std::string notAFile(const std::string& path);

    // Names (without folder) of the openable files directly in `folder` matching `pattern`
    // ("*.*" is every file), hidden ones included, sorted by name. Empty when the folder cannot
    // be listed.
    static std::vector<std::string> getFiles(const std::string& folder, const std::string& pattern);

  private:
    void processEvents() {
        if (processEvents_) processEvents_();
    }
    // Subfolder names of `folder` worth entering, sorted. Throws FsError.
    std::vector<std::string> subfolderNames(const std::string& folder);

    std::function<void()> processEvents_;
    std::set<std::pair<unsigned long, unsigned long>> entered_; // device, inode
};

} // namespace varrowmere::fs
