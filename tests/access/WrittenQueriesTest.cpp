// Saved queries written by our Access writer (tools/jetwriter): catalog entries and MSysQueries
// rows read back by mdbtools' mdb-queries, an independent reader, and by our reader, whose Jet
// SQL is compared with Jackcess's reading (fixtures' design/NAME.json).
//
// mdb-queries (mdbtools 1.0) prints only a SELECT of the columns, the tables (no joins), the
// WHERE and the first ORDER BY of any query: it drops column aliases, joins, GROUP BY, HAVING,
// parameters and the targets of action queries, and prints nothing of union, data-definition
// and pass-through queries. So the files are compared through it with the real files it reads
// (the same rows must read the same), and the full Jet SQL is compared with Jackcess's text.

#include "AccessFixtures.h"
#include "convert/jetsql/JetSqlText.h"
#include "jetwriter/DatabasePlan.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace varrowmere {
namespace {

// What mdb-queries prints for the query (stdout only; it talks about joins on stderr).
std::string mdbQueries(const std::filesystem::path& file, const std::string& name) {
    QProcess process;
    process.start("mdb-queries", {QString::fromStdString(file.string()), QString::fromStdString(name)});
    if (!process.waitForFinished(30000)) return "(mdb-queries did not finish)";
    return process.readAllStandardOutput().toStdString();
}

// Every MSysObjects row as libmdb's mdb-export lists it (CSV lines). mdb-queries looks a query
// up by name and takes the first object of that name: a form or report named as the query
// hides the query's rows from it.
std::vector<std::string> catalogLines(const std::filesystem::path& file) {
    QProcess process;
    process.start("mdb-export", {QString::fromStdString(file.string()), "MSysObjects"});
    std::vector<std::string> lines;
    if (!process.waitForFinished(30000)) return lines;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

int objectsNamed(const std::vector<std::string>& catalog, const std::string& name) {
    const std::string field = ",\"" + name + "\",";
    int count = 0;
    for (const std::string& line : catalog)
        if (line.find(field) != std::string::npos) ++count;
    return count;
}

bool haveMdbQueries() {
    QProcess process;
    process.start("mdb-queries", {"--help"});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit;
}

std::map<std::string, std::string> jackcessSql(const std::string& stem) {
    QFile file(QString::fromStdString((test::fixturesDir() / "design" / (stem + ".json")).string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::map<std::string, std::string> sql;
    for (const QJsonValue q : QJsonDocument::fromJson(file.readAll()).object()["queries"].toArray())
        sql[q.toObject()["name"].toString().toStdString()] =
            q.toObject()["sql"].toString().toStdString();
    return sql;
}

jet::QueryKind writerKind(QueryKind kind) {
    switch (kind) {
    case QueryKind::Crosstab: return jet::QueryKind::Crosstab;
    case QueryKind::Delete: return jet::QueryKind::Delete;
    case QueryKind::Update: return jet::QueryKind::Update;
    case QueryKind::Append: return jet::QueryKind::Append;
    case QueryKind::MakeTable: return jet::QueryKind::MakeTable;
    case QueryKind::DataDefinition: return jet::QueryKind::DataDefinition;
    case QueryKind::PassThrough: return jet::QueryKind::PassThrough;
    case QueryKind::Union: return jet::QueryKind::Union;
    default: return jet::QueryKind::Select;
    }
}

// The query as a plan for our writer: its catalog entry and its rows as read.
jet::QueryPlan planOf(const SavedQuery& query) {
    jet::QueryPlan plan{query.name, writerKind(query.kind), {}, query.hidden};
    for (const QueryPart& p : query.parts) {
        std::optional<std::int32_t> extra;
        if (p.extra) extra = std::int32_t(*p.extra);
        plan.rows.push_back({p.attribute, p.expression, p.flag, extra, p.name1, p.name2});
    }
    return plan;
}

std::string withoutTrailingNul(std::string text) {
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

class RewrittenFixtureQueries : public ::testing::TestWithParam<std::string> {};

// Every saved query of a real file, written again by our writer from the rows our reader read:
// mdb-queries reads the written file as it reads the real one, our reader reads back the same
// kind, hidden flag and Jet SQL, and that Jet SQL is Jackcess's.
TEST_P(RewrittenFixtureQueries, IndependentReadersReadTheWrittenRowsAsTheRealOnes) {
    SKIP_WITHOUT_FIXTURES();
    if (!haveMdbQueries()) GTEST_SKIP() << "mdb-queries (mdbtools) is not installed";
    const std::filesystem::path real = test::accessFixture(GetParam());
    const std::string stem = real.stem().string();
    const std::vector<SavedQuery> queries = test::openAccess(real)->savedQueries();
    ASSERT_FALSE(queries.empty());
    const jet::Format format =
        real.extension() == ".accdb" ? jet::Format::Ace12 : jet::Format::Jet4;
    jet::DatabasePlan plan{stem, format, {}, {}, {}};
    for (const SavedQuery& query : queries)
        plan.queries.push_back(planOf(query));
    const std::filesystem::path written =
        std::filesystem::temp_directory_path() /
        ("written-queries-" + std::to_string(::getpid()) + "-" + stem + jet::fileExtension(format));
    jet::writeDatabase(plan, written, format);
    struct Removed {
        std::filesystem::path path;
        ~Removed() { std::filesystem::remove(path); }
    } removed{written};

    const auto jackcess = jackcessSql(stem);
    const std::vector<SavedQuery> readBack = test::openAccess(written)->savedQueries();
    ASSERT_EQ(readBack.size(), queries.size());
    int sharedNames = 0;
    const std::vector<std::string> realCatalog = catalogLines(real);
    for (size_t i = 0; i < queries.size(); ++i) {
        const SavedQuery& q = readBack[i];
        SCOPED_TRACE(q.name);
        EXPECT_EQ(q.name, queries[i].name);
        EXPECT_EQ(q.kind, queries[i].kind);
        EXPECT_EQ(q.hidden, queries[i].hidden);
        if (objectsNamed(realCatalog, q.name) == 1)
            EXPECT_EQ(mdbQueries(written, q.name), mdbQueries(real, q.name));
        else
            ++sharedNames;
        const auto expected = jackcess.find(q.name);
        ASSERT_NE(expected, jackcess.end());
        EXPECT_EQ(withoutTrailingNul(jetSql(q)), withoutTrailingNul(expected->second));
    }
    // Most queries are compared through mdb-queries too.
    EXPECT_LT(sharedNames * 2, int(queries.size())) << sharedNames << " names shared";
    RecordProperty("queries_named_as_a_form_or_report", sharedNames);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RewrittenFixtureQueries,
                         ::testing::Values("sample-northwind.mdb", "v2003-queries.mdb"),
                         [](const auto& info) {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

struct AuthoredQuery {
    const char* name;
    const char* jetSql;     // as Access readers print it (Jackcess's form)
    const char* mdbQueries; // what mdb-queries prints
};

// Queries written from our own plan, with what the real files' queries leave out.
TEST(WrittenQueries, FlagsTheRealFilesLeaveOutReadAsWritten) {
    if (!haveMdbQueries()) GTEST_SKIP() << "mdb-queries (mdbtools) is not installed";
    const AuthoredQuery cases[] = {
        {"Top Quarter of Orders",
         "SELECT TOP 25 PERCENT Orders.ID, Orders.Amount\nFROM Orders\nORDER BY Orders.Amount "
         "DESC\nWITH OWNERACCESS OPTION;",
         "SELECT TOP 25 PERCENT Orders.ID,Orders.Amount FROM [Orders] ORDER BY Orders.Amount "
         "DESCENDING\n"},
        {"Orders of a Customer",
         "PARAMETERS [Which Customer] Text(20), Since DateTime;\nSELECT Orders.ID, "
         "Orders.Placed\nFROM Orders\nWHERE (((Orders.Customer)=[Which Customer]) AND "
         "((Orders.Placed)>=[Since]));",
         "SELECT Orders.ID,Orders.Placed FROM [Orders] WHERE (((Orders.Customer)=[Which "
         "Customer]) AND ((Orders.Placed)>=[Since])) \n"},
        {"Archived Orders", "SELECT Orders.ID\nFROM Orders IN 'C:\\Data\\Archive.mdb';",
         "SELECT Orders.ID FROM [Orders] \n"},
        {"Customer Totals",
         "SELECT Orders.Customer, Sum(Orders.Amount) AS Total\nFROM Orders\nGROUP BY "
         "Orders.Customer\nHAVING (((Sum(Orders.Amount))>10));",
         "SELECT Orders.Customer,Sum(Orders.Amount) FROM [Orders] \n"},
        {"Top Sellers",
         "SELECT [Quarterly Order Totals by Salesperson].Seller, [Quarterly Order Totals by "
         "Salesperson].[Total Amount Including Freight Charges]\nFROM [Quarterly Order Totals by "
         "Salesperson]\nWHERE ((([Quarterly Order Totals by Salesperson].[Total Amount Including "
         "Freight Charges])>100));",
         "SELECT [Quarterly Order Totals by Salesperson].Seller,[Quarterly Order Totals by "
         "Salesperson].[Total Amount Including Freight Charges] FROM [Quarterly Order Totals by "
         "Salesperson] WHERE ((([Quarterly Order Totals by Salesperson].[Total Amount Including "
         "Freight Charges])>100)) \n"},
    };
    const jet::DatabasePlan plan = jet::savedQueryDatabase();
    const std::filesystem::path written =
        std::filesystem::temp_directory_path() /
        ("authored-queries-" + std::to_string(::getpid()) + jet::fileExtension(plan.format));
    jet::writeDatabase(plan, written, plan.format);
    struct Removed {
        std::filesystem::path path;
        ~Removed() { std::filesystem::remove(path); }
    } removed{written};

    const std::vector<SavedQuery> queries = test::openAccess(written)->savedQueries();
    ASSERT_EQ(queries.size(), std::size(cases));
    for (size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(queries[i].name, cases[i].name);
        EXPECT_EQ(queries[i].kind, QueryKind::Select);
        EXPECT_EQ(queries[i].hidden, queries[i].name == "Customer Totals");
        EXPECT_EQ(jetSql(queries[i]), cases[i].jetSql);
        EXPECT_EQ(mdbQueries(written, cases[i].name), cases[i].mdbQueries);
    }
}

} // namespace
} // namespace varrowmere
