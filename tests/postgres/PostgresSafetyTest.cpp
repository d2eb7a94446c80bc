// What the server holds when a file does not arrive whole: a stop in the middle of a file, a row
// the table refuses, a server that cannot be reached, a wrong password, a schema of the file's
// name that this program did not make. In each the server holds what it held before (a refused
// row costs only that row), and a re-run replaces the file's schema only when the new one is
// complete.

#include "platform/odb/OdbPackage.h"
#include "platform/postgres/PostgresDocument.h"
#include "platform/postgres/PostgresErrors.h"
#include "platform/postgres/ServerAddress.h"
#include "platform/postgres/ServerCheck.h"
#include "postgres/ServerConversion.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

class ServerSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_FIXTURES();
        REQUIRE_SERVER();
        server.emplace();
        server->clear();
    }
    // asset-items converted whole, as the state the failures must leave.
    std::vector<std::string> convertedOnce() {
        ScriptedHost host;
        convertFiles(host, {fixtureSource("asset-items")}, out, DocumentEngine::Postgres);
        EXPECT_TRUE(host.faults.empty());
        return server->contents();
    }
    std::optional<TestServer> server;
    ScratchFolder out;
};

// Sets PGPASSWORD for one test.
struct Password {
    explicit Password(const char* text) { ::setenv("PGPASSWORD", text, 1); }
    ~Password() { ::unsetenv("PGPASSWORD"); }
};

// Adds to the table Order Details a CHECK that the rows of orders 10250 and 10900 break.
class RefusingStatement : public Statement {
  public:
    explicit RefusingStatement(Statement& inner) : inner_(inner) {}
    void execute(const std::string& sql) override {
        inner_.execute(sql);
        if (sql.rfind("CREATE TABLE ", 0) != 0) return;
        const std::string table = sql.substr(13, sql.find('(') - 13);
        if (table != "\"Order Details\"") return;
        inner_.execute("ALTER TABLE " + table + " ADD CHECK (\"OrderID\" NOT IN (10250, 10900))");
    }
    std::unique_ptr<RowInserter> prepareRows(const RowBatch& shape) override {
        return inner_.prepareRows(shape);
    }
    std::vector<std::string> columnValues(const std::string& sql) override {
        return inner_.columnValues(sql);
    }

  private:
    Statement& inner_;
};

class RefusingDocument : public BaseDocument {
  public:
    explicit RefusingDocument(std::unique_ptr<BaseDocument> inner)
        : inner_(std::move(inner)), statement_(inner_->statement()) {}
    Statement& statement() override { return statement_; }
    void finish() override { inner_->finish(); }
    void abandon() override { inner_->abandon(); }

  private:
    std::unique_ptr<BaseDocument> inner_;
    RefusingStatement statement_;
};

} // namespace

TEST_F(ServerSafety, AReRunReplacesTheSchemaAndAStopMidFileLeavesTheEarlierOneWhole) {
    const auto before = convertedOnce();
    ASSERT_EQ(before.at(1), "  BASE TABLE Asset Items: 65");
    // A second run replaces the schema with an equal one: no work schema is left.
    ScriptedHost again;
    convertFiles(again, {fixtureSource("asset-items")}, out, DocumentEngine::Postgres);
    EXPECT_TRUE(again.faults.empty());
    EXPECT_EQ(server->contents(), before);

    // Stopped among the rows of a large table of the next file, and before the end of this one.
    for (const std::string& name : {std::string("sample-northwind"), std::string("asset-items")}) {
        ScriptedHost stopped;
        int asked = 0;
        stopped.onStopRequested = [&] { return ++asked > 40; };
        try {
            convertFiles(stopped, {fixtureSource(name)}, out, DocumentEngine::Postgres);
        } catch (const Cancelled&) {
        }
        EXPECT_GT(asked, 40) << name;
        EXPECT_EQ(server->contents(), before) << name;
    }
    EXPECT_FALSE(fs::exists(out.path() / "sample-northwind.odb"));
}

TEST_F(ServerSafety, ARefusedRowCostsOnlyThatRow) {
    const std::string details = "\"sample-northwind\".\"Order Details\"";
    ScriptedHost whole;
    convertFiles(whole, {fixtureSource("sample-northwind")}, out, DocumentEngine::Postgres);
    const auto all = server->query("SELECT COUNT(*) FROM " + details)[0][0];
    const auto kept = server->query("SELECT COUNT(*) FROM " + details +
                                    " WHERE \"OrderID\" NOT IN (10250, 10900)")[0][0];
    ASSERT_NE(all, kept);
    ScriptedHost host;
    convertFiles(host, {fixtureSource("sample-northwind")}, out, DocumentEngine::Postgres,
                 TestServer::uri(),
                 [](const ConversionOptions& o, StopToken&) -> std::unique_ptr<Office> {
                     struct Refusing : Office {
                         std::unique_ptr<Office> inner;
                         std::unique_ptr<BaseDocument> createDocument(const std::string& path) override {
                             return std::make_unique<RefusingDocument>(inner->createDocument(path));
                         }
                     };
                     auto office = std::make_unique<Refusing>();
                     office->inner = makeOffice(o);
                     return office;
                 });
    // Each row of those orders is refused and reported on its own (their batch went back and
    // its rows one by one); every other row is there, and the file's other tables are whole.
    ASSERT_FALSE(host.faults.empty());
    for (const Fault& fault : host.faults) {
        EXPECT_EQ(fault.table, "Order Details") << fault.cause;
        EXPECT_TRUE(fault.statement.find("10250") != std::string::npos ||
                    fault.statement.find("10900") != std::string::npos)
            << fault.cause;
    }
    EXPECT_EQ(host.faults.size(), std::stoul(*all) - std::stoul(*kept));
    EXPECT_EQ(server->query("SELECT COUNT(*) FROM " + details)[0][0], kept);
    EXPECT_EQ(server->query("SELECT COUNT(*) FROM \"sample-northwind\".\"Orders\"")[0][0], "830");
}

TEST_F(ServerSafety, AnUnreachableServerOrARefusedLoginChangesNothing) {
    const auto before = convertedOnce();
    struct Case {
        const char* what;
        std::string server;
        const char* password;
    };
    const Case cases[] = {
        {"no server at the socket", TestServer::uri("postgres", "/nonexistent/folder"), nullptr},
        {"wrong password", TestServer::uri("varrowmere_password"), "wrong password"},
        {"no password", TestServer::uri("varrowmere_password"), nullptr},
        {"no such database",
         TestServer::uri("postgres", TestServer::socketFolder(), "nothing_here"), nullptr},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::optional<Password> password;
        if (c.password) password.emplace(c.password);
        ScriptedHost host;
        convertFiles(host, {fixtureSource("asset-items"), fixtureSource("v2016-bigint")}, folder,
                     DocumentEngine::Postgres, c.server);
        // One report for the run: the second file is not tried against the same server.
        ASSERT_EQ(host.faults.size(), 1u) << c.what;
        EXPECT_EQ(server->contents(), before) << c.what;
        EXPECT_TRUE(fs::is_empty(folder.path())) << c.what;
    }
    // The right password gets in; it is nowhere in the document.
    Password right("right password");
    server->execute("GRANT CREATE ON DATABASE varrowmere_test TO varrowmere_password");
    ScriptedHost host;
    ScratchFolder folder;
    convertFiles(host, {fixtureSource("v2016-bigint")}, folder, DocumentEngine::Postgres,
                 TestServer::uri("varrowmere_password"));
    EXPECT_TRUE(host.faults.empty());
    const fs::path content = folder.path() / "content.xml";
    ASSERT_TRUE(OdbPackage::extractEntry((folder.path() / "v2016-bigint.odb").string(),
                                         "content.xml", content.string()));
    QFile file(QString::fromStdString(content.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string xml = file.readAll().toStdString();
    EXPECT_NE(xml.find("user='varrowmere_password'"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("right password"), std::string::npos);
    server->execute("DROP SCHEMA \"v2016-bigint\" CASCADE");
    server->execute("REVOKE CREATE ON DATABASE varrowmere_test FROM varrowmere_password");
}

TEST_F(ServerSafety, ASchemaThisProgramDidNotMakeIsNeverDropped) {
    server->execute("CREATE SCHEMA \"asset-items\"");
    server->execute("CREATE TABLE \"asset-items\".\"Ledger\"(n INTEGER)");
    server->execute("INSERT INTO \"asset-items\".\"Ledger\" VALUES (1), (2)");
    const auto before = server->contents();
    ScriptedHost host;
    convertFiles(host, {fixtureSource("asset-items"), fixtureSource("v2016-bigint")}, out,
                 DocumentEngine::Postgres);
    // That file is refused with one report; the next file goes on.
    ASSERT_EQ(host.faults.size(), 1u);
    EXPECT_NE(host.faults[0].cause.find("not made by this program"), std::string::npos);
    EXPECT_FALSE(fs::exists(out.path() / "asset-items.odb"));
    EXPECT_TRUE(fs::exists(out.path() / "v2016-bigint.odb"));
    auto after = server->contents();
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 2), before);
    EXPECT_EQ(after[2], std::string("schema v2016-bigint: ") + PostgresDocument::schemaMarker);
}

// "Test connection" finds what a run would meet, by the same typed errors.
TEST_F(ServerSafety, TestConnectionSaysWhatARunWouldMeet) {
    EXPECT_NE(ServerCheck::describe(TestServer::uri()).find("may create"), std::string::npos);
    EXPECT_THROW(ServerCheck::describe(TestServer::uri("postgres", "/nonexistent/folder")),
                 ServerUnreachable);
    EXPECT_THROW(ServerCheck::describe(TestServer::uri("varrowmere_password")), ServerLoginRefused);
    EXPECT_THROW(ServerCheck::describe("postgresql://office:secret@localhost/accounts"),
                 ServerAddressError);
    Password right("right password");
    EXPECT_NE(ServerCheck::describe(TestServer::uri("varrowmere_password")).find("may not create"),
              std::string::npos);
}
