// The VBA project read from real Access files: the compound file of an Access 2000-2003 file
// against olefile's reading of the same bytes, the modules against the file's catalog, and
// where each kind of file keeps its code.

#include "ModuleFixtures.h"
#include "convert/application/ApplicationObjects.h"
#include "platform/access/AccessCodeProject.h"
#include "platform/access/CompoundFile.h"
#include "platform/access/VbaProject.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <strings.h>
#include <unistd.h>
#include <zlib.h>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

// "path/of/stream<TAB>size<TAB>crc32" for every stream below `node`.
void listStreams(const StorageNode& node, const std::string& prefix,
                 std::vector<std::string>& out) {
    // Recurses into storages and joins names with "/", the same form as the script's
    // '/'.join(entry). Storages add no line of their own, which matches storages=False in the
    // script.
    for (const StorageNode& child : node.children) {
        const std::string path = prefix.empty() ? child.name : prefix + "/" + child.name;
        if (child.isStream) {
            // zlib's crc32 seeded with 0 over the whole stream is the same CRC-32 that Python's
            // zlib.crc32(data) prints, so the two lists can be compared as text.
            const auto crc = crc32(0, reinterpret_cast<const Bytef*>(child.data.data()),
                                   static_cast<uInt>(child.data.size()));
            out.push_back(path + "\t" + std::to_string(child.data.size()) + "\t" +
                          std::to_string(crc));
        } else {
            listStreams(child, path, out);
        }
    }
}

// The same list as python3's olefile reads it from the file at `path`; empty with `skip`
// set when olefile is not installed.
std::vector<std::string> olefileStreams(const std::string& path, bool& skip) {
    // The script exits with 77 when olefile cannot be imported. Otherwise it prints one
    // tab-separated line per stream in the same form listStreams builds.
    const std::string script =
        "import sys, zlib\n"
        "try:\n"
        "    import olefile\n"
        "except ImportError:\n"
        "    sys.exit(77)\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "for entry in ole.listdir(streams=True, storages=False):\n"
        "    data = ole.openstream(entry).read()\n"
        "    print('/'.join(entry) + '\\t' + str(len(data)) + '\\t' + str(zlib.crc32(data)))\n";
    int status = 0;
    // The script is placed in double quotes on the shell line and the path in single quotes; the
    // script itself uses only single quotes, so the double quoting holds.
    const std::string out =
        commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + path + "'", status);
    // Any status other than 77 leaves skip false and returns the lines as printed, so a script
    // that fails shows up as a mismatch in the comparison.
    skip = status == 77;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(CompoundFile, NorthwindsAccessObjectsReadAsOlefileReadsThem) {
    REQUIRE_FIXTURES();
    auto database = openAccess(accessFixture("sample-northwind.mdb"));
    const std::string bytes = accessObjectsBytes(*database);
    ASSERT_FALSE(bytes.empty());
    // The scratch file name carries the process id so runs at the same time use different files.
    // It is removed before the skip check, so it is gone on both paths.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("varrowmere-cfb-" + std::to_string(getpid())))
            .string();
    writeBytes(path, bytes);
    bool skip = false;
    std::vector<std::string> expected = olefileStreams(path, skip);
    std::filesystem::remove(path);
    if (skip) GTEST_SKIP() << "python3-olefile is not installed";

    std::vector<std::string> ours;
    listStreams(readCompoundFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}),
                "", ours);
    // Directory order may differ between the two readers, so both lists are sorted; the comparison
    // then checks the same streams, sizes and checksums, duplicates included.
    std::sort(expected.begin(), expected.end());
    std::sort(ours.begin(), ours.end());
    // Requiring more than three streams keeps two empty lists from comparing equal and passing.
    EXPECT_GT(ours.size(), 3u);
    EXPECT_EQ(ours, expected);
}

TEST(CompoundFile, DamagedFilesAreRefusedWithATypedFault) {
    REQUIRE_FIXTURES();
    auto database = openAccess(accessFixture("sample-northwind.mdb"));
    const std::string good = accessObjectsBytes(*database);
    ASSERT_GT(good.size(), 2048u);
    // put32 and get32 write and read little-endian 32-bit values at a byte offset, the byte order
    // of compound file header fields.
    const auto put32 = [](std::string& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    const auto get32 = [](const std::string& bytes, size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
        return value;
    };
    std::vector<std::pair<const char*, std::string>> damaged;
    // Each case damages the same good bytes in one way. The first cut ends inside the 512-byte
    // header. Offset 0x30 holds the first directory sector, and 0x00FFFFFF points far beyond the
    // file's end.
    damaged.emplace_back("cut inside its header", good.substr(0, 300));
    damaged.emplace_back("cut after its first sectors", good.substr(0, 2048));
    std::string noSignature = good;
    noSignature[0] = 'X';
    damaged.emplace_back("no signature", noSignature);
    std::string directoryPastEnd = good;
    put32(directoryPastEnd, 0x30, 0x00FFFFFF);
    damaged.emplace_back("directory past the end", directoryPastEnd);
    // The directory's first sector followed by itself in the allocation table.
    std::string loop = good;
    const uint32_t directory = get32(good, 0x30);
    const uint32_t fatSector = get32(good, 0x4C);
    // With 512-byte sectors, sector n begins at (n+1)*512 because the header comes first. Offset
    // 0x4C holds the first allocation table sector, and each entry is 4 bytes. For example,
    // fatSector 3 and directory 10 give 4*512+40 = 2088. The entry must lie inside the file, which
    // the next line checks.
    const size_t fatEntry = (size_t(fatSector) + 1) * 512 + 4 * size_t(directory);
    ASSERT_LT(fatEntry + 4, good.size());
    // The directory sector's entry now names the sector itself, so following its chain never ends.
    put32(loop, fatEntry, directory);
    damaged.emplace_back("directory chain in a loop", loop);
    for (const auto& [what, bytes] : damaged)
        EXPECT_THROW(
            readCompoundFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}),
            DamagedCompoundFile)
            << what;
}

// Returns the first module of the given kind whose object name matches ignoring letter case, or
// nullptr when there is none.
const CodeModule* moduleFor(const CodeProject& project, CodeModuleKind kind,
                            const std::string& object) {
    for (const CodeModule& module : project.modules)
        if (module.kind == kind && strcasecmp(module.objectName.c_str(), object.c_str()) == 0)
            return &module;
    return nullptr;
}

TEST(CodeProject, NorthwindsModulesAreThoseOfItsCatalogWithTheirSource) {
    REQUIRE_FIXTURES();
    auto database = openAccess(accessFixture("sample-northwind.mdb"));
    const CodeProject project = database->codeModules();
    ASSERT_EQ(project.store, CodeProject::Store::VbaProject);
    ASSERT_EQ(project.fault, "");
    const ApplicationInventory inventory = readApplicationInventory(*database);

    // Every module the catalog lists has its code, as a standard or class module.
    int listedModules = 0;
    // Every module the catalog lists must have at least a standard or a class module with that
    // object name.
    for (const AccessObject& object : inventory.objects) {
        if (object.kind != AccessObjectKind::Module) continue;
        ++listedModules;
        const CodeModule* standard = moduleFor(project, CodeModuleKind::Standard, object.name);
        const CodeModule* type = moduleFor(project, CodeModuleKind::Class, object.name);
        EXPECT_TRUE(standard || type) << object.name;
    }
    // Northwind's catalog lists exactly two modules.
    EXPECT_EQ(listedModules, 2);
    // Form and report code belongs to a form or report of the catalog.
    std::set<std::string> forms, reports;
    // Every object that is not a form goes into `reports`, tables included; the set is only used
    // to check report code for membership.
    for (const AccessObject& object : inventory.objects)
        (object.kind == AccessObjectKind::Form ? forms : reports).insert(object.name);
    int formCode = 0;
    for (const CodeModule& module : project.modules) {
        EXPECT_EQ(module.fault, "") << module.name;
        EXPECT_FALSE(module.source.empty()) << module.name;
        // Three rules for the source: no carriage returns, and no "Attribute VB_" line either at
        // the start or after any line break.
        EXPECT_EQ(module.source.find("\r"), std::string::npos) << module.name;
        EXPECT_EQ(module.source.find("\nAttribute VB_"), std::string::npos) << module.name;
        EXPECT_NE(module.source.rfind("Attribute VB_", 0), 0u) << module.name;
        if (module.kind == CodeModuleKind::Form) {
            ++formCode;
            EXPECT_TRUE(forms.count(module.objectName)) << module.name;
        }
        if (module.kind == CodeModuleKind::Report) {
            EXPECT_TRUE(reports.count(module.objectName)) << module.name;
        }
    }
    // Northwind has more than five form modules.
    EXPECT_GT(formCode, 5);
    // Northwind's start-up code: a function that tells whether a form is open.
    const CodeModule* utilities = moduleFor(project, CodeModuleKind::Standard, "Utility Functions");
    ASSERT_TRUE(utilities);
    EXPECT_NE(utilities->source.find("Function IsLoaded("), std::string::npos);
    EXPECT_NE(utilities->source.find("End Function\n"), std::string::npos);
}

// One fixture file and the store its code is expected to be read from.
struct StoreCase {
    const char* file;
    CodeProject::Store store;
};

class WhereCodeIsKept : public testing::TestWithParam<StoreCase> {};

TEST_P(WhereCodeIsKept, EachFormatIsReadFromItsOwnPlace) {
    REQUIRE_FIXTURES();
    auto database = openAccess(accessFixture(GetParam().file));
    const CodeProject project = database->codeModules();
    EXPECT_EQ(project.store, GetParam().store);
    // No project fault and no module fault, whichever store the file uses.
    EXPECT_EQ(project.fault, "");
    for (const CodeModule& module : project.modules)
        EXPECT_EQ(module.fault, "") << module.name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WhereCodeIsKept,
                         testing::Values(
                             // Access 97: the code in MSysModules2, which is not read.
                             StoreCase{"v1997-types.mdb", CodeProject::Store::Access97},
                             // Access 2000: a compound file in MSysAccessObjects.
                             StoreCase{"v2000-types.mdb", CodeProject::Store::VbaProject},
                             StoreCase{"v2003-types.mdb", CodeProject::Store::VbaProject},
                             // ACE: the storage tree in MSysAccessStorage.
                             StoreCase{"v2016-empty.accdb", CodeProject::Store::VbaProject},
                             StoreCase{"asset-items.accdb", CodeProject::Store::VbaProject}));

} // namespace
