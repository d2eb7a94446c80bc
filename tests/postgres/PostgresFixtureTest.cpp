// Every shared fixture with a known content converted to the tests' PostgreSQL server and read
// back through libpq: the same tables and columns, every value as the independent reader read
// it; and keys, relationships and identity columns as the embedded HSQLDB document has them.

#include "driver/EngineDocument.h"
#include "postgres/ServerConversion.h"
#include "support/RealOffice.h"
#include "support/ExpectedValues.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

QJsonObject expectedContent(const std::string& name) {
    QFile file(QString::fromStdString((fixturesDir() / "expected" / (name + ".json")).string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A value of the server's text output in the forms the comparison takes: true/false, bytes as
// upper-case hexadecimal without the \x.
std::optional<std::string> comparable(const std::optional<std::string>& value,
                                      const std::string& serverType) {
    if (!value) return value;
    if (serverType == "boolean") return *value == "t" ? "true" : "false";
    if (serverType == "bytea") return upper(value->substr(2));
    return value;
}

class ServerFixture : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        REQUIRE_FIXTURES();
        REQUIRE_SERVER();
        server.emplace();
        server->clear();
    }
    std::optional<TestServer> server;
    ScratchFolder out;
};

const auto fixtureNames = ::testing::Values(
    "asset-items", "v1997-types", "v2000-empty", "v2000-fixed-text", "v2000-numeric",
    "v2000-types", "v2003-numeric", "v2003-queries", "v2003-types", "v2007-linked-tables",
    "v2007-numeric", "v2007-types", "v2010-types", "v2016-attachments", "v2016-bigint",
    "v2016-currency", "v2016-deleted-column", "v2016-empty", "v2016-longtext", "sample-northwind",
    "v2003-index-properties", "v2010-calc-fields", "v2010-index-relationships",
    "v2019-extended-dates");

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

} // namespace

TEST_P(ServerFixture, EveryTableAndValueArrives) {
    const std::string name = GetParam();
    const QJsonObject expected = expectedContent(name);
    ASSERT_FALSE(expected.isEmpty()) << name;
    ScriptedHost host;
    host.opts.textMapping = false; // the program's default: typed columns
    convertFiles(host, {fixtureSource(name)}, out, DocumentEngine::Postgres);
    for (const Fault& r : host.faults)
        ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;
    ASSERT_TRUE(fs::exists(out.path() / (name + ".odb")));

    const std::string schema = "'" + name + "'";
    std::set<std::string> written;
    for (const auto& row : server->query("SELECT table_name FROM information_schema.tables WHERE "
                                         "table_type = 'BASE TABLE' AND table_schema = " + schema))
        written.insert(*row[0]);
    std::set<std::string> expectedNames;
    for (const QJsonValue& t : expected["tables"].toArray()) {
        const QJsonObject table = t.toObject();
        const std::string tableName = table["name"].toString().toStdString();
        expectedNames.insert(tableName);
        if (!written.count(tableName)) {
            EXPECT_TRUE(tableName.rfind("MSys", 0) == 0 || tableName.rfind("~", 0) == 0)
                << "table " << tableName << " missing";
            continue;
        }
        std::vector<std::string> types, columns;
        std::vector<int> indexes;
        const QJsonArray sourceColumns = table["columns"].toArray();
        for (int i = 0; i < sourceColumns.size(); ++i) {
            const QJsonObject c = sourceColumns[i].toObject();
            const std::string type = c["type"].toString().toStdString();
            if (neverTransferred(type)) continue;
            columns.push_back(c["name"].toString().toStdString());
            types.push_back(type);
            indexes.push_back(i);
        }
        const auto info = server->query(
            "SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = " +
            schema + " AND table_name = '" + tableName + "' ORDER BY ordinal_position");
        ASSERT_EQ(info.size(), columns.size()) << tableName;
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(*info[i][0], columns[i]) << tableName;
            if (types[i] == "memo") EXPECT_EQ(*info[i][1], "text") << columns[i];
        }
        const QJsonArray rows = table["rows"].toArray();
        ServerRows got = server->query("SELECT * FROM " + quoted(name) + "." + quoted(tableName));
        ASSERT_EQ(got.size(), static_cast<size_t>(rows.size())) << tableName;
        for (auto& row : got)
            for (size_t c = 0; c < columns.size(); ++c)
                row[c] = comparable(row[c], *info[c][1]);
        // Rows are matched as a set: the key's order on the server need not be the file's.
        auto rowMismatch = [&](const QJsonArray& row, const std::vector<std::optional<std::string>>& gotRow) {
            for (size_t c = 0; c < columns.size(); ++c)
                if (auto m = mismatch(types[c], row[indexes[c]], gotRow[c]); !m.empty())
                    return columns[c] + ": " + m;
            return std::string();
        };
        std::vector<bool> used(got.size(), false);
        for (size_t r = 0; r < got.size(); ++r) {
            const QJsonArray row = rows[static_cast<int>(r)].toArray();
            const std::string inPlace = rowMismatch(row, got[r]);
            size_t match = inPlace.empty() && !used[r] ? r : got.size();
            for (size_t g = 0; match == got.size() && g < got.size(); ++g)
                if (!used[g] && rowMismatch(row, got[g]).empty()) match = g;
            if (match == got.size())
                ADD_FAILURE() << name << " " << tableName << " row " << r + 1
                              << " not on the server; in its place: " << inPlace;
            else
                used[match] = true;
        }
    }
    for (const std::string& table : written)
        EXPECT_TRUE(expectedNames.count(table)) << "unexpected table " << table;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ServerFixture, fixtureNames, testName);

namespace {
class ServerDesign : public ServerFixture {};
} // namespace

// Keys, relationships and autonumbers: the server's schema holds the same primary keys (columns
// in key order), foreign keys (columns, rules) and required columns as the embedded HSQLDB
// document, and every autonumber that Jackcess reads as a whole key is an identity column
// numbering on past the stored rows.
TEST_P(ServerDesign, KeysRelationshipsAndIdentitiesAsInTheEmbeddedDocument) {
    const std::string name = GetParam();
    ScriptedHost toServer, toDocument;
    toServer.opts.textMapping = toDocument.opts.textMapping = false;
    convertFiles(toServer, {fixtureSource(name)}, out, DocumentEngine::Postgres);
    for (const Fault& r : toServer.faults)
        ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;
    ScratchFolder embedded;
    convertFiles(toDocument, {fixtureSource(name)}, embedded, DocumentEngine::Hsqldb);
    EngineDocument document =
        EngineDocument::open(DocumentEngine::Hsqldb, (embedded.path() / (name + ".odb")).string());

    const std::string schema = "'" + name + "'";
    Rows keys;
    for (auto& row : server->query(
             "SELECT k.table_name, k.column_name, k.ordinal_position::text FROM "
             "information_schema.table_constraints c JOIN information_schema.key_column_usage k "
             "ON k.constraint_name = c.constraint_name AND k.constraint_schema = "
             "c.constraint_schema WHERE c.constraint_type = 'PRIMARY KEY' AND c.table_schema = " +
             schema + " ORDER BY 1, 3"))
        keys.push_back(row);
    EXPECT_EQ(keys, document.primaryKeys());

    Rows foreign;
    for (auto& row : server->query(
             "SELECT k.table_name, k.column_name, u.table_name, u.column_name, r.update_rule, "
             "r.delete_rule FROM information_schema.referential_constraints r "
             "JOIN information_schema.key_column_usage k ON k.constraint_name = r.constraint_name "
             "AND k.constraint_schema = r.constraint_schema "
             "JOIN information_schema.key_column_usage u ON u.constraint_name = "
             "r.unique_constraint_name AND u.constraint_schema = r.unique_constraint_schema AND "
             "u.ordinal_position = k.position_in_unique_constraint WHERE r.constraint_schema = " +
             schema + " ORDER BY 1, r.constraint_name, k.ordinal_position"))
        foreign.push_back(row);
    Rows documentForeign = document.foreignKeys();
    std::sort(foreign.begin(), foreign.end());
    std::sort(documentForeign.begin(), documentForeign.end());
    EXPECT_EQ(foreign, documentForeign);

    // Required fields (and key columns) are NOT NULL in both.
    Rows required;
    for (auto& row : server->query("SELECT table_name, column_name FROM information_schema.columns "
                                   "WHERE is_nullable = 'NO' AND table_schema = " + schema +
                                   " ORDER BY 1, ordinal_position"))
        required.push_back(row);
    Rows documentRequired;
    for (const TextRow& row : document.rules())
        if (row[2] == "NO") documentRequired.push_back({row[0], row[1]});
    EXPECT_EQ(required, documentRequired);

    // The autonumbers Jackcess reads that are a table's whole primary key.
    Rows designIdentities;
    QFile designFile(
        QString::fromStdString((fixturesDir() / "design" / (name + ".json")).string()));
    ASSERT_TRUE(designFile.open(QIODevice::ReadOnly));
    for (const QJsonValue& t : QJsonDocument::fromJson(designFile.readAll())["tables"].toArray()) {
        const QJsonArray key = t["primaryKey"].toArray();
        for (const QJsonValue& c : t["columns"].toArray())
            if (c["autoNumber"].toBool() && c["type"].toString() == "LONG" && key.size() == 1 &&
                key[0].toString() == c["name"].toString())
                designIdentities.push_back({t["name"].toString().toStdString(),
                                            c["name"].toString().toStdString()});
    }
    std::sort(designIdentities.begin(), designIdentities.end());
    Rows identities;
    for (auto& row : server->query("SELECT table_name, column_name FROM information_schema.columns "
                                   "WHERE is_identity = 'YES' AND table_schema = " +
                                   schema + " ORDER BY 1, 2"))
        identities.push_back(row);
    EXPECT_EQ(identities, designIdentities);
    for (const TextRow& identity : identities) {
        const std::string table = quoted(name) + "." + quoted(*identity[0]);
        const std::string column = quoted(*identity[1]);
        const auto largest = server->query("SELECT COALESCE(MAX(" + column + "), 0) + 1 FROM " + table);
        const auto next = server->query("SELECT nextval(pg_get_serial_sequence('" + table + "', '" +
                                        *identity[1] + "'))");
        EXPECT_EQ(next, largest) << *identity[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ServerDesign,
                         ::testing::Values("sample-northwind", "v2010-index-relationships",
                                           "v2003-index-properties", "asset-items",
                                           "v2016-bigint"),
                         testName);

namespace {
class ServerTableRules : public ServerFixture {};

// A design file's descriptions ("table" or "table.column", a column's caption where it has no
// description) of the tables and columns that `written` holds.
std::map<std::string, std::string> designDescriptions(const std::string& name,
                                                      const std::set<TextRow>& written) {
    QFile file(QString::fromStdString((fixturesDir() / "design" / (name + ".json")).string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::map<std::string, std::string> out;
    for (const QJsonValue& t : QJsonDocument::fromJson(file.readAll())["tables"].toArray()) {
        const std::string table = t["name"].toString().toStdString();
        if (!written.count(TextRow{table, std::nullopt})) continue;
        if (const QString d = t["description"].toString(); !d.isEmpty())
            out[table] = d.toStdString();
        for (const QJsonValue& c : t["columns"].toArray()) {
            const std::string column = c["name"].toString().toStdString();
            QString text = c["description"].toString();
            if (text.isEmpty()) text = c["caption"].toString();
            if (!text.isEmpty() && written.count(TextRow{table, column}))
                out[table + "." + column] = text.toStdString();
        }
    }
    return out;
}
} // namespace

// Descriptions, defaults and validation rules: every description Jackcess reads is the server's
// comment on its table or column; the same columns have defaults and the same CHECK constraints
// hold as in the embedded HSQLDB document.
TEST_P(ServerTableRules, DescriptionsDefaultsAndChecksAsInTheEmbeddedDocument) {
    const std::string name = GetParam();
    ScriptedHost toServer, toDocument;
    toServer.opts.textMapping = toDocument.opts.textMapping = false;
    convertFiles(toServer, {fixtureSource(name)}, out, DocumentEngine::Postgres);
    for (const Fault& r : toServer.faults)
        ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;
    ScratchFolder embedded;
    convertFiles(toDocument, {fixtureSource(name)}, embedded, DocumentEngine::Hsqldb);
    EngineDocument document =
        EngineDocument::open(DocumentEngine::Hsqldb, (embedded.path() / (name + ".odb")).string());
    const std::string schema = "'" + name + "'";

    std::set<TextRow> written;
    std::map<std::string, std::string> comments;
    for (const auto& row : server->query(
             "SELECT c.relname, NULL, obj_description(c.oid, 'pg_class') FROM pg_class c JOIN "
             "pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND n.nspname = " +
             schema +
             " UNION ALL SELECT c.relname, a.attname, col_description(c.oid, a.attnum) "
             "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON "
             "n.oid = c.relnamespace WHERE c.relkind = 'r' AND a.attnum > 0 AND "
             "NOT a.attisdropped AND n.nspname = " +
             schema)) {
        written.insert(TextRow{row[0], row[1]});
        if (row[2]) comments[*row[0] + (row[1] ? "." + *row[1] : "")] = *row[2];
    }
    const std::map<std::string, std::string> expected = designDescriptions(name, written);
    EXPECT_FALSE(expected.empty()) << "the design file names no description";
    EXPECT_EQ(comments, expected);

    Rows defaults;
    for (auto& row : server->query("SELECT table_name, column_name FROM information_schema.columns "
                                   "WHERE column_default IS NOT NULL AND table_schema = " +
                                   schema + " ORDER BY 1, ordinal_position"))
        defaults.push_back(row);
    Rows documentDefaults;
    for (const TextRow& row : document.rules())
        if (row[3]) documentDefaults.push_back({row[0], row[1]});
    EXPECT_FALSE(defaults.empty());
    EXPECT_EQ(defaults, documentDefaults);

    Rows checks;
    for (auto& row : server->query(
             "SELECT c.relname, k.conname FROM pg_constraint k JOIN pg_class c ON c.oid = "
             "k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE k.contype = 'c' AND "
             "n.nspname = " +
             schema + " ORDER BY 2"))
        checks.push_back(row);
    Rows documentChecks = document.query(
        "SELECT TABLE_NAME, CONSTRAINT_NAME FROM INFORMATION_SCHEMA.SYSTEM_TABLE_CONSTRAINTS "
        "WHERE CONSTRAINT_TYPE = 'CHECK' AND CONSTRAINT_NAME NOT LIKE 'SYS_%' ORDER BY 2");
    EXPECT_FALSE(checks.empty());
    // The engines order names by their own collations.
    std::sort(checks.begin(), checks.end());
    std::sort(documentChecks.begin(), documentChecks.end());
    EXPECT_EQ(checks, documentChecks);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ServerTableRules, ::testing::Values("sample-northwind"),
                         testName);

// SQL Preview: the statements listed are PostgreSQL's (the datatype view names its types), and
// "Execute SQL" runs them on the server, which holds the file once the preview is left with
// everything run.
TEST(ServerPreview, ThePreviewListsAndRunsTheServersStatements) {
    REQUIRE_FIXTURES();
    REQUIRE_SERVER();
    TestServer server;
    server.clear();
    ScratchFolder out;
    PreviewSession state;
    ScriptedHost host;
    host.files = {fixtureSource("sample-northwind")};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = DocumentEngine::Postgres;
    host.opts.server = TestServer::uri();
    host.opts.preview = PreviewMode::PerFile;
    std::set<std::string> baseTypes;
    std::string firstStatement;
    host.onShowPreview = [&](StatementRunner& runner) {
        for (int i = 1; i <= state.datatypes.count(); ++i)
            baseTypes.insert(state.datatypes.row(i).subItems[2]);
        firstStatement = state.statements.text(1);
        for (int i = 1; i <= state.statements.count(); ++i)
            runner.execute(i);
        return PreviewDecision::RunAll;
    };
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    for (const Fault& r : host.faults)
        ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;
    EXPECT_TRUE(baseTypes.count("TEXT") && baseTypes.count("DOUBLE PRECISION") &&
                baseTypes.count("BOOLEAN"))
        << ::testing::PrintToString(baseTypes);
    EXPECT_EQ(firstStatement.rfind("CREATE TABLE ", 0), 0u) << firstStatement;
    EXPECT_EQ(server.query("SELECT COUNT(*) FROM \"sample-northwind\".\"Orders\"")[0][0], "830");
    EXPECT_TRUE(fs::exists(out.path() / "sample-northwind.odb"));
}
