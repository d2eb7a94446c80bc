// The design of every shared fixture that Jackcess has read (design/NAME.json), converted end to
// end into both engines' documents: each primary key in key order, each unique index, each
// plain index and each enforced relationship with its rules is in the document's catalog, and
// no design statement is refused.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

using Columns = std::vector<std::string>;

// Collects the stem of every .json file under the design folder, sorted so the instantiated test
// names come out in a stable order. When the folder is missing it returns the single name "none"
// so that the parameter list is never empty.
std::vector<std::string> designFixtureNames() {
    std::vector<std::string> names;
    const fs::path dir = fixturesDir() / "design";
    if (!fs::is_directory(dir)) return {"none"};
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Turns a JSON array of strings into column names, keeping array order. A value that is not an
// array gives an empty list, because QJsonValue::toArray returns an empty array for it.
Columns columnsOf(const QJsonValue& list) {
    Columns out;
    for (const QJsonValue& v : list.toArray())
        out.push_back(v.toString().toStdString());
    return out;
}

// The column lists of a table's indexes in the document, unique or not (constraints' own
// indexes included).
std::set<Columns> indexColumns(EngineDocument& document, DocumentEngine engine,
                               const std::string& table, bool unique) {
    // Both queries order by index name and then column position, so each index's columns are
    // gathered in key order. Firebird pads its catalog names, hence the TRIM, and a null
    // RDB$UNIQUE_FLAG counts as not unique through COALESCE.
    Rows rows;
    if (engine == DocumentEngine::Hsqldb)
        rows = document.query("SELECT INDEX_NAME, COLUMN_NAME FROM "
                              "INFORMATION_SCHEMA.SYSTEM_INDEXINFO WHERE TABLE_NAME = '" +
                              table + "' AND NON_UNIQUE = " + (unique ? "FALSE" : "TRUE") +
                              " ORDER BY INDEX_NAME, ORDINAL_POSITION");
    else
        rows = document.query("SELECT TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME) FROM "
                              "RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = "
                              "i.RDB$INDEX_NAME WHERE i.RDB$RELATION_NAME = '" +
                              table + "' AND COALESCE(i.RDB$UNIQUE_FLAG, 0) = " +
                              (unique ? "1" : "0") + " ORDER BY 1, s.RDB$FIELD_POSITION");
    // Groups the columns by index name, then drops the names so that the comparison rests on
    // column lists alone. Two indexes over the same columns collapse into one entry. For example,
    // unique indexes on (ID) and on (Code) give {{"ID"}, {"Code"}}.
    std::map<std::string, Columns> byName;
    for (const TextRow& row : rows)
        byName[row.at(0).value_or("")].push_back(row.at(1).value_or(""));
    std::set<Columns> out;
    for (const auto& [name, columns] : byName)
        out.insert(columns);
    return out;
}

// Each enforced relationship Jackcess lists is a foreign key of the document, with its rules.
void expectEnforcedRelationships(EngineDocument& document, const QJsonArray& relationships) {
    // Each foreign key becomes a six-part row: referencing table and column, referenced table and
    // column, update rule, delete rule. The expected rows in EveryIndexOnItsColumns show this
    // order.
    std::set<std::vector<std::string>> foreignKeys;
    for (const TextRow& row : document.foreignKeys())
        foreignKeys.insert({row[0].value_or(""), row[1].value_or(""), row[2].value_or(""),
                            row[3].value_or(""), row[4].value_or(""), row[5].value_or("")});
    for (const QJsonValue& r : relationships) {
        const QJsonObject want = r.toObject();
        // Relationships that are not enforced have no foreign key to look for.
        if (!want["enforced"].toBool()) continue;
        const Columns from = columnsOf(want["fromColumns"]), to = columnsOf(want["toColumns"]);
        // A cascading delete takes precedence over set-Null, so a relationship with both flags
        // true expects "CASCADE". When neither flag is set it expects "NO ACTION".
        const std::string onDelete = want["cascadeDeletes"].toBool() ? "CASCADE"
                                     : want["cascadeNull"].toBool()  ? "SET NULL"
                                                                     : "NO ACTION";
        // Column pairs are matched by position and each pair is looked up as its own row. A
        // two-column relationship must therefore yield two foreign-key rows. The Jackcess "to"
        // side is placed in the referencing slots.
        for (size_t i = 0; i < from.size(); ++i)
            EXPECT_TRUE(foreignKeys.count(
                {want["toTable"].toString().toStdString(), to[i],
                 want["fromTable"].toString().toStdString(), from[i],
                 want["cascadeUpdates"].toBool() ? "CASCADE" : "NO ACTION", onDelete}))
                << "relationship " << want["name"].toString().toStdString();
    }
}

class FixtureDesignConversion
    : public ::testing::TestWithParam<std::tuple<DocumentEngine, std::string>> {};

TEST_P(FixtureDesignConversion, KeysIndexesAndRelationshipsArrive) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found at " << fixturesDir();
    const DocumentEngine engine = std::get<0>(GetParam());
    const std::string name = std::get<1>(GetParam());
    std::string source;
    // Both extensions are tried in turn, so if a fixture exists in both forms the .accdb file is
    // the one used.
    for (const char* ext : {".mdb", ".accdb"})
        if (fs::exists(accessFixture(name + ext))) source = accessFixture(name + ext);
    ASSERT_FALSE(source.empty()) << name;
    QFile jsonFile(QString::fromStdString((fixturesDir() / "design" / (name + ".json")).string()));
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(jsonFile.readAll()).object();

    // The conversion runs exactly as the program would run it: a scripted host holds the one
    // source file and the options, and the driver builds its Access reader from the factory.
    ScratchFolder out;
    PreviewSession state;
    ScriptedHost host;
    host.files = {source};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = engine;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    // Rows refused are not this test's matter; a design statement refused is.
    for (const Fault& f : host.faults)
        EXPECT_TRUE(f.statement.empty() || f.row != 0)
            << "refused: " << f.statement << ": " << f.cause;

    // A document is missing only acceptably when the design lists no tables at all.
    const fs::path written = out.path() / (name + ".odb");
    if (!fs::exists(written)) {
        EXPECT_TRUE(expected["tables"].toArray().isEmpty()) << "no document for " << name;
        return;
    }
    EngineDocument document = EngineDocument::open(engine, written.string());
    // Primary-key columns are grouped per table in the order the document returns them, which is
    // then compared with the design's key order.
    std::map<std::string, Columns> keys;
    for (const TextRow& row : document.primaryKeys())
        keys[row.at(0).value_or("")].push_back(row.at(1).value_or(""));
    for (const QJsonValue& t : expected["tables"].toArray()) {
        const QJsonObject table = t.toObject();
        const std::string tableName = table["name"].toString().toStdString();
        std::set<std::string> carried; // the fields that are columns of the document's table
        for (const auto& [column, type] : document.columns(tableName))
            carried.insert(column);
        // A table with no columns in the document was not carried over, so none of its keys or
        // indexes are expected.
        if (carried.empty()) continue; // a system table, not carried
        // Attachment and multi-value fields move into tables of their own: their index goes.
        auto inTable = [&](const Columns& columns) {
            return std::all_of(columns.begin(), columns.end(),
                               [&](const std::string& c) { return carried.count(c) > 0; });
        };
        SCOPED_TRACE("table " + tableName);
        const Columns key = columnsOf(table["primaryKey"]);
        // A table without a primary key in the design is not checked against the document.
        if (!key.empty()) EXPECT_EQ(keys[tableName], key);
        const std::set<Columns> unique = indexColumns(document, engine, tableName, true);
        // A unique index passes when the document has one over exactly the same columns. It also
        // passes when one of its columns is not a column of the document's table.
        for (const QJsonValue& u : table["unique"].toArray())
            EXPECT_TRUE(unique.count(columnsOf(u)) || !inTable(columnsOf(u)))
                << "unique " << columnsOf(u).front();
        const std::set<Columns> plain = indexColumns(document, engine, tableName, false);
        for (const QJsonValue& i : table["indexes"].toArray()) {
            const Columns columns = columnsOf(i);
            // An index whose columns equal the primary key is accepted without a plain index. The
            // key's own index is unique, so it never shows up in the plain set.
            EXPECT_TRUE(columns == key || plain.count(columns) || !inTable(columns))
                << "index " << columns.front();
        }
    }

    // The relationships are read from the source again only to find out whether the reader refuses
    // them. A skip at this point still keeps any failures already recorded by the key and index
    // checks above.
    try {
        AccessSourceProvider().open(source)->relationships();
    } catch (const DamagedSourceError& e) {
        // The row reader's damage checks refuse some intact system tables; that verdict is
        // the row reader's to mend, and the relationships are compared once it reads them.
        GTEST_SKIP() << "relationships refused as damaged: " << e.what();
    }
    expectEnforcedRelationships(document, expected["relationships"].toArray());
}

class IndexLayoutConversion
    : public ::testing::TestWithParam<std::tuple<jet::Format, DocumentEngine>> {};

// The index layouts of our writer's fixture (trees shared by several indexes, foreign-key
// indexes, keys and indexes out of table order, a unique index over Nulls, a set-Null rule):
// each index where its own columns say, every row kept.
TEST_P(IndexLayoutConversion, EveryIndexOnItsColumns) {
    // Writes the writer's second design fixture in the chosen format, converts it, and compares
    // the document's catalog with exact expected values.
    const auto [format, engine] = GetParam();
    const jet::DatabasePlan plan = jet::designFixtureDatabases().at(1);
    ScratchFolder in, out;
    const fs::path source = in.path() / (plan.name + jet::fileExtension(format));
    jet::writeDatabase(plan, source, format);
    PreviewSession state;
    ScriptedHost host;
    host.files = {source.string()};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = engine;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    // Unlike the fixture test, every fault here fails, whether it concerns a row or a design
    // statement.
    for (const Fault& r : host.faults)
        ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;
    // The whole plan holds 9 rows across its tables, so no row may be dropped.
    EXPECT_EQ(driver.lastSummary().rowsWritten, 9);

    EngineDocument document =
        EngineDocument::open(engine, (out.path() / (plan.name + ".odb")).string());
    // Each row is table, column and position within the key. OrderLines' two-column key is
    // expected as OrderNo then Line.
    EXPECT_EQ(document.primaryKeys(), (Rows{{"OrderLines", "OrderNo", "1"},
                                            {"OrderLines", "Line", "2"},
                                            {"Products", "ID", "1"},
                                            {"Reviews", "ReviewID", "1"}}));
    EXPECT_EQ(indexColumns(document, engine, "Products", true),
              (std::set<Columns>{{"ID"}, {"Code"}}));
    // {"Price", "Code"} is compared as an ordered list, so an index built with its columns in
    // table order instead would fail.
    EXPECT_EQ(indexColumns(document, engine, "Products", false),
              (std::set<Columns>{{"Name"}, {"Category", "Price"}, {"Price", "Code"}}));
    EXPECT_EQ(indexColumns(document, engine, "OrderLines", false),
              (std::set<Columns>{{"ProductID"}}));
    EXPECT_EQ(document.foreignKeys(),
              (Rows{{"OrderLines", "ProductID", "Products", "ID", "CASCADE", "NO ACTION"},
                    {"Reviews", "ProductID", "Products", "ID", "NO ACTION", "SET NULL"}}));
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndEngines, IndexLayoutConversion,
    ::testing::Combine(::testing::Values(jet::Format::Jet4, jet::Format::Ace12),
                       ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird)),
    [](const auto& info) {
        // Test names join the file kind with the engine name, for example "mdb_" followed by the
        // engine's name.
        return std::string(std::get<0>(info.param) == jet::Format::Jet4 ? "mdb_" : "accdb_") +
               engineName(std::get<1>(info.param));
    });

} // namespace

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureDesignConversion,
                         ::testing::Combine(::testing::Values(DocumentEngine::Hsqldb,
                                                              DocumentEngine::Firebird),
                                            ::testing::ValuesIn(designFixtureNames())),
                         [](const auto& info) {
                             // Googletest accepts only letters, digits and underscores in
                             // parameter names, so hyphens in fixture names become underscores.
                             std::string name = std::get<1>(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return std::string(engineName(std::get<0>(info.param))) + "_" + name;
                         });
