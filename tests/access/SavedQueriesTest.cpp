// Saved queries read from real Access files: name, kind, hidden flag and the Jet SQL printed from
// their parts, checked against Jackcess's reading of the same files (fixtures' design/NAME.json).

#include "AccessFixtures.h"
#include "convert/jetsql/JetSqlText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

namespace varrowmere {
namespace {

// One query as the JSON file records it: its kind name, hidden flag and Jet SQL text.
struct ExpectedQuery {
    std::string type;
    bool hidden = false;
    std::string sql;
};

// Reads design/<fixture>.json into a map keyed by query name; a later entry with the same name
// replaces an earlier one. A file that cannot be opened gives an empty map, which the test reports
// as an assertion failure.
std::map<std::string, ExpectedQuery> expectedQueries(const std::string& fixture) {
    QFile file(QString::fromStdString((test::fixturesDir() / "design" / (fixture + ".json")).string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::map<std::string, ExpectedQuery> queries;
    for (const QJsonValue q : QJsonDocument::fromJson(file.readAll()).object()["queries"].toArray()) {
        const QJsonObject o = q.toObject();
        queries[o["name"].toString().toStdString()] = {o["type"].toString().toStdString(),
                                                       o["hidden"].toBool(),
                                                       o["sql"].toString().toStdString()};
    }
    return queries;
}

class FixtureQueries : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureQueries, JetSqlEqualsTheIndependentReading) {
    SKIP_WITHOUT_FIXTURES();
    const std::string access = GetParam();
    // For example, "sample-northwind.mdb" gives the stem "sample-northwind".
    const std::string stem = access.substr(0, access.rfind('.'));
    const auto expected = expectedQueries(stem);
    ASSERT_FALSE(expected.empty()) << "no queries in design/" << stem << ".json";
    const auto queries = test::openAccess(test::accessFixture(access))->savedQueries();
    // Equal counts, plus every read name found in the map below, show that both sides list the
    // same queries.
    ASSERT_EQ(queries.size(), expected.size());
    for (const SavedQuery& query : queries) {
        SCOPED_TRACE(query.name);
        const auto found = expected.find(query.name);
        ASSERT_NE(found, expected.end());
        EXPECT_EQ(queryKindName(query.kind), found->second.type);
        EXPECT_EQ(query.hidden, found->second.hidden);
        EXPECT_EQ(jetSql(query), found->second.sql);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureQueries,
                         ::testing::Values("sample-northwind.mdb", "v2003-queries.mdb",
                                           "asset-items.accdb"),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so
                             // "sample-northwind" becomes "sample_northwind".
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A file without saved queries must give an empty list rather than an error.
TEST(FixtureQueries, FilesWithoutQueriesHaveNone) {
    SKIP_WITHOUT_FIXTURES();
    EXPECT_TRUE(test::openAccess(test::accessFixture("v2003-types.mdb"))->savedQueries().empty());
}

} // namespace
} // namespace varrowmere
