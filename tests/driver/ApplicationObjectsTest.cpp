// Real Access applications converted: every form, report and macro of the file is named in the
// run's notes as not carried, every module as carried into the Basic library (or, without
// modules, as not carried), and a Base form is made for each table.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"
#include "platform/odb/OdbPackage.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <string>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

// The forms the document lists in its content.xml.
int formsIn(const std::filesystem::path& document, const ScratchFolder& scratch) {
    const std::string content = (scratch.path() / "content.xml").string();
    if (!OdbPackage::extractEntry(document.string(), "content.xml", content)) return -1;
    std::ifstream in(content);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    int count = 0;
    for (size_t at = xml.find("<db:component "); at != std::string::npos;
         at = xml.find("<db:component ", at + 1))
        ++count;
    return count;
}

// The notes of one kind, by the start of their text ("form \"", "report \"", ...).
int notesStarting(const ScriptedHost& host, NoteKind kind, const std::string& start) {
    int count = 0;
    for (const Note& note : host.allNotes)
        if (note.kind == kind && note.detail.rfind(start, 0) == 0) ++count;
    return count;
}

struct ApplicationCase {
    const char* file;
    int forms, reports, macros, modules;
    int tables; // forms made
};

// Notes that say a module is carried ("module \"Utility Functions\": carried into ...").
int modulesCarried(const ScriptedHost& host) {
    return notesStarting(host, NoteKind::ObjectCarried, "module \"") +
           notesStarting(host, NoteKind::ObjectCarried, "class module \"");
}

class ApplicationObjects : public testing::TestWithParam<ApplicationCase> {};

TEST_P(ApplicationObjects, EachIsNamedAndEachTableGetsAForm) {
    REQUIRE_FIXTURES();
    const ApplicationCase& c = GetParam();
    ScratchFolder out;
    ScriptedHost host;
    host.files = {accessFixture(c.file)};
    host.opts.outputFolder = out.asFolderText();
    host.opts.textMapping = false;
    PreviewSession state;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    ASSERT_EQ(host.outcomes(), std::vector<FileOutcome>{FileOutcome::ConvertedWithNotes});
    EXPECT_EQ(notesStarting(host, NoteKind::ObjectNotCarried, "form \""), c.forms);
    EXPECT_EQ(notesStarting(host, NoteKind::ObjectNotCarried, "report \""), c.reports);
    EXPECT_EQ(notesStarting(host, NoteKind::ObjectNotCarried, "macro \""), c.macros);
    EXPECT_EQ(notesStarting(host, NoteKind::ObjectNotCarried, "module \""), 0);
    EXPECT_EQ(modulesCarried(host), c.modules);
    const std::string stem = std::filesystem::path(c.file).stem().string();
    ScratchFolder scratch;
    EXPECT_EQ(formsIn(out.path() / (stem + ".odb"), scratch), c.tables);

    // Without forms and modules: none made, the file's own still named, each module as left
    // out.
    ScriptedHost plain;
    plain.files = host.files;
    plain.opts = host.opts;
    plain.opts.makeForms = false;
    plain.opts.carryModules = false;
    driver.run(plain);
    EXPECT_EQ(formsIn(out.path() / (stem + ".odb"), scratch), 0);
    EXPECT_EQ(notesStarting(plain, NoteKind::ObjectNotCarried, "form \""), c.forms);
    EXPECT_EQ(notesStarting(plain, NoteKind::ObjectNotCarried, "module \""), c.modules);
    EXPECT_EQ(modulesCarried(plain), 0);
}

// Counted from each file's catalog (MSysObjects) by type, hidden and system entries aside.
INSTANTIATE_TEST_SUITE_P(Fixtures, ApplicationObjects,
                         testing::Values(ApplicationCase{"sample-northwind.mdb", 22, 14, 6, 2, 9},
                                         ApplicationCase{"asset-items.accdb", 3, 3, 0, 0, 1}));

TEST(ApplicationObjectsNaming, AnAccessFormNamedAfterATableSaysWhichFormServesIt) {
    REQUIRE_FIXTURES();
    ScratchFolder out;
    ScriptedHost host;
    host.files = {accessFixture("sample-northwind.mdb")};
    host.opts.outputFolder = out.asFolderText();
    host.opts.textMapping = false;
    PreviewSession state;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    bool told = false;
    for (const Note& note : host.allNotes)
        if (note.detail.rfind("form \"Customers\"", 0) == 0)
            told = note.detail.find("the document's form \"Customers\" shows table Customers") !=
                   std::string::npos;
    EXPECT_TRUE(told);
}

} // namespace
