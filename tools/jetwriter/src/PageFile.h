// The output file as numbered 4096-byte pages, written in any order.
#pragma once

#include <cstdint>
#include <filesystem>

namespace varrowmere::jet {

class PageProtection;

inline constexpr int kPageSize = 4096;

class PageFile {
  public:
    explicit PageFile(const std::filesystem::path& path);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // Reserves the next page number; its content must be written before close().
    std::uint32_t allocate();
    std::uint32_t pageCount() const { return next_; }
    // Pages after the header page are stored encoded or encrypted by `protection` (may be null).
    void setProtection(const PageProtection* protection) { protection_ = protection; }
    void write(std::uint32_t page, const std::uint8_t* data);
    void close();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::uint32_t next_ = 0;
    const PageProtection* protection_ = nullptr;
};

} // namespace varrowmere::jet
