// Package entries whose data comes from a reader while the package is written (the Firebird
// backup streamed from the engine): the entry's bytes, sizes and CRC as a zip reader checks
// them, and a reader that fails leaving no document and no temporary file.

#include "OfficeTestSupport.h"
#include "convert/run/BaseDocument.h"
#include "platform/odb/OdbPackage.h"
#include "platform/odb/OdbXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <zip.h>

namespace varrowmere::test {
namespace {

namespace fs = std::filesystem;

// Bytes that deflate neither to nothing nor not at all: runs of a letter between noise.
std::string sampleData(size_t size) {
    std::string data(size, '\0');
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        data[i] = (i / 64) % 3 == 0 ? 'x' : static_cast<char>(state >> 24);
    }
    return data;
}

// Hands out `data` in pieces of at most `piece` bytes; throws once `failAt` bytes are out.
OdbPackage::Reader readerOf(const std::string& data, size_t piece,
                            size_t failAt = SIZE_MAX) {
    auto offset = std::make_shared<size_t>(0);
    return [&data, piece, failAt, offset](char* buffer, size_t size) -> size_t {
        if (*offset >= failAt) throw DocumentError("the backup broke off");
        const size_t count = std::min({size, piece, data.size() - *offset});
        std::memcpy(buffer, data.data() + *offset, count);
        *offset += count;
        return count;
    };
}

struct ReadBack {
    bool opened = false;
    bool stored = false;
    zip_uint64_t size = 0;
    std::string data;
    bool readWhole = false; // zip_fread reached the end without a CRC or size error
};

// Opens the package with libzip's consistency check (each local header against the central
// directory) and reads the entry through, which checks its CRC.
ReadBack readEntry(const std::string& path, const std::string& name) {
    ReadBack back;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return back;
    back.opened = true;
    zip_stat_t stat;
    if (zip_stat(archive, name.c_str(), 0, &stat) == 0) {
        back.stored = stat.comp_method == ZIP_CM_STORE;
        back.size = stat.size;
        if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
            char buffer[4096];
            zip_int64_t count = 0;
            while ((count = zip_fread(file, buffer, sizeof buffer)) > 0)
                back.data.append(buffer, static_cast<size_t>(count));
            back.readWhole = count == 0;
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return back;
}

using PackageReaderEntryTest = ScratchFolderTest;

TEST_F(PackageReaderEntryTest, ReadEntryHoldsExactlyTheBytesWithSizesAndCrcRecorded) {
    struct Case {
        size_t size;
        size_t piece;
        bool stored;
    };
    // Empty, one byte, more than one of libzip's buffers in odd pieces, megabytes deflated.
    const Case cases[] = {{0, 1, false},       {1, 1, false},        {70001, 777, false},
                          {70001, 777, true},  {3u << 20, 65536, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + (c.stored ? " stored" : " deflated"));
        const std::string data = sampleData(c.size);
        const std::string path = at("Streamed.odb");
        OdbPackage::write(path, OdbXml::content(),
                          {{"database/firebird.fbk", {}, c.stored, readerOf(data, c.piece)}});
        const ReadBack back = readEntry(path, "database/firebird.fbk");
        ASSERT_TRUE(back.opened);
        EXPECT_EQ(back.stored, c.stored);
        EXPECT_EQ(back.size, c.size);
        EXPECT_TRUE(back.readWhole);
        EXPECT_TRUE(back.data == data);
        // The manifest lists it like a file entry.
        const ReadBack manifest = readEntry(path, "META-INF/manifest.xml");
        EXPECT_NE(manifest.data.find("manifest:full-path=\"database/firebird.fbk\""),
                  std::string::npos);
    }
}

TEST_F(PackageReaderEntryTest, FailingReaderLeavesTheOldFileAndNoTemporary) {
    const std::string path = at("Kept.odb");
    {
        std::ofstream old(path, std::ios::binary);
        old << "the previous document";
    }
    const std::string data = sampleData(200000);
    // Fails at once, and after libzip has written part of the entry.
    for (const size_t failAt : {size_t{0}, size_t{150000}}) {
        SCOPED_TRACE("fails after " + std::to_string(failAt) + " bytes");
        try {
            OdbPackage::write(path, OdbXml::content(),
                              {{"database/firebird.fbk", {}, false, readerOf(data, 4096, failAt)}});
            FAIL() << "the package was written";
        } catch (const DocumentError& e) {
            EXPECT_STREQ(e.what(), "the backup broke off");
        }
        EXPECT_EQ(readFile(path), "the previous document");
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(scratch.path()))
            names.push_back(item.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"Kept.odb"});
    }
}

} // namespace
} // namespace varrowmere::test
