#pragma once
// A file's bytes read whole, and written over whole: for tests that damage or compare files.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace varrowmere::test {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of an Access file (4096-byte pages) with the data pages of its user table with the
// fewest of them zeroed: that table cannot be read, the others still can.
inline std::string withSmallestTableDamaged(std::string bytes) {
    constexpr size_t PageSize = 4096;
    std::map<uint32_t, std::vector<size_t>> owned;
    for (size_t page = 1; (page + 1) * PageSize <= bytes.size(); ++page) {
        if (bytes[page * PageSize] != 1) continue; // data pages only
        uint32_t owner = 0;
        std::memcpy(&owner, bytes.data() + page * PageSize + 4, 4);
        if (owner != 2) owned[owner].push_back(page); // 2: the catalog
    }
    const auto smallest = std::min_element(owned.begin(), owned.end(), [](auto& a, auto& b) {
        return a.second.size() < b.second.size();
    });
    if (smallest == owned.end()) return bytes;
    for (size_t page : smallest->second)
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * PageSize), PageSize, 0);
    return bytes;
}

} // namespace varrowmere::test
