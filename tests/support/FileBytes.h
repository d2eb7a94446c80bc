#pragma once
// A file's bytes read whole, and written over whole: for tests that damage or compare files.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace varrowmere::test {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace varrowmere::test
