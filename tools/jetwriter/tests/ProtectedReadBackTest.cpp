// Files our writer protects the ways Access does (a Jet 4 database password, Jet RC4 page
// encoding, agile AES encryption of ACE files) are read back by mdb-reader with their password
// exactly as the same plan written plain; without it, or with a wrong one, it refuses them.

#include "ReaderDump.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere::jet::test {
namespace {

namespace fs = std::filesystem;
using E = Protection::Encryption;

const std::string kPassword = "Gärtner-2024"; // a character beyond ASCII

class ProtectedReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("jetwriter-protected-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const DatabasePlan& plan, Format format, const Protection& protection,
                   const std::string& label) {
        const auto path = dir_ / (plan.name + "-" + label + fileExtension(format));
        writeDatabase(plan, path, format, protection);
        return path;
    }
    fs::path dir_;
};

TEST_F(ProtectedReadBack, MdbReaderReadsWhatWasWrittenWithThePassword) {
    struct Case {
        const char* label;
        Format format;
        Protection protection;
        bool checksPassword; // mdb-reader refuses a wrong password (it checks ACE encryption only)
    };
    const Case cases[] = {
        {"password", Format::Jet4, {kPassword, E::None}, false},
        {"rc4", Format::Jet4, {{}, E::JetRc4}, false},
        {"rc4-password", Format::Jet4, {kPassword, E::JetRc4}, false},
        {"agile", Format::Ace12, {kPassword, E::AgileAes}, true},
        // Not "SHA1" with AES-128 (Access 2007): mdb-reader 3 cannot verify a SHA-1 agile
        // verifier (its hash is not a whole number of blocks), so it reads none of them.
    };
    std::vector<DatabasePlan> plans = fixtureDatabases();
    plans.resize(3); // types, names, memos: every type, long values over several pages
    for (const DatabasePlan& plan : plans) {
        for (const Case& c : cases) {
            SCOPED_TRACE(plan.name + " " + c.label);
            const DatabaseDump plain = mdbReaderDump(plan, write(plan, c.format, {}, "plain"));
            ASSERT_EQ(firstDifference(expectedDump(plan, Reader::MdbReader), plain), "");
            const auto file = write(plan, c.format, c.protection, c.label);
            DatabaseDump read = mdbReaderDump(plan, file, kPassword);
            if (c.format == Format::Jet4) {
                // mdb-reader unmasks the header's password as Access does.
                EXPECT_EQ(read.password.value_or(""), c.protection.password);
            }
            read.password = plain.password; // the rest is what the plain file holds
            EXPECT_EQ(firstDifference(plain, read), "");
            if (c.checksPassword) {
                EXPECT_THROW(mdbReaderDump(plan, file, "gärtner-2024"), std::runtime_error);
                EXPECT_THROW(mdbReaderDump(plan, file), std::runtime_error);
            }
        }
    }
}

TEST_F(ProtectedReadBack, ProtectionsTheFormatLacksAreRefused) {
    const DatabasePlan plan = fixtureDatabases().front();
    const std::pair<Format, Protection> refused[] = {
        {Format::Jet4, {kPassword, E::AgileAes}},
        {Format::Ace12, {{}, E::JetRc4}},
        {Format::Ace12, {kPassword, E::None}},
        {Format::Ace12, {{}, E::AgileAes}},
        {Format::Jet4, {std::string(21, 'x'), E::None}},
        {Format::Ace12, {kPassword, E::AgileAes, "MD4"}},
    };
    for (const auto& [format, protection] : refused) {
        const auto path = dir_ / ("refused" + fileExtension(format));
        EXPECT_THROW(writeDatabase(plan, path, format, protection), JetWriterError)
            << protection.password;
        EXPECT_FALSE(fs::exists(path)) << "a refused file is not left behind";
    }
}

} // namespace
} // namespace varrowmere::jet::test
