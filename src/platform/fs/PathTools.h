#pragma once
// Path text and file-system tests shared by the file list, the folder scan and the sample files.
// The Windows attribute vocabulary maps onto POSIX as follows: hidden = the name starts with ".",
// read-only = not writable by this user, reparse point = symbolic link; there is no system bit.

#include "convert/Paths.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace varrowmere::fs {

// A file-system failure with the number the folder scan tells apart.
class FsError : public std::runtime_error {
  public:
    static constexpr int PermissionDenied = 70;
    static constexpr int PathNotFound = 76;

    FsError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }

  private:
    int number_;
};

// Attribute bits as the folder scan reads them.
namespace Attr {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int ReparsePoint = 1024;
} // namespace Attr

// NormalisePath and IsFolder (symbolic links followed, never fails) come from the engine.
using varrowmere::isFolder;
using varrowmere::normalisePath;
// True when the file system reports a modification time for the path. Never fails.
bool pathExists(const std::string& path);
// A regular file that open(O_RDONLY) accepts.
bool fileCanBeOpened(const std::string& path);
// True when a byte of the name's UTF-8 form is below 32, is "?", or lies from 127 to 159;
// invalid UTF-8 counts as unusable.
bool hasUnusableChars(std::string_view name);
// Windows-style attribute value of a path: Directory, Hidden, ReadOnly, ReparsePoint, and Archive
// for every file that is not a folder. Throws FsError when the path cannot be examined.
int attributesOf(const std::string& path);
// folder + "/" + name, except that the root folder "/" gives "/" + name.
std::string joinPath(std::string_view folder, std::string_view name);
// Maps errno to an FsError that names the path.
[[noreturn]] void throwErrno(int err, const std::string& what, const std::string& path);

} // namespace varrowmere::fs
