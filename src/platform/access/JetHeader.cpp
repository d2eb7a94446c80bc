#include "JetHeader.h"

#include "ByteCursor.h"
#include "crypto/Primitives.h"

#include <vector>

namespace varrowmere {

namespace {
constexpr size_t VersionAt = 0x14;
constexpr size_t Jet3SortOrderAt = 0x3A;
constexpr size_t CodePageAt = 0x3C;
constexpr size_t DatabaseKeyAt = 0x3E;
constexpr size_t PasswordAt = 0x42;
constexpr size_t Jet4SortOrderAt = 0x6E;
constexpr size_t CreatedAt = 0x72;
constexpr std::array<uint8_t, 4> HeaderMaskKey = {0xC7, 0xDA, 0x39, 0x6B};
} // namespace

JetHeader JetHeader::read(std::span<const uint8_t> page) {
    ByteCursor stored(page, "the header page");
    JetHeader h;
    h.version = stored.u8(VersionAt);
    std::vector<uint8_t> plain(page.begin(), page.begin() + static_cast<long>(MinimumSize));
    stored.bytes(0, MinimumSize); // the page holds the whole header
    crypto::rc4(HeaderMaskKey,
                std::span(plain).subspan(MaskedHeaderStart, maskedHeaderLength(h.version)));
    ByteCursor header(plain, "the header page");
    h.codePage = header.u16(CodePageAt);
    h.databaseKey = header.u32(DatabaseKeyAt);
    h.sortOrder = h.jet3() ? header.u16(Jet3SortOrderAt) : header.u32(Jet4SortOrderAt);
    if (!h.jet3()) h.created = header.f64(CreatedAt);
    const auto password = header.bytes(PasswordAt, h.passwordArea.size());
    std::copy(password.begin(), password.end(), h.passwordArea.begin());
    return h;
}

// Jet 3 keeps the password's 20 bytes as they are; Jet 4 and ACE mask its 40 bytes further with
// the integer part of the creation date. An empty password reads as zeros once unmasked.
bool JetHeader::hasDatabasePassword() const {
    if (jet3()) {
        for (size_t i = 0; i < 20; ++i)
            if (passwordArea[i]) return true;
        return false;
    }
    uint8_t mask[4] = {};
    if (created > -2147483648.0 && created < 2147483648.0) {
        const auto days = static_cast<uint32_t>(static_cast<int32_t>(created));
        for (int i = 0; i < 4; ++i)
            mask[i] = static_cast<uint8_t>(days >> (8 * i));
    }
    for (size_t i = 0; i < passwordArea.size(); ++i)
        if (passwordArea[i] ^ mask[i % 4]) return true;
    return false;
}

} // namespace varrowmere
