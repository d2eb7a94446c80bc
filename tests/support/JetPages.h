#pragma once
// The page structure of an Access file (Jet 4 and ACE), for tests that damage a file our own
// writer made: which data pages belong to which table, and zeroing pages.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace varrowmere::test {

inline constexpr size_t JetPageSize = 4096;
// The definition page of the catalog table (MSysObjects).
inline constexpr uint32_t CatalogDefinitionPage = 2;

// The little-endian 32-bit number at `at`. `Bytes` is a std::string or a std::vector<char>.
template <class Bytes> uint32_t u32At(const Bytes& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// Data pages (type 1) by the definition page of the table that owns them.
template <class Bytes>
std::map<uint32_t, std::vector<size_t>> dataPagesByOwner(const Bytes& bytes) {
    std::map<uint32_t, std::vector<size_t>> pages;
    for (size_t page = 1; (page + 1) * JetPageSize <= bytes.size(); ++page)
        if (bytes[page * JetPageSize] == 1)
            pages[u32At(bytes, page * JetPageSize + 4)].push_back(page);
    return pages;
}

template <class Bytes> void zeroPage(Bytes& bytes, size_t page) {
    const auto from = std::next(bytes.begin(), static_cast<std::ptrdiff_t>(page * JetPageSize));
    std::fill(from, std::next(from, static_cast<std::ptrdiff_t>(JetPageSize)), 0);
}

// Zeroes the data pages of the user table with the fewest of them, so that it cannot be read
// while the others still can; returns its definition page.
template <class Bytes> uint32_t zeroSmallestTable(Bytes& bytes) {
    std::map<uint32_t, std::vector<size_t>> owned = dataPagesByOwner(bytes);
    owned.erase(CatalogDefinitionPage);
    if (owned.empty()) throw std::logic_error("the file has no user table with data pages");
    const auto smallest = std::min_element(owned.begin(), owned.end(), [](auto& a, auto& b) {
        return a.second.size() < b.second.size();
    });
    for (size_t page : smallest->second)
        zeroPage(bytes, page);
    return smallest->first;
}

// The bytes of an Access file with the data pages of its user table with the fewest of them
// zeroed: that table cannot be read, the others still can.
inline std::string withSmallestTableDamaged(std::string bytes) {
    zeroSmallestTable(bytes);
    return bytes;
}

} // namespace varrowmere::test
