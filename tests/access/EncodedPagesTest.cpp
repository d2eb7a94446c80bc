// Protection as the header page states it: a Jet 4 file whose pages are encoded under the
// database key (Access's "Encode Database", no password) reads as the plain file does, through
// the page source; a header whose password area is set is refused before anything else is read.

#include "AccessFixtures.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/crypto/Primitives.h"
#include "support/SalesPlan.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere {
namespace {

namespace fs = std::filesystem;

constexpr size_t PageSize = 4096;
constexpr size_t MaskedStart = 0x18;
constexpr size_t MaskedLength = 128;
constexpr size_t DatabaseKeyAt = 0x3E;
constexpr size_t PasswordAt = 0x42;

void putU32(std::vector<char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Changes the masked part of the header page in its plain form.
void editHeader(std::vector<char>& bytes, const std::function<void(std::vector<char>&)>& edit) {
    const uint8_t mask[] = {0xC7, 0xDA, 0x39, 0x6B};
    auto masked = std::span(reinterpret_cast<uint8_t*>(bytes.data()) + MaskedStart, MaskedLength);
    crypto::rc4(mask, masked);
    edit(bytes);
    crypto::rc4(mask, masked);
}

// Every row of every user table, as text.
std::vector<std::string> everyRow(const fs::path& path) {
    std::vector<std::string> out;
    auto db = test::openAccess(path);
    for (const TableEntry& t : db->tables()) {
        if (t.type != "TABLE") continue;
        for (auto rows = db->openTable(t.name); !rows->atEnd(); rows->moveNext()) {
            std::string line = t.name;
            for (const Value& v : rows->row())
                line += "|" + std::to_string(int(v.kind)) + ":" + std::to_string(v.integer) + ":" +
                        v.text;
            out.push_back(line);
        }
    }
    return out;
}

class HeaderProtection : public ::testing::Test {
  protected:
    void SetUp() override {
        plain_ = fs::temp_directory_path() / ("encoded-" + std::to_string(::getpid()) + ".mdb");
        changed_ = fs::temp_directory_path() / ("encoded-" + std::to_string(::getpid()) + "-2.mdb");
        jet::writeDatabase(test::salesPlan(600), plain_, jet::Format::Jet4);
    }
    void TearDown() override {
        fs::remove(plain_);
        fs::remove(changed_);
    }
    fs::path plain_, changed_;
};

TEST_F(HeaderProtection, EncodedPagesReadAsThePlainFile) {
    std::vector<char> bytes = test::readBytes(plain_);
    ASSERT_EQ(bytes.size() % PageSize, 0u);
    constexpr uint32_t Key = 0x5A17C0DE;
    editHeader(bytes, [&](std::vector<char>& b) { putU32(b, DatabaseKeyAt, Key); });
    for (size_t page = 1; page < bytes.size() / PageSize; ++page) {
        const uint32_t key = Key ^ static_cast<uint32_t>(page);
        const uint8_t keyBytes[] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16),
                                    uint8_t(key >> 24)};
        crypto::rc4(keyBytes, std::span(reinterpret_cast<uint8_t*>(bytes.data()) + page * PageSize,
                                         PageSize));
    }
    test::writeBytes(changed_, bytes);
    const std::vector<std::string> rows = everyRow(plain_);
    EXPECT_EQ(rows.size(), 604u);
    EXPECT_EQ(everyRow(changed_), rows);
}

TEST_F(HeaderProtection, APasswordIsRefusedBeforeAnythingIsRead) {
    std::vector<char> bytes = test::readBytes(plain_);
    editHeader(bytes, [](std::vector<char>& b) { b[PasswordAt] ^= 0x41; });
    // The catalog's pages are gone too: a reader that looked past the header would call the
    // file damaged instead.
    std::fill(bytes.begin() + PageSize, bytes.end(), '\0');
    test::writeBytes(changed_, bytes);
    try {
        test::openAccess(changed_);
        FAIL() << "a protected file was opened";
    } catch (const PasswordRefused& e) {
        EXPECT_FALSE(e.wrongPassword());
        EXPECT_NE(std::string(e.what()).find(changed_.string()), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace varrowmere
