// The decompression of VBA's compressed containers, checked against the worked examples
// Microsoft publishes with the format (MS-OVBA 3.2), and damaged containers refused with a
// typed fault instead of read past their end.

#include "platform/access/VbaCompression.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace varrowmere;

namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (const int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

struct Example {
    const char* name;
    std::vector<uint8_t> compressed;
    std::string text;
};

class PublishedExamples : public testing::TestWithParam<Example> {};

TEST_P(PublishedExamples, DecompressToTheirText) {
    EXPECT_EQ(decompressVba(GetParam().compressed), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    MsOvba, PublishedExamples,
    testing::Values(
        // Literal bytes only: the flag bytes are all zero.
        Example{"NoCompression", bytes({0x01, 0x19, 0xB0, 0x00, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66,
                                        0x67, 0x68, 0x00, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
                                        0x70, 0x00, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x2E}),
                "abcdefghijklmnopqrstuv."},
        // Copy tokens of several lengths and offsets, one overlapping what it writes.
        Example{"NormalCompression",
                bytes({0x01, 0x2F, 0xB0, 0x00, 0x23, 0x61, 0x61, 0x61, 0x62, 0x63, 0x64, 0x65, 0x82,
                       0x66, 0x00, 0x70, 0x61, 0x67, 0x68, 0x69, 0x6A, 0x01, 0x38, 0x08, 0x61, 0x6B,
                       0x6C, 0x00, 0x20, 0x6D, 0x6E, 0x6F, 0x70, 0x06, 0x71, 0x02, 0x70, 0x04, 0x00,
                       0x72, 0x73, 0x74, 0x75, 0x76, 0x10, 0x77, 0x78, 0x79, 0x7A, 0x00, 0x2C}),
                "#aaabcdefaaaaghijaaaaaklaaamnopqaaaaaaaaaaaarstuvwxyzaaa"}),
    [](const testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

TEST(VbaDecompression, AChunkStoredUncompressedIsTakenAsItIs) {
    // Header 0x3FFF: size field 0xFFF (4098 bytes with the header), signature 3, flag clear.
    std::vector<uint8_t> container = {0x01, 0xFF, 0x3F};
    std::string text;
    for (int i = 0; i < 4096; ++i)
        text.push_back(static_cast<char>('A' + i % 26));
    container.insert(container.end(), text.begin(), text.end());
    EXPECT_EQ(decompressVba(container), text);
}

TEST(VbaDecompression, DamagedContainersAreRefused) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {},                                    // nothing at all
        bytes({0x02, 0x19, 0xB0, 0x00, 0x61}), // wrong signature byte
        bytes({0x01, 0x19, 0x00, 0x00, 0x61}), // no chunk signature
        bytes({0x01, 0x03, 0xB0, 0x01, 0x05}), // a copy token cut in half
        // A copy token first in its chunk: nothing before it to copy.
        bytes({0x01, 0x03, 0xB0, 0x01, 0x00, 0x00}),
        // A compressed chunk claiming more bytes than there are.
        bytes({0x01, 0x19, 0xB0, 0x00, 0x61, 0x62}),
        // An uncompressed chunk shorter than its 4096 bytes.
        bytes({0x01, 0xFF, 0x3F, 0x61, 0x62}),
    };
    for (const auto& container : damaged)
        EXPECT_THROW(decompressVba(container), DamagedCompression) << container.size();
}

} // namespace
