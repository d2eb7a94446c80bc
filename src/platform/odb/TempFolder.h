#pragma once
// A private folder made with mkdtemp under $TMPDIR (or /tmp), named PREFIX-PID-XXXXXX after
// this process, removed with everything in it when the owner goes away. PREFIX is
// "varrowmere-KIND" (see Leftovers: a later run removes the folder when this process is gone).

#include <cstdint>
#include <string>

namespace varrowmere {

// Whether the file system holding `folder` has less room left than `bytes`. After a write there
// failed, this tells a full temporary folder from other failures (some file systems answer a
// full disk with EIO, not ENOSPC). False when the folder cannot be asked.
bool roomBelow(const std::string& folder, std::uintmax_t bytes);

class TempFolder {
  public:
    // Throws DocumentError when the folder cannot be made.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Removes the folder now; later calls do nothing.
    void remove() noexcept;

  private:
    std::string path_;
};

} // namespace varrowmere
