/*
 * Connects with the address's own text and asks the server, in one query, for its version, the
 * user, the database and the CREATE right on that database. The answer becomes one sentence.
 */
#include "platform/postgres/ServerCheck.h"

#include "platform/postgres/PgConnection.h"
#include "platform/postgres/ServerAddress.h"

namespace varrowmere {

std::string ServerCheck::describe(const std::string& uri) {
    const ServerAddress address(uri);
    PgConnection connection(address.text());
    const PgResult found = connection.execute(
        "SELECT current_setting('server_version'), current_user, current_database(), "
        "has_database_privilege(current_database(), 'CREATE')");
    const std::string where = "PostgreSQL " + std::string(found.value(0, 0)) + ", database " +
                              found.value(0, 2) + ", user " + found.value(0, 1);
    // The boolean arrives as text, "t" for true; any other value gives the refusal message
    // instead.
    if (std::string(found.value(0, 3)) == "t")
        return "Connected to " + where + ". The user may create the files' schemas.";
    return "Connected to " + where + ", but the user may not create schemas in the database: " +
           "a conversion would be refused (GRANT CREATE ON DATABASE ... TO ...).";
}

} // namespace varrowmere
