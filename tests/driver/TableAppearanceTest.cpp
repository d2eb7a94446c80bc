// A table as Access's designer leaves it (descriptions, captions, formats, widths, hidden
// columns, validation rules, defaults of every kind, lookups; written by our own Access writer)
// converted with the real reader into each real document engine, and read back.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"
#include "platform/odb/OdbPackage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

class TableAppearanceConversion : public ::testing::TestWithParam<DocumentEngine> {
  protected:
    void SetUp() override {
        const jet::DatabasePlan plan = jet::designFixtureDatabases().at(2);
        source = in.path() / (plan.name + jet::fileExtension(jet::Format::Jet4));
        jet::writeDatabase(plan, source, jet::Format::Jet4);
        host.files = {source.string()};
        host.opts.outputFolder = out.asFolderText();
        host.opts.engine = GetParam();
        host.opts.textMapping = false; // the program's default: typed columns
        ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                        test::realOffice});
        driver.run(host);
        summary = driver.lastSummary();
    }
    static bool firebird() { return GetParam() == DocumentEngine::Firebird; }
    fs::path document() const { return out.path() / "appearance.odb"; }

    bool noted(const std::string& text) const {
        return std::any_of(summary.notCarried.begin(), summary.notCarried.end(),
                           [&](const std::string& n) { return n.find(text) != std::string::npos; });
    }

    std::string content() const {
        const fs::path file = out.path() / "content.xml";
        EXPECT_TRUE(OdbPackage::extractEntry(document().string(), "content.xml", file.string()));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ScratchFolder in, out;
    fs::path source;
    PreviewSession state;
    ScriptedHost host;
    SummaryText summary;
};

TEST_P(TableAppearanceConversion, TypedColumnsDefaultsAndRulesArriveAndTheRestIsNamed) {
    // The one rule the stored rows break: Notes may not be empty, one row holds ''. It is left
    // out and named, in both engines (Firebird checks only rows written after a CHECK is
    // added: the stored rows are checked by rewriting those that break it). Every row stays.
    EXPECT_TRUE(host.faults.empty()) << host.faults[0].cause;
    EXPECT_TRUE(noted("Products.Notes: rule that the text is not empty not carried: the stored "
                      "rows break it (values the rule refuses)"));
    EXPECT_EQ(summary.rowsWritten, 5);

    EngineDocument db = EngineDocument::open(GetParam(), document().string(), true);
    std::vector<std::string> types;
    for (const auto& [name, type] : db.columns("Products"))
        types.push_back(type);
    EXPECT_EQ(types, (std::vector<std::string>{
                         "INTEGER", "VARCHAR", firebird() ? "NUMERIC" : "DECIMAL", "SMALLINT",
                         firebird() ? "DOUBLE PRECISION" : "DOUBLE", "TIMESTAMP", "TIMESTAMP",
                         "TIMESTAMP", "BOOLEAN", "VARCHAR", "INTEGER", "VARCHAR",
                         firebird() ? "BLOB SUB_TYPE TEXT" : "LONGVARCHAR"}));
    // Currency sums exactly.
    EXPECT_EQ(db.query("SELECT SUM(\"Price\") FROM \"Products\""), Rows{TextRow{"1.5834"}});

    // Defaults: literals, =0, =No, Now() and Date(); Time() is named instead.
    Rows defaults;
    for (const TextRow& rule : db.rules())
        if (rule[0] == "Products" && rule[3]) defaults.push_back({rule[1], rule[3]});
    EXPECT_EQ(defaults, (Rows{{"Price", "0"},
                              {"Qty", "1"},
                              {"Added", "CURRENT_TIMESTAMP"},
                              {"Day", "CURRENT_DATE"},
                              {"Active", "FALSE"},
                              {"Grade", "'A'"}}));
    EXPECT_TRUE(noted("Products.At: default value Time() not carried"));

    // Allow Zero Length No: an empty name is refused by the engine; a row added without Added
    // gets the time it was added.
    EXPECT_THROW(db.execute("INSERT INTO \"Products\"(\"ID\", \"Name\") VALUES (10, '')"),
                 SqlError);
    db.execute("INSERT INTO \"Products\"(\"ID\", \"Name\") VALUES (11, 'Mate')");
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM \"Products\" WHERE \"ID\" = 11 AND \"Added\" IS NOT "
                       "NULL AND \"Active\" = FALSE"),
              Rows{TextRow{"1"}});

    // Validation rules are checks of the engine: a negative price, a quantity outside 1 to 10
    // are refused; a row keeping them is taken.
    for (const char* values : {"(12, 'Neg', -1, 2)", "(13, 'Many', 1, 11)", "(14, 'None', 1, 0)"})
        EXPECT_THROW(db.execute(std::string("INSERT INTO \"Products\"(\"ID\", \"Name\", "
                                            "\"Price\", \"Qty\") VALUES ") +
                                values),
                     SqlError)
            << values;
    db.execute("INSERT INTO \"Products\"(\"ID\", \"Name\", \"Price\", \"Qty\") VALUES (15, "
               "'Ok', 0, 10)");
    EXPECT_FALSE(noted("validation rule >=0"));
    EXPECT_FALSE(noted("validation rule Between 1 And 10"));
    EXPECT_FALSE(noted("table validation rule [Qty]<100"));

    // What is not carried is named.
    for (const char* note :
         {"Products.Price: validation text \"Prices are not negative\" not carried",
          "Products: table validation text \"Too many\" not carried",
          "Products.SupplierID: lookup field (Table/Query: SELECT [ID], [Name] FROM Suppliers",
          "Products.SupplierID: its row source is table Suppliers, and no relationship joins",
          "Products.Grade: lookup field (Value List: A;B;C)"})
        EXPECT_TRUE(noted(note)) << note;
    EXPECT_EQ(noted("Products: table description \"Things we sell\" not carried"), !firebird());
}

TEST_P(TableAppearanceConversion, DescriptionsFormatsWidthsAndHiddenColumnsReachTheDocument) {
    const std::string xml = content();
    // Descriptions, and the caption where a field has none, as the columns' help texts.
    // Numbers and dates sit at the right of their cells, text at the left.
    EXPECT_NE(xml.find("<db:column db:name=\"ID\" db:default-cell-style-name=\"ceRight\" "
                       "db:help-message=\"Product number\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<db:column db:name=\"Qty\" db:style-name=\"co3\" "
                       "db:default-cell-style-name=\"ceRight\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<style:style style:name=\"ceRight\" style:family=\"table-cell\">"
                       "<style:paragraph-properties fo:text-align=\"end\"/></style:style>"),
              std::string::npos);
    EXPECT_EQ(xml.find("db:name=\"Notes\" db:default-cell-style-name"), std::string::npos);
    EXPECT_NE(xml.find("<db:column db:name=\"Code\" db:help-message=\"Internal code\" "
                       "db:visible=\"false\"/>"),
              std::string::npos);
    // Width and format of Name and Price: column styles naming their data styles.
    EXPECT_NE(xml.find("<db:column db:name=\"Name\" db:style-name=\"co1\" "
                       "db:help-message=\"Name on invoices\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<style:style style:name=\"co1\" style:family=\"table-column\">"
                       "<style:table-column-properties style:column-width=\"2.0000in\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<number:currency-style style:name=\"N1\"><number:currency-symbol>$"),
              std::string::npos);
    EXPECT_NE(xml.find("<number:date-style style:name=\"N4\">"), std::string::npos);

    if (!firebird()) return;
    // Firebird keeps descriptions itself: Base shows them as the table's and columns'.
    EngineDocument db = EngineDocument::open(GetParam(), document().string());
    EXPECT_EQ(db.query("SELECT CAST(RDB$DESCRIPTION AS VARCHAR(100)) FROM RDB$RELATIONS WHERE "
                       "RDB$RELATION_NAME = 'Products'"),
              Rows{TextRow{"Things we sell"}});
    EXPECT_EQ(
        db.query("SELECT TRIM(RDB$FIELD_NAME), CAST(RDB$DESCRIPTION AS VARCHAR(100)) FROM "
                 "RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'Products' AND "
                 "RDB$DESCRIPTION IS NOT NULL ORDER BY RDB$FIELD_POSITION"),
        (Rows{{"ID", "Product number"}, {"Name", "Name on invoices"}, {"Code", "Internal code"}}));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, TableAppearanceConversion,
                         ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const auto& info) {
                             return std::string(info.param == DocumentEngine::Firebird ? "Firebird"
                                                                                       : "Hsqldb");
                         });

} // namespace
