// The Basic library made of a file's VBA modules: names Basic takes, a header naming where each
// module came from, and the package parts that hold it.

#include "convert/application/BasicLibrary.h"

#include "platform/odb/BasicXml.h"

#include <gtest/gtest.h>

using namespace varrowmere;

namespace {

// Each case pairs a text with the name basicName gives for it. Spaces and hyphens become
// underscores, a leading digit gets an underscore in front, and empty text becomes a single
// underscore.
TEST(BasicLibrary, NamesBecomeNamesBasicTakes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Utilities", "Utilities"},
        {"Utility Functions", "Utility_Functions"},
        {"sample-northwind", "sample_northwind"},
        {"2024 Orders", "_2024_Orders"},
        {"Caf\xC3\xA9", "Caf_"}, // one "_" for a character of two bytes
        {"", "_"},
    };
    // The streamed text names the failing case in the test output.
    for (const auto& [text, name] : cases)
        EXPECT_EQ(basicName(text), name) << text;
}

TEST(BasicLibrary, EachReadableModuleGetsAHeaderAndANameOfItsOwn) {
    const std::vector<CodeModule> modules = {
        {CodeModuleKind::Standard, "Utility Functions", "Utility Functions", "Sub A()\nEnd Sub\n",
         ""},
        {CodeModuleKind::Standard, "Utility_Functions", "Utility_Functions", "Sub B()\nEnd Sub\n",
         ""},
        {CodeModuleKind::Class, "Broken", "Broken", "", "its stream \"Broken\" is missing"},
        {CodeModuleKind::Form, "Form_Orders", "Orders", "Private Sub Form_Load()\nEnd Sub\n", ""},
        {CodeModuleKind::Report, "Report_Orders", "Orders", "", ""},
    };
    const BasicLibrary library = basicLibraryFor("Orders 2024", modules);
    EXPECT_EQ(library.name, "Orders_2024");
    // Five modules give four. The one carrying fault text is left out. The report with empty
    // source stays, and its source is only the two header lines.
    ASSERT_EQ(library.modules.size(), 4u);
    EXPECT_EQ(library.modules[0].name, "Utility_Functions");
    // "Utility Functions" and "Utility_Functions" both become Utility_Functions, so the later one
    // takes the suffix _2.
    EXPECT_EQ(library.modules[1].name, "Utility_Functions_2"); // letter case ignored
    EXPECT_EQ(library.modules[0].source,
              "Option VBASupport 1\n' Access module: Utility Functions\nSub A()\nEnd Sub\n");
    EXPECT_EQ(library.modules[2].name, "Form_Orders");
    // The header uses the module's third field, "Orders", and the word for its kind, not the
    // module's own name Form_Orders.
    EXPECT_EQ(library.modules[2].source, "Option VBASupport 1\n' Access form: Orders\n"
                                         "Private Sub Form_Load()\nEnd Sub\n");
    EXPECT_EQ(library.modules[3].source, "Option VBASupport 1\n' Access report: Orders\n");
}

TEST(BasicXml, TheLibraryIsWrittenAsTheOfficeKeepsIt) {
    // One module whose source holds <, >, &, double and single quotes, a tab, line breaks and the
    // control byte \x01.
    BasicLibrary library{"Ledger",
                         {{"Rules", "If a < b And c > d Then s = \"x & y\"\n\tz = 'q'\n\x01"}}};
    // entries returns path and text pairs in a fixed order: the container list, then the library's
    // index, then one file per module.
    const auto entries = BasicXml::entries(library);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "Basic/script-lc.xml");
    EXPECT_NE(entries[0].second.find("<library:library library:name=\"Ledger\" "
                                     "library:link=\"false\"/>"),
              std::string::npos);
    EXPECT_EQ(entries[1].first, "Basic/Ledger/script-lb.xml");
    EXPECT_NE(entries[1].second.find("<library:element library:name=\"Rules\"/>"),
              std::string::npos);
    EXPECT_EQ(entries[2].first, "Basic/Ledger/Rules.xml");
    // Reserved characters as references, line breaks and tabs as they are, control characters
    // (which XML cannot hold) as U+FFFD.
    EXPECT_NE(entries[2].second.find(
                  "script:language=\"StarBasic\">If a &lt; b And c &gt; d Then s = \"x &amp; "
                  "y\"\n\tz = 'q'\n\xEF\xBF\xBD</script:module>"),
              std::string::npos);
    // A library with no modules writes no entries at all, not even the container list.
    EXPECT_TRUE(BasicXml::entries(BasicLibrary{"Empty", {}}).empty());
}

} // namespace
