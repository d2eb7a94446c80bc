#pragma once
// A private folder made with mkdtemp under $TMPDIR (or /tmp), named PREFIX-PID-XXXXXX after
// this process, removed with everything in it when the owner goes away. PREFIX is
// "varrowmere-KIND" (see Leftovers: a later run removes the folder when this process is gone).

#include <string>

namespace varrowmere {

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
