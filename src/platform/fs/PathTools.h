#pragma once
// Path text and file-system tests shared by the file list, the folder scan and the sample files.
// The Windows attribute vocabulary maps onto POSIX as follows: hidden = the name starts with ".",
// read-only = not writable by this user, reparse point = symbolic link; there is no system bit.

#include "convert/run/Paths.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace varrowmere::fs {

// A file-system failure; the folder scan tells a denied listing and a vanished path apart.
class FsError : public std::runtime_error {
  public:
    FsError(std::errc code, const std::string& what) : std::runtime_error(what), code_(code) {}
    std::errc code() const { return code_; }
    bool deniedOrGone() const {
        return code_ == std::errc::permission_denied ||
               code_ == std::errc::operation_not_permitted ||
               code_ == std::errc::no_such_file_or_directory || code_ == std::errc::not_a_directory;
    }

  private:
    std::errc code_;
};

// Attribute bits as the folder scan reads them.
namespace Attr {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int ReparsePoint = 1024;
} // namespace Attr

// The path text rule comes from the engine.
using varrowmere::normalisePath;
// True when `path` names an existing folder (symbolic links followed); false otherwise, also
// for an empty path. Never fails.
bool isFolder(const std::string& path);
// True when the file system reports a modification time for the path. Never fails.
bool pathExists(const std::string& path);
// A regular file that open(O_RDONLY) accepts.
bool fileCanBeOpened(const std::string& path);
// True when the name is valid UTF-8: only such names survive the trip through the window's
// text and back to the file system unchanged.
bool isValidUtf8(std::string_view name);
// Windows-style attribute value of a path: Directory, Hidden, ReadOnly, ReparsePoint, and Archive
// for every file that is not a folder. Throws FsError when the path cannot be examined.
int attributesOf(const std::string& path);
// folder + "/" + name, except that the root folder "/" gives "/" + name.
std::string joinPath(std::string_view folder, std::string_view name);
// Maps errno to an FsError that names the path.
[[noreturn]] void throwErrno(int err, const std::string& what, const std::string& path);

} // namespace varrowmere::fs
