// Exact forms of stored dates, decimals and GUIDs.

#include "platform/access/JetValues.h"

#include "platform/access/JetText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace varrowmere {
namespace {

// Each case gives a day count as stored and the exact date and time expected from it. Day 0 is
// 1899-12-30, so 36526.5 is 36526 days later, on 2000-01-01, plus half a day, which is 12:00. The
// fraction always counts forward from the start of its day. So -1.25 lands on day -1 (1899-12-29)
// at 06:00, not at 18:00 the day before.
TEST(JetValues, DatesBreakDownExactly) {
    struct Case {
        double days;
        DateTime want;
    };
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0, 0}},
        {1.0, {1899, 12, 31, 0, 0, 0, 0}},
        {36526.5, {2000, 1, 1, 12, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0, 0}}, // negative days: time still counts forward
        {-0.5, {1899, 12, 30, 12, 0, 0, 0}},
        {60.0, {1900, 2, 28, 0, 0, 0, 0}},
        {61.0, {1900, 3, 1, 0, 0, 0, 0}},     // 1900 is no leap year
        {36585.0, {2000, 2, 29, 0, 0, 0, 0}}, // 2000 is one
        {43830.0 + 1.0 / 86400000 * 1234, {2019, 12, 31, 0, 0, 1, 234}},
        {1.0 - 0.4 / 86400000, {1899, 12, 31, 0, 0, 0, 0}}, // rounds up to the next midnight
        {-1.0 - 0.9999999999, {1899, 12, 30, 0, 0, 0, 0}},  // and so for negative days
        {-657434.0, {100, 1, 1, 0, 0, 0, 0}},
        {2958465.0 + 86399.0 / 86400, {9999, 12, 31, 23, 59, 59, 0}},
    };
    for (const auto& c : cases) {
        const auto got = dateTimeFromJet(c.days);
        ASSERT_TRUE(got) << c.days;
        EXPECT_EQ(*got, c.want) << c.days;
    }
    // Each value lies outside the span the cases above cover, which runs from -657434 (100-01-01)
    // to the end of day 2958465 (9999-12-31). A NaN is refused as well.
    for (double bad : {std::nan(""), 1e300, -1e7, 3e6 + 0.5})
        EXPECT_FALSE(dateTimeFromJet(bad)) << bad;
}

TEST(JetValues, DecimalsKeepTheirScale) {
    // Builds the 17 stored bytes: a sign byte (0x80 for negative), then four 32-bit words. Only
    // words 2 and 3 are filled; words 0 and 1 stay zero. The scale is passed to the decoder
    // separately.
    auto stored = [](bool negative, uint32_t low, uint32_t high = 0) {
        std::array<uint8_t, 17> b{};
        b[0] = negative ? 0x80 : 0;
        // Writes word `word` at byte 1 + 4*word, least significant byte first. For example, put(3,
        // low) fills bytes 13 to 16.
        auto put = [&](int word, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b[1 + 4 * word + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        put(2, high); // most significant word first
        put(3, low);
        return b;
    };
    EXPECT_EQ(decimalTextFromJet(stored(false, 420000).data(), 4), "42.0000");
    EXPECT_EQ(decimalTextFromJet(stored(true, 50).data(), 2), "-0.50");
    EXPECT_EQ(decimalTextFromJet(stored(false, 7).data(), 0), "7");
    // A negative zero prints without its sign.
    EXPECT_EQ(decimalTextFromJet(stored(true, 0).data(), 2), "0.00");
    // high = 1 and low = 0 make 2^32 = 4294967296, and scale 3 puts the point before the last
    // three digits.
    EXPECT_EQ(decimalTextFromJet(stored(false, 0, 1).data(), 3), "4294967.296");
}

TEST(JetValues, GuidsAreUpperCaseWithBraces) {
    // The first three groups are stored least significant byte first (78 56 34 12 reads as
    // 12345678). The last eight bytes print in stored order.
    const uint8_t b[16] = {0x78, 0x56, 0x34, 0x12, 0x34, 0x12, 0x78, 0x56,
                           0x9a, 0xbc, 0xde, 0xf0, 0x01, 0x23, 0x45, 0x67};
    EXPECT_EQ(guidTextFromJet(b), "{12345678-1234-5678-9ABC-DEF001234567}");
}

TEST(JetText, CompressedAndWideTextBecomeUtf8) {
    std::string out;
    // After the FF FE marker, bytes are single characters. Each 0x00 switches between one-byte and
    // two-byte units, so AC 20 is U+20AC and the next 0x00 returns to one byte for 'c'. The same
    // `out` is reused, and each expectation sees only the latest call's text.
    const uint8_t compressed[] = {0xFF, 0xFE, 'a', 'b', 0x00, 0xAC, 0x20, 0x00, 'c'};
    decodeJet4Text(compressed, sizeof compressed, out);
    EXPECT_EQ(out, "ab\u20ACc");
    // Without the marker, text is UTF-16LE: 3D D8 00 DE is the surrogate pair D83D DE00, which is
    // U+1F600.
    const uint8_t wide[] = {0x3D, 0xD8, 0x00, 0xDE, 'x', 0, 0xE9, 0};
    decodeJet4Text(wide, sizeof wide, out);
    EXPECT_EQ(out, "\U0001F600x\u00E9");
    // A high surrogate followed by no low surrogate becomes U+FFFD, and the next unit still
    // decodes.
    const uint8_t lone[] = {0x3D, 0xD8, 'y', 0};
    decodeJet4Text(lone, sizeof lone, out);
    EXPECT_EQ(out, "\uFFFDy");
    // Single bytes go through the given code page: in 1252, 0xE9 is é and 0x80 is €.
    const uint8_t cp1252[] = {'C', 'a', 'f', 0xE9, ' ', 0x80};
    decodeJet3Text(cp1252, sizeof cp1252, 1252, out);
    EXPECT_EQ(out, "Caf\u00E9 \u20AC");
}

} // namespace
} // namespace varrowmere
