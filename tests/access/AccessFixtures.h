#pragma once
// Where the shared Access fixtures live, and a short way to open one.

#include "convert/design/SourceDatabase.h"
#include "platform/access/AccessSourceProvider.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varrowmere::test {

inline std::filesystem::path fixturesDir() {
    return VARROWMERE_FIXTURES_DIR;
}
inline std::filesystem::path accessFixture(const std::string& name) {
    return fixturesDir() / "access" / name;
}
inline bool haveFixtures() {
    return std::filesystem::is_directory(fixturesDir() / "access");
}

inline std::unique_ptr<SourceDatabase> openAccess(const std::filesystem::path& path) {
    AccessSourceProvider provider;
    return provider.open(path.string());
}

// Reads every row of a table, so that any damage surfaces.
inline int64_t drain(RowSource& rows) {
    int64_t count = 0;
    for (; !rows.atEnd(); rows.moveNext())
        ++count;
    return count;
}

// A file's bytes, to damage a database our writer made.
inline std::vector<char> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace varrowmere::test

#define SKIP_WITHOUT_FIXTURES()                                                                    \
    if (!varrowmere::test::haveFixtures())                                                         \
    GTEST_SKIP() << "Access fixtures not found in " << varrowmere::test::fixturesDir()
