// The buffered data file used while a document is filled: the engine writes the same bytes
// through it as through its own storage, the database's properties never name it, and no text
// log of the rows is written meanwhile.

#include "OfficeTestSupport.h"
#include "platform/office/EmbeddedDatabase.h"
#include "platform/office/JdbcApi.h"
#include "platform/office/JdbcConnection.h"

namespace varrowmere::test {
namespace {

class DataFileStorageTest : public ScratchFolderTest {};

// Fills a database in `folder` with rows of varying length, enough that the engine evicts rows
// from its cache and reads them back for the updates and deletes, then shuts it down.
void fillAndShutDown(const std::string& folder, bool buffered) {
    std::filesystem::create_directory(folder);
    JdbcConnection::Properties properties = {
        {"user", "SA"},
        {"password", ""},
        {"hsqldb.default_table_type", "cached"},
        {"hsqldb.cache_scale", "8"}, // a small cache: rows leave it early and come back
        {"hsqldb.lock_file", "false"},
    };
    if (buffered) properties.emplace_back("storage_class_name", JdbcApi::bufferedDataFileClass);
    auto connection = JdbcConnection::open("jdbc:hsqldb:file:" + folder + "/db", properties);
    connection.execute(R"(CREATE TABLE "T"( "ID" BIGINT PRIMARY KEY, "Text" VARCHAR(4000) ))");
    for (int i = 0; i < 6000; ++i) {
        connection.execute(R"(INSERT INTO "T" VALUES ()" + std::to_string(i) + ", '" +
                           std::string(static_cast<size_t>(i * 7919 % 3000), 'a' + i % 26) +
                           "')");
    }
    connection.execute(R"(UPDATE "T" SET "Text" = 'changed' WHERE MOD("ID", 7) = 0)");
    connection.execute(R"(DELETE FROM "T" WHERE MOD("ID", 11) = 0)");
    connection.execute("SHUTDOWN");
    connection.close();
}

TEST_F(DataFileStorageTest, EngineWritesTheSameFilesThroughItAsThroughItsOwnStorage) {
    ASSERT_TRUE(JdbcApi::instance().hasBufferedDataFile)
        << "varrowmere-hsqldb.jar is not on the Java class path";
    fillAndShutDown(at("own"), false);
    fillAndShutDown(at("buffered"), true);
    const std::string own = readFile(at("own/db.data"));
    EXPECT_GT(own.size(), 1000000u);
    EXPECT_TRUE(own == readFile(at("buffered/db.data"))) << "the data files differ";
    EXPECT_EQ(readFile(at("own/db.script")), readFile(at("buffered/db.script")));

    // The buffered database opens with the engine's own storage and holds every row.
    auto reopened = JdbcConnection::open("jdbc:hsqldb:file:" + at("buffered/db"),
                                         {{"user", "SA"}, {"password", ""}, {"ifexists", "true"}});
    const auto count = reopened.query(R"(SELECT COUNT(*), SUM("ID") FROM "T")");
    // 6000 rows less the 546 whose ID is a multiple of 11.
    EXPECT_EQ(count, (std::vector<TextRow>{{"5454", "16360365"}}));
    reopened.execute("SHUTDOWN");
}

TEST_F(DataFileStorageTest, PropertiesNeverNameItAndNoRowIsLoggedAsText) {
    EmbeddedDatabase database;
    database.connection().execute(R"(CREATE TABLE "T"( "Name" VARCHAR(20) ))");
    for (int i = 0; i < 100; ++i)
        database.connection().execute(R"(INSERT INTO "T" VALUES ('row )" + std::to_string(i) + "')");
    const std::string log = readFile(database.folder() + "/db.log");
    EXPECT_EQ(log.find("INSERT"), std::string::npos) << log.substr(0, 400);
    database.shutdown();

    const std::string properties = readFile(database.folder() + "/db.properties");
    EXPECT_NE(properties.find("hsqldb.cache_scale=13"), std::string::npos) << properties;
    EXPECT_EQ(properties.find("storage"), std::string::npos) << properties;
    EXPECT_EQ(properties.find("varrowmere"), std::string::npos) << properties;
}

} // namespace
} // namespace varrowmere::test
