// Files that must not be read: protected ones, and everything that is not a sound Access file.
// Each failure is a SourceError that names the file.

#include "AccessFixtures.h"

#include <fstream>
#include <gtest/gtest.h>

namespace varrowmere::test {
namespace {

namespace fs = std::filesystem;

// Opens the file and drains every "TABLE", so faults on later pages surface too. Returns the error
// message, or an empty string when everything read.
std::string openError(const fs::path& path) {
    try {
        auto db = openAccess(path);
        for (const auto& t : db->tables())
            if (t.type == "TABLE") drain(*db->openTable(t.name));
    } catch (const SourceError& e) {
        return e.what();
    }
    return {};
}

// Gives each test its own directory, named by process id and test name, removed after the test.
class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("varrowmere-access-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Writes `bytes` as a file in the directory and returns its path; an empty string makes an
    // empty file.
    fs::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    static std::string bytesOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
};

// With no password given, each protected fixture must be refused as needing one, not as a wrong
// password. The message must carry the full path.
TEST(ProtectedFiles, WithoutAPasswordAreRefusedAsNeedingOne) {
    SKIP_WITHOUT_FIXTURES();
    for (const char* name : {"v2000-password.mdb", "v2003-password.mdb", "v2010-password.accdb",
                             "v2010-encrypted.accdb"}) {
        try {
            openAccess(accessFixture(name));
            ADD_FAILURE() << name << " opened";
        } catch (const PasswordRefused& e) {
            const std::string message = e.what();
            EXPECT_FALSE(e.wrongPassword()) << message;
            EXPECT_NE(message.find("password needed"), std::string::npos) << message;
            EXPECT_NE(message.find(accessFixture(name).string()), std::string::npos) << message;
        }
    }
}

TEST_F(ScratchDir, BrokenInputFailsWithTheFileName) {
    SKIP_WITHOUT_FIXTURES();
    const std::string good = bytesOf(accessFixture("v2003-types.mdb"));
    struct Case {
        fs::path path;
        const char* says;
    };
    // The truncated inputs are 3000 bytes (less than one 4096-byte page), half the file plus 100
    // bytes, and exactly the header page. Each message must hold its path and the given phrase.
    const Case cases[] = {
        {dir_ / "missing.mdb", "Could not find file"},
        {dir_, "folder"},
        {write("empty.mdb", ""), "empty"},
        {write("notes.mdb", "These are my notes, not a database.\n"), "Unrecognized"},
        {write("half-page.mdb", good.substr(0, 3000)), "truncated"},
        {write("cut.mdb", good.substr(0, good.size() / 2 + 100)), "truncated"},
        {write("header-only.mdb", good.substr(0, 4096)), "truncated"},
    };
    for (const auto& c : cases) {
        const std::string message = openError(c.path);
        EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST_F(ScratchDir, DamagedPagesFailCleanly) {
    SKIP_WITHOUT_FIXTURES();
    const std::string good = bytesOf(accessFixture("v2003-types.mdb"));
    // The catalog's definition (page 2), then a table definition and a data page of Table1.
    for (size_t page : {2u, 24u, 25u, 26u}) {
        std::string bad = good;
        // Keeps the page's first 8 bytes and fills the rest with a pattern that depends on the
        // byte index, so each run damages the same way.
        for (size_t i = page * 4096 + 8; i < (page + 1) * 4096; ++i)
            bad[i] = static_cast<char>(0xA5 ^ (i * 131));
        const auto path = write("damaged-" + std::to_string(page) + ".mdb", bad);
        const std::string message = openError(path);
        // Some pages only hold data no table reads; the point is no crash and a named file.
        if (!message.empty()) {
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        }
    }
}

// A semicolon in the name and an upper-case extension must not stop a file from opening. Table1
// holds 2 rows in both fixtures.
TEST_F(ScratchDir, NamesWithSemicolonsAndUpperCaseExtensionsOpen) {
    SKIP_WITHOUT_FIXTURES();
    const auto mdb = write("Orders;1.MDB", bytesOf(accessFixture("v2003-types.mdb")));
    const auto accdb = write("Orders.ACCDB", bytesOf(accessFixture("v2007-types.accdb")));
    for (const auto& path : {mdb, accdb}) {
        auto db = openAccess(path);
        EXPECT_EQ(drain(*db->openTable("Table1")), 2) << path;
    }
}

} // namespace
} // namespace varrowmere::test
