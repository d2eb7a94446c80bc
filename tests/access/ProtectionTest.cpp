// Protected Access files: their passwords are verified before anything is read, and the right
// password gives the cipher that turns their pages back into plain pages.

#include "AccessFixtures.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/crypto/AccessProtection.h"

#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Page n starts at byte n * PageSize in every file these tests read.
constexpr std::size_t PageSize = 4096;

// Copies whole page `number` out of the file bytes. The caller must pass a page that lies entirely
// inside `file`.
Bytes page(const std::vector<char>& file, std::size_t number) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(file.data()) + number * PageSize;
    return Bytes(start, start + PageSize);
}

// Widens each char by appending a zero byte, which matches UTF-16LE only for ASCII text. For
// example, "Id" is searched as 'I',0,'d',0.
bool holdsUtf16(const Bytes& bytes, const std::string& text) {
    std::string wide;
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    return std::search(bytes.begin(), bytes.end(), wide.begin(), wide.end()) != bytes.end();
}

// One protected fixture file and whether its pages are encrypted, as opposed to only a password
// being checked.
struct ProtectedFixture {
    const char* name;
    bool pagesEncrypted; // false: a database password over plain pages
};

// The passwords of these files come from the test code of the readers they came from.
const ProtectedFixture protectedFixtures[] = {
    {"v2000-password.mdb", false},
    {"v2003-password.mdb", false},
    {"v2010-password.accdb", true},  // agile: AES-256, SHA-512
    {"v2010-encrypted.accdb", true}, // RC4 CryptoAPI, 128-bit key
};

// For each fixture, the header and the file are both reported as protected, and the passwords list
// unlocks it. The returned cipher is non-null only for files whose pages are encrypted. After
// decryption, pages 1 and 2 must look like plain pages.
TEST(Protection, TheRightPasswordGivesPlainPages) {
    SKIP_WITHOUT_FIXTURES();
    for (const auto& f : protectedFixtures) {
        SCOPED_TRACE(f.name);
        const auto file = readBytes(accessFixture(f.name));
        EXPECT_TRUE(accessHeaderIsProtected(page(file, 0)));
        EXPECT_TRUE(accessFileIsProtected(accessFixture(f.name).string()));
        // The right one need not be the first given.
        const auto cipher = unlockAccessFile(page(file, 0), {"Password", "password"}, f.name);
        ASSERT_EQ(cipher != nullptr, f.pagesEncrypted);
        Bytes usage = page(file, 1);
        Bytes catalog = page(file, 2);
        if (cipher) {
            // Before decryption the catalog page must not already look plain; otherwise the
            // decryption checks below would prove nothing.
            EXPECT_NE(catalog[0], 0x02) << "stored encrypted";
            // decryptPage takes the page number and rewrites the buffer in place; the checks below
            // read the same buffers.
            cipher->decryptPage(1, usage);
            cipher->decryptPage(2, catalog);
        }
        // Page 1 is a data page (the usage maps), page 2 the catalog's table definition,
        // which names MSysObjects' columns.
        EXPECT_EQ(usage[0], 0x01);
        EXPECT_EQ(usage[1], 0x01);
        EXPECT_EQ(catalog[0], 0x02);
        EXPECT_EQ(catalog[1], 0x01);
        EXPECT_TRUE(holdsUtf16(catalog, "ParentId"));
        EXPECT_TRUE(holdsUtf16(catalog, "DateCreate"));
    }
}

// Two refusals are checked. An empty list is not a wrong password and says "password needed".
// Three wrong guesses set wrongPassword and say "wrong password". Every message names the file and
// never repeats a given password.
TEST(Protection, WrongOrMissingPasswordsAreRefusedAndSaySo) {
    SKIP_WITHOUT_FIXTURES();
    for (const auto& f : protectedFixtures) {
        SCOPED_TRACE(f.name);
        const auto header = page(readBytes(accessFixture(f.name)), 0);
        struct Case {
            std::vector<std::string> passwords;
            bool wrong;
            const char* says;
        };
        for (const Case& c : {Case{{}, false, "password needed"},
                              Case{{"PASSWORD", "secret", "Passw0rd"}, true, "wrong password"}}) {
            // Reaching the next line means the unlock call returned instead of throwing, which is
            // the failure being reported.
            try {
                unlockAccessFile(header, c.passwords, f.name);
                ADD_FAILURE() << "opened without its password";
            } catch (const PasswordRefused& e) {
                EXPECT_EQ(e.wrongPassword(), c.wrong);
                const std::string message = e.what();
                EXPECT_NE(message.find(c.says), std::string::npos) << message;
                EXPECT_NE(message.find(f.name), std::string::npos) << message;
                for (const auto& given : c.passwords)
                    EXPECT_EQ(message.find(given), std::string::npos) << message;
            }
        }
    }
}

// Plain headers are not protected, and unlocking them returns nullptr whether or not passwords are
// given. Fixtures absent on disk are skipped. A path that does not exist reports false rather than
// throwing.
TEST(Protection, PlainFilesNeedNoPassword) {
    SKIP_WITHOUT_FIXTURES();
    for (const char* name : {"v1997-types.mdb", "v2003-types.mdb", "v2007-types.accdb"}) {
        if (!fs::exists(accessFixture(name))) continue;
        const auto header = page(readBytes(accessFixture(name)), 0);
        EXPECT_FALSE(accessHeaderIsProtected(header)) << name;
        EXPECT_EQ(unlockAccessFile(header, {}, name), nullptr) << name;
        EXPECT_EQ(unlockAccessFile(header, {"anything"}, name), nullptr) << name;
    }
    EXPECT_FALSE(accessFileIsProtected("/nonexistent/file.mdb"));
}

// Bytes of an encryption header changed: a clear refusal that is not about the password, in
// memory and through the reader on a copy of the file.
TEST(Protection, DamagedEncryptionHeadersAreRefused) {
    SKIP_WITHOUT_FIXTURES();
    // Two intact encrypted files serve as the source of every damaged copy below.
    const auto agile = readBytes(accessFixture("v2010-password.accdb"));
    const auto rc4 = readBytes(accessFixture("v2010-encrypted.accdb"));
    // Replaces text inside the first page only, in place and at the same length, so no other byte
    // moves. A missing search string is reported and leaves the file unchanged.
    auto replaced = [](std::vector<char> file, const std::string& from, const std::string& to) {
        auto at = std::search(file.begin(), file.begin() + PageSize, from.begin(), from.end());
        EXPECT_NE(at, file.begin() + PageSize) << from;
        if (at != file.begin() + PageSize) std::copy(to.begin(), to.end(), at);
        return file;
    };
    // Overwrites one byte at a fixed offset of a copy of the file.
    auto patched = [](std::vector<char> file, std::size_t offset, std::uint8_t value) {
        file[offset] = static_cast<char>(value);
        return file;
    };
    struct Case {
        const char* what;
        std::vector<char> file;
    };
    const Case cases[] = {
        {"agile descriptor without keyData", replaced(agile, "<keyData ", "<keyDatX ")},
        {"agile salt not base64", replaced(agile, "saltValue=\"", "saltValue=\"*")},
        {"agile spin count not a number", replaced(agile, "spinCount=\"", "spinCount=\"x")},
        {"agile chaining unknown", replaced(agile, "ChainingModeCBC", "ChainingModeXYZ")},
        {"header length past the page", patched(agile, 0x29A, 0x7F)},
        {"unknown version", patched(rc4, 0x29B, 9)},
        {"RC4 salt size", patched(rc4, 0x29B + 12 + 126, 17)},
    };
    // The directory name carries the process id, so concurrent runs do not share it.
    const fs::path dir =
        fs::temp_directory_path() / ("varrowmere-protection-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes header(c.file.begin(), c.file.begin() + PageSize);
        // Damage must be refused as SourceRefused. PasswordRefused is caught first, so a refusal
        // blamed on the password counts as a failure.
        try {
            unlockAccessFile(header, {"password"}, "damaged.accdb");
            ADD_FAILURE() << "accepted";
        } catch (const PasswordRefused& e) {
            ADD_FAILURE() << "refused for its password: " << e.what();
        } catch (const SourceRefused& e) {
            EXPECT_NE(std::string(e.what()).find("damaged.accdb"), std::string::npos);
        }
        // The same damaged bytes are written to disk, and opening them through the provider must
        // also be refused.
        const fs::path copy = dir / "damaged.accdb";
        writeBytes(copy, c.file);
        AccessSourceProvider provider;
        EXPECT_THROW(provider.open(copy.string(), {"password"}), SourceRefused);
    }
    fs::remove_all(dir);
}

// Database-password files refuse an empty list and a wrong password, then read rows from Table1
// with the right one. Encrypted files open when the right password follows a wrong one in the
// list. Only entries of type "TABLE" are drained.
TEST(Protection, TheReaderOpensDatabasePasswordFilesWithTheirPassword) {
    SKIP_WITHOUT_FIXTURES();
    AccessSourceProvider provider;
    for (const char* name : {"v2000-password.mdb", "v2003-password.mdb"}) {
        SCOPED_TRACE(name);
        const auto path = accessFixture(name).string();
        EXPECT_THROW(provider.open(path, {}), PasswordRefused);
        EXPECT_THROW(provider.open(path, {"wrong"}), PasswordRefused);
        auto db = provider.open(path, {"password"});
        EXPECT_GT(drain(*db->openTable("Table1")), 0);
    }
    // Encrypted files open with their password: every user table reads through the cipher.
    for (const char* name : {"v2010-password.accdb", "v2010-encrypted.accdb"}) {
        SCOPED_TRACE(name);
        const auto path = accessFixture(name).string();
        EXPECT_THROW(provider.open(path, {"wrong"}), PasswordRefused);
        auto db = provider.open(path, {"wrong", "password"});
        long long rows = 0;
        int tables = 0;
        for (const auto& table : db->tables()) {
            if (table.type != "TABLE") continue;
            ++tables;
            rows += drain(*db->openTable(table.name));
        }
        EXPECT_GT(tables, 0);
        EXPECT_GT(rows, 0);
    }
}

// Our writer protects files the ways Access does (mdb-reader reads them back: see the writer's
// tests); each page decrypts to the very page of the same plan written plain.
TEST(Protection, OurWritersProtectedFilesDecryptToThePlainFile) {
    using E = jet::Protection::Encryption;
    // The non-ASCII letter makes the case-changed variant below test that matching is
    // case-sensitive beyond ASCII.
    const std::string password = "Gärtner-2024";
    struct Case {
        const char* label;
        jet::Format format;
        jet::Protection protection;
    };
    // "password" sets a password without encryption, so the cipher must be null. "rc4" encrypts
    // with an empty password, so the file must not report as protected but must still yield a
    // cipher.
    const Case cases[] = {
        {"password", jet::Format::Jet4, {password, E::None}},
        {"rc4", jet::Format::Jet4, {{}, E::JetRc4}},
        {"rc4-password", jet::Format::Jet4, {password, E::JetRc4}},
        {"agile", jet::Format::Ace12, {password, E::AgileAes}},
        {"agile-sha1-aes128", jet::Format::Ace12, {password, E::AgileAes, "SHA1", 20000}},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("varrowmere-protected-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The same plan is written plain and protected, so the two files can be compared page by page.
    const jet::DatabasePlan plan = jet::fixtureDatabases().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path plainPath = dir / ("plain" + jet::fileExtension(c.format));
        const fs::path path = dir / (std::string(c.label) + jet::fileExtension(c.format));
        jet::writeDatabase(plan, plainPath, c.format);
        jet::writeDatabase(plan, path, c.format, c.protection);
        const auto plain = readBytes(plainPath);
        const auto file = readBytes(path);
        // Protection must not change the page count; the comparison below relies on the sizes
        // matching.
        ASSERT_EQ(plain.size(), file.size());
        const bool needsPassword = !c.protection.password.empty();
        EXPECT_EQ(accessFileIsProtected(path.string()), needsPassword);
        if (needsPassword) {
            EXPECT_THROW(unlockAccessFile(page(file, 0), {"gärtner-2024"}, path.string()),
                         PasswordRefused);
        }
        const auto cipher = unlockAccessFile(page(file, 0), {"other", password}, path.string());
        ASSERT_EQ(cipher != nullptr, c.protection.encryption != E::None);
        std::size_t differing = 0;
        // Page 0 is skipped because it holds the protection header and differs by design. Every
        // later page must decrypt to exactly the plain file's page.
        for (std::size_t p = 1; p < file.size() / PageSize; ++p) {
            Bytes stored = page(file, p);
            if (cipher) cipher->decryptPage(static_cast<std::uint32_t>(p), stored);
            if (stored != page(plain, p)) ++differing;
        }
        EXPECT_EQ(differing, 0u);
        {
            // The reader opens it once the password is verified, decrypting where it must.
            AccessSourceProvider provider;
            // Each user table must give the same row count through the password as the plain file
            // gives without one.
            auto db = provider.open(path.string(), {password});
            auto plainDb = provider.open(plainPath.string());
            for (const auto& table : plainDb->tables())
                if (table.type == "TABLE")
                    EXPECT_EQ(drain(*db->openTable(table.name)),
                              drain(*plainDb->openTable(table.name)));
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace varrowmere::test
