// Every shared fixture with a known content, converted end to end and read back from the
// written document: the same user tables, the same columns, every value; once for each engine
// the documents can hold.

#include "EngineDocument.h"
#include "Fixtures.h"
#include "support/ExpectedValues.h"
#include "support/IndependentReaderForms.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/RealOffice.h"
#include "support/FirebirdOdb.h"
#include "support/OdbDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

// The written document as the checks read it: names, column type names and every value as the
// HSQLDB engine writes it as text ("true", "1970-01-02", "1970-01-02 10:00:00.0").
class WrittenDocument {
  public:
    virtual ~WrittenDocument() = default;
    // Table names as the engine lists them.
    virtual std::vector<std::string> tables() = 0;
    // Each column's name with the engine's type name, in column order.
    virtual std::vector<std::pair<std::string, std::string>> columns(const std::string& table) = 0;
    virtual std::vector<TextRow> rows(const std::string& table) = 0;
    // The type name this engine gives an Access memo field.
    virtual std::string memoType() const = 0;
};

// HSQLDB documents already return every value as text in the forms the checks expect, so rows pass
// through unchanged.
class HsqldbDocumentReader : public WrittenDocument {
  public:
    explicit HsqldbDocumentReader(const std::string& path) : db_(OdbDatabase::open(path)) {}
    std::vector<std::string> tables() override { return db_.tables(); }
    std::vector<std::pair<std::string, std::string>> columns(const std::string& table) override {
        std::vector<std::pair<std::string, std::string>> list;
        for (const ColumnInfo& c : db_.columns(table))
            list.emplace_back(c.name, c.type);
        return list;
    }
    std::vector<TextRow> rows(const std::string& table) override {
        return db_.query("SELECT * FROM \"" + table + "\"");
    }
    std::string memoType() const override { return "LONGVARCHAR"; }

  private:
    OdbDatabase db_;
};

// Firebird returns typed values. They are turned into the text HSQLDB would show, so one set of
// checks serves both engines.
class FirebirdDocumentReader : public WrittenDocument {
  public:
    explicit FirebirdDocumentReader(const std::string& path) : db_(FirebirdOdb::open(path)) {}
    std::vector<std::string> tables() override { return db_.tables(); }
    std::vector<std::pair<std::string, std::string>> columns(const std::string& table) override {
        std::vector<std::pair<std::string, std::string>> list;
        for (const FirebirdColumn& c : db_.columns(table))
            list.emplace_back(c.name, c.type);
        return list;
    }
    std::vector<TextRow> rows(const std::string& table) override {
        // The column list is read once per table to learn which positions are TIMESTAMP. Position
        // i of SELECT * matches entry i of that list.
        const auto described = columns(table);
        std::vector<TextRow> rows;
        for (const Row& row : db_.query("SELECT * FROM \"" + table + "\"")) {
            TextRow text;
            for (size_t i = 0; i < row.size(); ++i)
                text.push_back(asText(row[i], described.at(i).second == "TIMESTAMP"));
            rows.push_back(std::move(text));
        }
        return rows;
    }
    std::string memoType() const override { return "BLOB SUB_TYPE TEXT"; }

  private:
    static std::optional<std::string> asText(const Value& v, bool timestamp) {
        char buffer[64];
        switch (v.kind) {
        case Value::Kind::Null:
            return std::nullopt;
        case Value::Kind::Integer:
            return std::to_string(v.integer);
        case Value::Kind::Double: {
            // to_chars without a precision writes the shortest text that reads back as the same
            // double; 0.1 becomes "0.1".
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.real).ptr;
            return std::string(buffer, end);
        }
        case Value::Kind::Boolean:
            // Any non-zero stored value reads as "true".
            return v.integer ? "true" : "false";
        case Value::Kind::DateTime: {
            const DateTime& d = v.date;
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
            std::string text = buffer;
            // DATE columns give only the day. TIMESTAMP adds time and three-digit milliseconds, so
            // a value at ten o'clock on 1970-01-02 becomes "1970-01-02 10:00:00.000".
            if (timestamp) {
                std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d.%03d", d.hour, d.minute,
                              d.second, d.millisecond);
                text += buffer;
            }
            return text;
        }
        default:
            // Text and any other kinds keep their text as stored.
            return v.text;
        }
    }
    FirebirdOdb db_;
};

using FixtureParam = std::tuple<DocumentEngine, std::string>;
// Each case pairs one engine with one fixture name.
class FixtureConversion : public ::testing::TestWithParam<FixtureParam> {};

} // namespace

TEST_P(FixtureConversion, EveryTableAndValueArrives) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found at " << fixturesDir();
    const auto& [engine, name] = GetParam();
    QFile jsonFile(
        QString::fromStdString((fixturesDir() / "expected" / (name + ".json")).string()));
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(jsonFile.readAll()).object();
    std::string source;
    // Both extensions are tried; if both files exist, the .accdb one is used because it is checked
    // last.
    for (const char* ext : {".mdb", ".accdb"})
        if (fs::exists(accessFixture(name + ext))) source = accessFixture(name + ext);
    ASSERT_FALSE(source.empty());

    ScratchFolder out;
    PreviewSession state;
    ScriptedHost host;
    host.files = {source};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = engine;
    // Rows are compared in the order of the source; a table with a primary key would list them
    // in key order. Keys are checked by PrimaryKeysArrive below.
    host.opts.carryDesign = false;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    for (const Fault& r : host.faults)
        ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;

    const std::string path = (out.path() / (name + ".odb")).string();
    // Firebird documents get the converting reader; any other engine is read as HSQLDB.
    std::unique_ptr<WrittenDocument> reader;
    if (engine == DocumentEngine::Firebird)
        reader = std::make_unique<FirebirdDocumentReader>(path);
    else
        reader = std::make_unique<HsqldbDocumentReader>(path);
    WrittenDocument& document = *reader;
    const std::vector<std::string> written = document.tables();
    std::set<std::string> expectedNames;
    for (const QJsonValue& t : expected["tables"].toArray()) {
        const QJsonObject table = t.toObject();
        const std::string tableName = table["name"].toString().toStdString();
        expectedNames.insert(tableName);
        // rfind(prefix, 0) == 0 tests for a prefix. Only tables starting with "MSys" or "~" may be
        // missing from the document; a missing user table fails.
        const bool system = tableName.rfind("MSys", 0) == 0 || tableName.rfind("~", 0) == 0;
        const bool present = std::find(written.begin(), written.end(), tableName) != written.end();
        if (!present) {
            EXPECT_TRUE(system) << "table " << tableName << " missing";
            continue;
        }
        std::vector<std::string> types, columns;
        std::vector<int> indexes; // column positions in the source
        const QJsonArray sourceColumns = table["columns"].toArray();
        for (int i = 0; i < sourceColumns.size(); ++i) {
            const QJsonObject c = sourceColumns[i].toObject();
            const std::string type = c["type"].toString().toStdString();
            // Skipped columns never reach the document, while indexes keeps each kept column's
            // source position. If source column 2 is skipped, written column 2 is read from source
            // cell 3.
            if (neverTransferred(type)) continue;
            columns.push_back(c["name"].toString().toStdString());
            types.push_back(type);
            indexes.push_back(i);
        }
        const auto info = document.columns(tableName);
        ASSERT_EQ(info.size(), columns.size()) << tableName;
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(info[i].first, columns[i]) << tableName;
            if (types[i] == "memo") {
                EXPECT_EQ(info[i].second, document.memoType()) << columns[i];
            }
        }
        const QJsonArray rows = table["rows"].toArray();
        const auto got = document.rows(tableName);
        ASSERT_EQ(got.size(), static_cast<size_t>(rows.size())) << tableName;
        for (size_t c = 0; c < columns.size(); ++c) {
            // A datetime column must become TIMESTAMP if any expected row holds a time of day, and
            // DATE otherwise.
            if (types[c] != "datetime") continue;
            bool anyTime = false;
            for (const QJsonValue& row : rows)
                anyTime |= hasTimeOfDay(row.toArray()[indexes[c]]);
            EXPECT_EQ(info[c].second, anyTime ? "TIMESTAMP" : "DATE") << columns[c];
        }
        // A table's row order is not part of its data: libmdb and mdb-reader may list the rows
        // of one table in different orders. Each expected row must match a row of its own.
        auto rowMismatch = [&](const QJsonArray& row, const TextRow& gotRow) {
            for (size_t c = 0; c < columns.size(); ++c)
                if (auto m = mismatch(types[c], row[indexes[c]], gotRow[c]); !m.empty())
                    return columns[c] + ": " + m;
            return std::string();
        };
        // used stops one document row from matching two expected rows. Because row counts are
        // equal, r runs over the expected rows too.
        std::vector<bool> used(got.size(), false);
        for (size_t r = 0; r < got.size(); ++r) {
            const QJsonArray row = rows[static_cast<int>(r)].toArray();
            const std::string inPlace = rowMismatch(row, got[r]);
            // The row in the same place is tried first, then the first unused row that matches,
            // and got.size() means no match. If the expected order is A, B and the document has B,
            // A, each expected row finds the other position.
            size_t match = inPlace.empty() && !used[r] ? r : got.size();
            for (size_t g = 0; match == got.size() && g < got.size(); ++g)
                if (!used[g] && rowMismatch(row, got[g]).empty()) match = g;
            if (match == got.size())
                ADD_FAILURE() << name << " " << tableName << " row " << r + 1
                              << " not in the document; in its place: " << inPlace;
            else
                used[match] = true;
        }
    }
    // The document holds no table that the expected file does not list.
    for (const std::string& table : written)
        EXPECT_TRUE(expectedNames.count(table)) << "unexpected table " << table;
}

// Two engines times 24 fixtures make 48 cases.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureConversion,
    ::testing::Combine(::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                       ::testing::Values("asset-items", "v1997-types", "v2000-empty",
                                         "v2000-fixed-text", "v2000-numeric", "v2000-types",
                                         "v2003-numeric", "v2003-queries", "v2003-types",
                                         "v2007-linked-tables", "v2007-numeric", "v2007-types",
                                         "v2010-types", "v2016-attachments", "v2016-bigint",
                                         "v2016-currency", "v2016-deleted-column", "v2016-empty",
                                         "v2016-longtext", "sample-northwind",
                                         "v2003-index-properties", "v2010-calc-fields",
                                         "v2010-index-relationships", "v2019-extended-dates")),
    [](const auto& info) {
        // Googletest names may not contain '-', so "v2016-bigint" on Firebird becomes
        // "firebird_v2016_bigint".
        std::string name = std::get<1>(info.param);
        std::replace(name.begin(), name.end(), '-', '_');
        return (std::get<0>(info.param) == DocumentEngine::Firebird ? "firebird_" : "hsqldb_") +
               name;
    });

namespace {

// The primary keys libmdb's own schema export finds: table → columns in key order.
std::map<std::string, std::vector<std::string>> primaryKeysBySchemaExport(const std::string& path) {
    std::map<std::string, std::vector<std::string>> keys;
    // Keys come from mdb-schema's MySQL output, independent of this conversion, with its error
    // output discarded. If the command cannot be started, the map comes back empty.
    const std::string command =
        "mdb-schema --indexes --no-relations '" + path + "' mysql 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return keys;
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    ::pclose(pipe);
    // ALTER TABLE `T` ADD PRIMARY KEY (`a`, `b`);
    static const std::string head = "ALTER TABLE `", middle = "` ADD PRIMARY KEY (";
    // lineEnd is the first ");" after the statement's start. A match whose " ADD PRIMARY KEY ("
    // lies beyond it belongs to some other ALTER TABLE and is skipped.
    for (size_t at = output.find(head); at != std::string::npos; at = output.find(head, at + 1)) {
        const size_t nameEnd = output.find(middle, at + head.size());
        const size_t lineEnd = output.find(");", at);
        if (nameEnd == std::string::npos || lineEnd == std::string::npos || nameEnd > lineEnd)
            continue;
        // The entry is made before any column is read, so a key list with no quoted name still
        // records the table.
        std::vector<std::string>& columns =
            keys[output.substr(at + head.size(), nameEnd - at - head.size())];
        const std::string list =
            output.substr(nameEnd + middle.size(), lineEnd - nameEnd - middle.size());
        // Names are read between pairs of backticks, and q jumps to each closing one. For "`a`,
        // `b`" the pairs are at 0 and 2, then 5 and 7, which gives a then b.
        for (size_t q = list.find('`'); q != std::string::npos; q = list.find('`', q + 1)) {
            const size_t close = list.find('`', q + 1);
            if (close == std::string::npos) break;
            columns.push_back(list.substr(q + 1, close - q - 1));
            q = close;
        }
    }
    return keys;
}

class FixturePrimaryKeys
    : public ::testing::TestWithParam<std::tuple<DocumentEngine, const char*>> {};

} // namespace

// Every primary key the schema export of libmdb prints is in the document, in key order, and
// carrying the design costs no row; in both engines' documents.

TEST_P(FixturePrimaryKeys, PrimaryKeysArrive) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found at " << fixturesDir();
    const DocumentEngine engine = std::get<0>(GetParam());
    const std::string name = std::get<1>(GetParam());
    std::string source;
    for (const char* ext : {".mdb", ".accdb"})
        if (fs::exists(accessFixture(name + ext))) source = accessFixture(name + ext);
    ASSERT_FALSE(source.empty());
    QFile jsonFile(
        QString::fromStdString((fixturesDir() / "expected" / (name + ".json")).string()));
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(jsonFile.readAll()).object();

    ScratchFolder out;
    PreviewSession state;
    ScriptedHost host;
    host.files = {source};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = engine;
    // carryDesign keeps the host's default here, so the keys are written and the row counts below
    // check that writing them lost no row.
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    test::realOffice});
    driver.run(host);
    for (const Fault& r : host.faults)
        ADD_FAILURE() << faultKindName(r.kind) << ": " << r.cause;

    EngineDocument document = EngineDocument::open(engine, (out.path() / (name + ".odb")).string());
    std::map<std::string, std::vector<std::string>> written;
    // Columns are appended in the order primaryKeys lists them, so the comparison needs that
    // listing in key order.
    for (const TextRow& row : document.primaryKeys())
        written[row.at(0).value_or("")].push_back(row.at(1).value_or(""));
    const auto keys = primaryKeysBySchemaExport(source);
    // Map equality needs the same tables with keys, each with the same columns in the same order.
    EXPECT_EQ(written, keys);
    for (const QJsonValue& t : expected["tables"].toArray()) {
        const QJsonObject table = t.toObject();
        const std::string tableName = table["name"].toString().toStdString();
        // Only tables that have a key are counted. The expected count is the number of rows in the
        // JSON, compared as text.
        if (!keys.count(tableName)) continue;
        EXPECT_EQ(document.query("SELECT COUNT(*) FROM \"" + tableName + "\""),
                  std::vector<TextRow>{{std::to_string(table["rows"].toArray().size())}})
            << tableName;
    }
}

// Two engines times 19 fixtures. The test names join engineName with the fixture name, its '-'
// replaced by '_'.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixturePrimaryKeys,
    ::testing::Combine(::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                       ::testing::Values("asset-items", "v1997-types", "v2000-empty",
                                         "v2000-fixed-text", "v2000-numeric", "v2000-types",
                                         "v2003-numeric", "v2003-queries", "v2003-types",
                                         "v2007-linked-tables", "v2007-numeric", "v2007-types",
                                         "v2010-types", "v2016-attachments", "v2016-bigint",
                                         "v2016-currency", "v2016-deleted-column", "v2016-empty",
                                         "v2016-longtext")),
    [](const auto& info) {
        std::string name = std::get<1>(info.param);
        std::replace(name.begin(), name.end(), '-', '_');
        return std::string(engineName(std::get<0>(info.param))) + "_" + name;
    });
