// Files converted with their VBA code: the document's Basic library holds one module per VBA
// module with the source the file holds, in the documents of both embedded engines; the run
// names each module as carried, and --no-modules leaves the library out and says so.

#include "ModuleFixtures.h"
#include "convert/application/BasicLibrary.h"
#include "convert/run/ConversionDriver.h"
#include "driver/ScriptedHost.h"
#include "jetwriter/DatabasePlan.h"
#include "jetwriter/VbaProject.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "platform/odb/OdbPackage.h"
#include "support/RealOffice.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace varrowmere;
using varrowmere::test::ScratchFolder;
using varrowmere::test::ScriptedHost;

namespace {

// An entry of a document's package as text; nullopt when there is no such entry.
std::optional<std::string> packageEntry(const std::filesystem::path& document,
                                        const std::string& name) {
    ScratchFolder scratch;
    const std::string file = (scratch.path() / "entry").string();
    // Returns nullopt when extractEntry reports that the entry does not exist. Otherwise the entry
    // is copied into a scratch file and read back whole in binary mode.
    if (!OdbPackage::extractEntry(document.string(), name, file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a Basic module file's script:module element, its references resolved.
std::string moduleSource(const std::string& xml) {
    // Takes the text between the end of the opening script:module tag and the last closing tag.
    // Only the five predefined references are turned back, each in a single pass: "a &lt; b"
    // becomes "a < b", and "&amp;lt;" becomes "&lt;", not "<".
    const size_t open = xml.find('>', xml.find("<script:module"));
    const size_t close = xml.rfind("</script:module>");
    std::string text = xml.substr(open + 1, close - open - 1), out;
    const std::vector<std::pair<std::string, char>> references = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [reference, c] : references)
            if (text.compare(i, reference.size(), reference) == 0) {
                out += c, i += reference.size(), replaced = true;
                break;
            }
        if (!replaced) out += text[i++];
    }
    return out;
}

// Returns the host's notes of one kind, in the order they were recorded.
std::vector<Note> notesOf(const ScriptedHost& host, NoteKind kind) {
    std::vector<Note> out;
    for (const Note& note : host.allNotes)
        if (note.kind == kind) out.push_back(note);
    return out;
}

// Converts one file through the driver with text mapping and forms off; the caller chooses the
// engine and whether modules are carried. The driver gets factories for the Access source provider
// and the real office, and the returned host holds the outcomes, notes and run summaries.
ScriptedHost convert(const std::string& file, const ScratchFolder& out, DocumentEngine engine,
                     bool carryModules) {
    ScriptedHost host;
    host.files = {file};
    host.opts.outputFolder = out.asFolderText();
    host.opts.textMapping = false;
    host.opts.makeForms = false;
    host.opts.engine = engine;
    host.opts.carryModules = carryModules;
    PreviewSession state;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    return host;
}

class ModulesIntoDocuments : public testing::TestWithParam<DocumentEngine> {};

TEST_P(ModulesIntoDocuments, EachModuleOfOurWritersProjectArrivesWithItsSource) {
    ScratchFolder in, out;
    // The test's own writer builds an accdb containing a VBA project; the file is written first
    // and then converted.
    const jet::DatabasePlan plan = jet::vbaProjectDatabase();
    const std::string file = (in.path() / "vba-project.accdb").string();
    jet::writeDatabase(plan, file, plan.format);
    const ScriptedHost host = convert(file, out, GetParam(), true);
    ASSERT_EQ(host.outcomes(), std::vector<FileOutcome>{FileOutcome::ConvertedWithNotes});
    const std::filesystem::path document = out.path() / "vba-project.odb";

    const auto container = packageEntry(document, "Basic/script-lc.xml");
    ASSERT_TRUE(container);
    // The library name comes from the file name: "vba-project" becomes "vba_project".
    EXPECT_NE(container->find("library:name=\"vba_project\""), std::string::npos);
    // Expected module names and header lines, listed in the same order as the fixture's modules
    // because each is matched to sources[i] by index. For example, the form "Customer Entry" gives
    // the module Form_Customer_Entry.
    const std::vector<std::pair<std::string, std::string>> modules = {
        {"Utilities", "' Access module: Utilities\n"},
        {"InvoiceRules", "' Access class module: InvoiceRules\n"},
        {"Form_Customer_Entry", "' Access form: Customer Entry\n"},
        {"Report_Sales_Summary", "' Access report: Sales Summary\n"},
    };
    const std::vector<jet::VbaModulePlan> sources = jet::vbaProjectFixture().modules;
    const auto library = packageEntry(document, "Basic/vba_project/script-lb.xml");
    ASSERT_TRUE(library);
    for (size_t i = 0; i < modules.size(); ++i) {
        const auto& [name, origin] = modules[i];
        EXPECT_NE(library->find("library:name=\"" + name + "\""), std::string::npos) << name;
        const auto xml = packageEntry(document, "Basic/vba_project/" + name + ".xml");
        ASSERT_TRUE(xml) << name;
        // The module file holds the option line, the header line and the fixture's source
        // unchanged.
        EXPECT_EQ(moduleSource(*xml), "Option VBASupport 1\n" + origin + sources[i].source);
    }
    const auto manifest = packageEntry(document, "META-INF/manifest.xml");
    ASSERT_TRUE(manifest);
    EXPECT_NE(manifest->find("\"Basic/vba_project/Form_Customer_Entry.xml\""), std::string::npos);

    // Each named as carried; the form and report themselves stay not carried, no module does.
    EXPECT_EQ(notesOf(host, NoteKind::ObjectCarried).size(), 4u);
    for (const Note& note : notesOf(host, NoteKind::ObjectNotCarried))
        EXPECT_EQ(note.detail.rfind("module", 0), std::string::npos) << note.detail;
    ASSERT_EQ(host.runsEnded.size(), 1u);
    EXPECT_EQ(host.runsEnded[0].modulesCarried, 4);
}

TEST_P(ModulesIntoDocuments, WithoutModulesTheDocumentHasNoLibraryAndTheRunSaysSo) {
    ScratchFolder in, out;
    const jet::DatabasePlan plan = jet::vbaProjectDatabase();
    const std::string file = (in.path() / "vba-project.accdb").string();
    jet::writeDatabase(plan, file, plan.format);
    const ScriptedHost host = convert(file, out, GetParam(), false);
    ASSERT_EQ(host.outcomes(), std::vector<FileOutcome>{FileOutcome::ConvertedWithNotes});
    EXPECT_FALSE(packageEntry(out.path() / "vba-project.odb", "Basic/script-lc.xml"));
    EXPECT_TRUE(notesOf(host, NoteKind::ObjectCarried).empty());
    int modulesLeftOut = 0;
    for (const Note& note : notesOf(host, NoteKind::ObjectNotCarried))
        if (note.detail.rfind("module \"", 0) == 0 &&
            note.detail.find("left out by the run's options") != std::string::npos)
            ++modulesLeftOut;
    EXPECT_EQ(modulesLeftOut, 2);
    EXPECT_EQ(host.runsEnded.at(0).modulesCarried, 0);
}

// The third argument names each instance Hsqldb or Firebird in the test output.
INSTANTIATE_TEST_SUITE_P(Engines, ModulesIntoDocuments,
                         testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const testing::TestParamInfo<DocumentEngine>& info) {
                             return std::string(info.param == DocumentEngine::Hsqldb ? "Hsqldb"
                                                                                     : "Firebird");
                         });

TEST(ModulesOfRealFiles, NorthwindsCodeArrivesAndAccess97sStaysOut) {
    REQUIRE_FIXTURES();
    ScratchFolder out;
    const ScriptedHost northwind =
        convert(test::accessFixture("sample-northwind.mdb"), out, DocumentEngine::Hsqldb, true);
    ASSERT_EQ(northwind.outcomes(), std::vector<FileOutcome>{FileOutcome::ConvertedWithNotes});
    const auto utilities = packageEntry(out.path() / "sample-northwind.odb",
                                        "Basic/sample_northwind/Utility_Functions.xml");
    ASSERT_TRUE(utilities);
    const std::string source = moduleSource(*utilities);
    EXPECT_EQ(source.rfind("Option VBASupport 1\n' Access module: Utility Functions\n", 0), 0u);
    EXPECT_NE(source.find("Function IsLoaded("), std::string::npos);
    const auto carried = notesOf(northwind, NoteKind::ObjectCarried);
    // The number of carried notes equals the run's modulesCarried count.
    EXPECT_EQ(static_cast<int>(carried.size()), northwind.runsEnded.at(0).modulesCarried);
    EXPECT_GT(carried.size(), 10u);

    // Access 97 keeps its code compiled only: nothing of it goes into a library.
    const ScriptedHost old =
        convert(test::accessFixture("v1997-types.mdb"), out, DocumentEngine::Hsqldb, true);
    ASSERT_EQ(old.outcomes().size(), 1u);
    EXPECT_TRUE(notesOf(old, NoteKind::ObjectCarried).empty());
    EXPECT_FALSE(packageEntry(out.path() / "v1997-types.odb", "Basic/script-lc.xml"));
}

} // namespace
