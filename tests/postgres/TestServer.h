#pragma once
// The PostgreSQL server the tests started (see CMakeLists.txt): where it listens, addresses of
// it for the converter, and its contents read through libpq.

#include "convert/run/BaseDocument.h"
#include "platform/postgres/PgConnection.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace varrowmere::test {

using ServerRows = std::vector<std::vector<std::optional<std::string>>>;

class TestServer {
  public:
    // The socket folder of the tests' server; empty when the tests run without one.
    static std::string socketFolder() {
        const char* folder = std::getenv("VARROWMERE_PG_SOCKET");
        if (!folder || !std::filesystem::exists(std::string(folder) + "/.s.PGSQL.5432")) return {};
        return folder;
    }

    // postgresql://USER@%2Fsocket%2Ffolder/varrowmere_test
    static std::string uri(const std::string& user = "postgres",
                           const std::string& folder = socketFolder(),
                           const std::string& database = "varrowmere_test") {
        std::string host;
        for (const char c : folder)
            host += c == '/' ? std::string("%2F") : std::string(1, c);
        return "postgresql://" + user + "@" + host + "/" + database;
    }

    TestServer() : connection_(uri()) {}

    ServerRows query(const std::string& sql) {
        const PgResult result = connection_.execute(sql);
        ServerRows rows;
        const int columns = PQnfields(result.get());
        for (int r = 0; r < result.rows(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < columns; ++c)
                rows.back().push_back(result.isNull(r, c)
                                          ? std::nullopt
                                          : std::optional<std::string>(result.value(r, c)));
        }
        return rows;
    }
    void execute(const std::string& sql) { connection_.execute(sql); }

    // Every schema but the server's own, dropped: each test starts from an empty database.
    void clear() {
        for (const auto& row : query(userSchemasQuery))
            execute("DROP SCHEMA \"" + *row[0] + "\" CASCADE");
    }

    // What the database holds, as one list: every user schema with its comment, every table
    // and view with its row count.
    std::vector<std::string> contents() {
        std::vector<std::string> lines;
        for (const auto& schema : query(userSchemasQuery)) {
            lines.push_back("schema " + *schema[0] + ": " + schema[1].value_or("(no comment)"));
            for (const auto& table :
                 query("SELECT table_name, table_type FROM information_schema.tables WHERE "
                       "table_schema = '" + *schema[0] + "' ORDER BY 1")) {
                const auto count = query("SELECT COUNT(*) FROM \"" + *schema[0] + "\".\"" +
                                         *table[0] + "\"");
                lines.push_back("  " + *table[1] + " " + *table[0] + ": " + *count[0][0]);
            }
        }
        return lines;
    }

  private:
    static constexpr const char* userSchemasQuery =
        "SELECT nspname, obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname "
        "NOT LIKE 'pg\\_%' AND nspname NOT IN ('information_schema', 'public') ORDER BY 1";
    PgConnection connection_;
};

// Skips the calling test when there is no server.
#define REQUIRE_SERVER()                                                                           \
    do {                                                                                           \
        if (::varrowmere::test::TestServer::socketFolder().empty())                                \
            GTEST_SKIP() << "no PostgreSQL test server (VARROWMERE_PG_SOCKET); run through ctest"; \
    } while (false)

} // namespace varrowmere::test
