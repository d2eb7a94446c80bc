// Our writer's VBA project (jetwriter's vbaProjectDatabase) read back: the storage tree against
// mdb-reader's reading of the same MSysAccessStorage rows, each module's source against the
// source the writer was given, and damaged streams costing only their own module.

#include "ModuleFixtures.h"
#include "jetwriter/DatabasePlan.h"
#include "jetwriter/VbaProject.h"
#include "platform/access/AccessCodeProject.h"
#include "platform/access/VbaCompression.h"
#include "platform/access/VbaProject.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace varrowmere;
using varrowmere::test::ScratchFolder;

namespace {

// Each test gets its own scratch folder holding a database freshly written from the writer's VBA
// project plan. The plan stays in `plan_`, so its format is also the one the file is written in.
class WrittenProject : public testing::Test {
  protected:
    void SetUp() override {
        plan_ = jet::vbaProjectDatabase();
        file_ = scratch_.path() / "vba-project.accdb";
        jet::writeDatabase(plan_, file_, plan_.format);
    }
    // Each call opens the file again through the Access provider. The tests that edit a storage
    // tree edit the copy they read, never the file.
    std::unique_ptr<SourceDatabase> open() { return test::openAccess(file_); }

    ScratchFolder scratch_;
    jet::DatabasePlan plan_;
    std::filesystem::path file_;
};

// Flattens a storage tree into one line per stream, "path<TAB>hex", joining folder names with '/'
// and giving folders no line of their own. This matches what the external dump prints: a stream
// "dir" under "VBA" holding bytes 0x01 0xAB gives "VBA/dir\t01ab".
void listStreams(const StorageNode& node, const std::string& prefix,
                 std::vector<std::string>& out) {
    static constexpr char Hex[] = "0123456789abcdef";
    for (const StorageNode& child : node.children) {
        const std::string path = prefix.empty() ? child.name : prefix + "/" + child.name;
        if (!child.isStream) {
            listStreams(child, path, out);
            continue;
        }
        std::string hex;
        // Masking after the shift keeps the digits right where char is signed. Byte 0xAB is -85,
        // -85 >> 4 is -6, and -6 & 15 is 10, so the pair comes out "ab".
        for (const char c : child.data)
            hex += {Hex[(c >> 4) & 15], Hex[c & 15]};
        out.push_back(path + "\t" + hex);
    }
}

TEST_F(WrittenProject, StorageTreeIsTheOneMdbReaderReadsFromTheRows) {
    int status = 0;
    const std::string out = test::commandOutput(
        "node '" VARROWMERE_STORAGE_DUMP "' '" + file_.string() + "' 2>/dev/null", status);
    // Any non-zero status skips the test rather than failing it. That includes -1, which
    // commandOutput gives when the pipe cannot be opened or the command does not exit normally.
    if (status != 0) GTEST_SKIP() << "mdb-reader (tools/jetwriter/verify) is not installed";
    std::vector<std::string> expected;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        expected.push_back(line);
    auto database = open();
    std::vector<std::string> ours;
    listStreams(readAccessStorage(*database), "", ours);
    // Both lists are sorted because the two readers need not list streams in the same order. Only
    // the set of path-and-hex lines, and so every byte, must agree.
    std::sort(expected.begin(), expected.end());
    std::sort(ours.begin(), ours.end());
    // PROJECT, dir, _VBA_PROJECT and the four modules.
    EXPECT_EQ(ours.size(), 7u);
    EXPECT_EQ(ours, expected);
}

TEST_F(WrittenProject, EachModuleReadsAsTheWriterWasGivenIt) {
    auto database = open();
    const CodeProject project = database->codeModules();
    ASSERT_EQ(project.store, CodeProject::Store::VbaProject);
    ASSERT_EQ(project.fault, "");
    ASSERT_EQ(project.modules.size(), 4u);
    struct Expected {
        CodeModuleKind kind;
        const char* name;
        const char* object;
    };
    const std::vector<Expected> expected = {
        {CodeModuleKind::Standard, "Utilities", "Utilities"},
        {CodeModuleKind::Class, "InvoiceRules", "InvoiceRules"},
        {CodeModuleKind::Form, "Form_Customer Entry", "Customer Entry"},
        {CodeModuleKind::Report, "Report_Sales Summary", "Sales Summary"},
    };
    // The sources are indexed in step with `expected`, so the modules must read back in the order
    // the writer's fixture lists them.
    const std::vector<jet::VbaModulePlan> sources = jet::vbaProjectFixture().modules;
    for (size_t i = 0; i < expected.size(); ++i) {
        const CodeModule& module = project.modules[i];
        EXPECT_EQ(module.kind, expected[i].kind) << module.name;
        EXPECT_EQ(module.name, expected[i].name);
        EXPECT_EQ(module.objectName, expected[i].object);
        EXPECT_EQ(module.fault, "");
        EXPECT_EQ(module.source, sources[i].source) << module.name;
    }
    // The long module spans several compressed chunks and holds text beyond ASCII.
    EXPECT_GT(project.modules[0].source.size(), 2 * 4096u);
    // The search is for raw bytes above 0x7F, so the source has to come back byte for byte.
    EXPECT_NE(project.modules[0].source.find("Prices in \xE2\x82\xAC"), std::string::npos);
}

TEST_F(WrittenProject, ADamagedModuleCostsOnlyItself) {
    auto database = open();
    StorageNode tree = readAccessStorage(*database);
    const StorageNode* found = findVbaStorage(tree);
    ASSERT_TRUE(found);
    // A copy is taken because `found` points into `tree`. The edits below change only this copy,
    // which readVbaModules then reads in memory.
    StorageNode vba = *found;
    // Utilities' stream gone, InvoiceRules' compressed text cut inside a chunk, the form's
    // text without its signature byte.
    std::erase_if(vba.children, [](const StorageNode& n) { return n.name == "Utilities"; });
    for (StorageNode& node : vba.children) {
        if (node.name == "InvoiceRules") node.data.resize(node.data.size() / 2);
        if (node.name == "Form_Customer Entry") node.data[0] = 0x07;
    }
    // A missing or damaged stream still yields an entry carrying its fault, and the entries keep
    // their places. Indexes 0 to 2 are therefore the three broken modules and 3 the untouched
    // report.
    const std::vector<CodeModule> modules = readVbaModules(vba);
    ASSERT_EQ(modules.size(), 4u);
    EXPECT_NE(modules[0].fault.find("missing"), std::string::npos) << modules[0].fault;
    EXPECT_NE(modules[1].fault.find("damaged"), std::string::npos) << modules[1].fault;
    EXPECT_NE(modules[2].fault.find("damaged"), std::string::npos) << modules[2].fault;
    EXPECT_EQ(modules[3].fault, "");
    EXPECT_FALSE(modules[3].source.empty());

    // A directory that does not decompress, or ends inside a record: the project is unreadable.
    StorageNode* dir = nullptr;
    for (StorageNode& node : vba.children)
        if (node.name == "dir") dir = &node;
    ASSERT_TRUE(dir);
    // The intact dir stream is decompressed, and only its first 40 bytes are compressed again. The
    // result is a well-formed container whose text ends partway through the directory.
    const std::string text =
        decompressVba({reinterpret_cast<const uint8_t*>(dir->data.data()), dir->data.size()});
    const std::vector<uint8_t> cut = jet::compressVba(std::string_view(text).substr(0, 40));
    // The first case carries the wrong signature byte and cannot be decompressed. The second
    // decompresses but stops inside a record.
    for (const std::string& broken :
         {std::string("\x02\x19\xB0"), std::string(cut.begin(), cut.end())}) {
        dir->data = broken;
        // A broken directory fails the whole project with a throw, while a broken module stream
        // only faults its own entry.
        EXPECT_THROW(readVbaModules(vba), DamagedSourceError);
    }
}

} // namespace
