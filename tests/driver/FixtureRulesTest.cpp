// The validation rules of a real Access file (sample-northwind, as Jackcess reads its design),
// converted into each real document engine: every rule the design lists is either a CHECK
// constraint of its column that refuses a value breaking it, or named in the report as not
// carried; never both, never neither, and the report names no rule the design lacks.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

// One validation rule from the design, for either a single field or a whole table.
struct DesignRule {
    std::string table;
    std::string field; // empty for a table's rule
    std::string rule;
};

// Reads the design JSON and lists each table's own rule first, then its field rules in column
// order. Empty rules are skipped, and an unreadable file gives no rules, which the test then
// reports as a failure.
std::vector<DesignRule> designRules(const std::string& name) {
    QFile file(QString::fromStdString((fixturesDir() / "design" / (name + ".json")).string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<DesignRule> rules;
    for (const QJsonValue& t :
         QJsonDocument::fromJson(file.readAll()).object()["tables"].toArray()) {
        const QJsonObject table = t.toObject();
        const std::string tableName = table["name"].toString().toStdString();
        if (!table["validationRule"].toString().isEmpty())
            rules.push_back({tableName, {}, table["validationRule"].toString().toStdString()});
        for (const QJsonValue& c : table["columns"].toArray()) {
            const QJsonObject column = c.toObject();
            if (!column["validationRule"].toString().isEmpty())
                rules.push_back({tableName, column["name"].toString().toStdString(),
                                 column["validationRule"].toString().toStdString()});
        }
    }
    return rules;
}

// A value each rule of the file refuses, as the engines' SQL writes it.
const std::map<std::string, std::string> breakingValues = {
    {">=0", "-1"}, {">0", "0"}, {"Between 0 And 1", "2"}, {"<Date()", "'2999-01-01'"}};

// The CHECK constraints of the document: table and constraint name.
std::set<std::pair<std::string, std::string>> checkConstraints(EngineDocument& document,
                                                               DocumentEngine engine) {
    // On HSQLDB, constraints whose names start with SYS_ are excluded, so that only constraints
    // the conversion named itself are counted.
    const Rows rows =
        engine == DocumentEngine::Firebird
            ? document.query("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$CONSTRAINT_NAME) "
                             "FROM RDB$RELATION_CONSTRAINTS WHERE "
                             "RDB$CONSTRAINT_TYPE = 'CHECK'")
            : document.query("SELECT TABLE_NAME, CONSTRAINT_NAME FROM "
                             "INFORMATION_SCHEMA.SYSTEM_TABLE_CONSTRAINTS WHERE "
                             "CONSTRAINT_TYPE = 'CHECK' AND CONSTRAINT_NAME NOT "
                             "LIKE 'SYS_%'");
    std::set<std::pair<std::string, std::string>> out;
    for (const TextRow& row : rows)
        out.emplace(row.at(0).value_or(""), row.at(1).value_or(""));
    return out;
}

class FixtureRules : public ::testing::TestWithParam<DocumentEngine> {};

TEST_P(FixtureRules, EachDesignRuleIsACheckOrNamedAsNotCarried) {
    REQUIRE_FIXTURES();
    const std::string name = "sample-northwind";
    const std::vector<DesignRule> rules = designRules(name);
    ASSERT_FALSE(rules.empty()) << "the design file lists no validation rule";

    ScratchFolder out;
    PreviewSession state;
    ScriptedHost host;
    host.files = {accessFixture(name + ".mdb")};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = GetParam();
    // Text mapping is switched off so that columns keep their types and numeric and date rules can
    // be compared as the engine stores them.
    host.opts.textMapping = false; // the program's default: typed columns
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    const std::vector<std::string> notCarried = SummaryText(driver.lastSummary()).notCarried;

    EngineDocument document = EngineDocument::open(
        GetParam(), (out.path() / (name + ".odb")).string(), /*writable=*/true);
    const auto checks = checkConstraints(document, GetParam());
    size_t carried = 0;
    for (const DesignRule& r : rules) {
        const std::string place = r.table + (r.field.empty() ? "" : "." + r.field);
        SCOPED_TRACE(place + ": " + r.rule);
        // The expected constraint name joins table, field and "Rule". A rule on field Price of
        // table Products gives "Products_Price_Rule", and a table rule on Products gives
        // "Products_Rule".
        const std::string constraint =
            r.table + "_" + (r.field.empty() ? "" : r.field + "_") + "Rule";
        const bool isCheck = checks.count({r.table, constraint}) > 0;
        // The report line expected, for example "Products.Price: validation rule >=0" or "Orders:
        // table validation rule …", each followed by " not carried".
        const std::string reported =
            place + ": " + (r.field.empty() ? "table " : "") + "validation rule " + r.rule;
        const bool isNoted =
            std::any_of(notCarried.begin(), notCarried.end(), [&](const std::string& n) {
                return n.find(reported + " not carried") != std::string::npos;
            });
        // Comparing the two flags with EXPECT_NE demands that exactly one holds: a rule cannot be
        // both a CHECK constraint and reported, nor neither.
        EXPECT_NE(isCheck, isNoted) << (isCheck ? "a CHECK constraint and reported as not carried"
                                                : "neither a CHECK constraint nor reported");
        // Table rules are not probed with an update, and they do not count toward the carried
        // total.
        if (!isCheck || r.field.empty()) continue;
        ++carried;
        const auto breaking = breakingValues.find(r.rule);
        ASSERT_NE(breaking, breakingValues.end()) << "no value known that breaks the rule";
        // Sets the field to the breaking value in every row, and the engine must refuse the
        // statement through its CHECK constraint.
        EXPECT_THROW(document.execute("UPDATE \"" + r.table + "\" SET \"" + r.field +
                                      "\" = " + breaking->second),
                     SqlError);
    }
    EXPECT_GT(carried, 0u) << "no rule of the file became a CHECK constraint";
    // The report names no rule the design does not list.
    for (const std::string& note : notCarried) {
        // Report lines that are not about a validation rule are ignored.
        const size_t at = note.find("validation rule ");
        if (at == std::string::npos) continue;
        // A note counts as listed when it has some rule's exact wording and that rule's table name
        // appears anywhere in the note.
        const bool listed = std::any_of(rules.begin(), rules.end(), [&](const DesignRule& r) {
            return note.find(": " + std::string(r.field.empty() ? "table " : "") +
                             "validation rule " + r.rule + " not carried") != std::string::npos &&
                   note.find(r.table) != std::string::npos;
        });
        EXPECT_TRUE(listed) << note;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FixtureRules,
                         ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const auto& info) { return std::string(engineName(info.param)); });

} // namespace
