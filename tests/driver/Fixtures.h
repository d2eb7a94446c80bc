#pragma once
// Where the shared Access fixtures are, and a temporary folder for written documents.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace varrowmere::test {

inline std::filesystem::path fixturesDir() {
    return VARROWMERE_FIXTURES_DIR;
}

inline bool haveFixtures() {
    return std::filesystem::is_directory(fixturesDir() / "access");
}

// Skips the calling test when the shared fixtures are absent. A macro, because GTEST_SKIP only
// leaves the function it is written in.
#define REQUIRE_FIXTURES()                                                                         \
    do {                                                                                           \
        if (!::varrowmere::test::haveFixtures())                                                   \
            GTEST_SKIP() << "shared Access fixtures not found at "                                 \
                         << ::varrowmere::test::fixturesDir();                                     \
    } while (false)

inline std::string accessFixture(const std::string& name) {
    return (fixturesDir() / "access" / name).string();
}

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varrowmere-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the output-folder box holds it: with a final separator.
    std::string asFolderText() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

} // namespace varrowmere::test
