#pragma once
// Where the tables go: a PostgreSQL server and database as a libpq connection URI
// (postgresql://[user@]host[:port]/dbname) or connection string. A password never travels in
// it: libpq takes one from PGPASSWORD or ~/.pgpass, and nothing of it is written anywhere.

#include <stdexcept>
#include <string>

namespace varrowmere {

// The address cannot be read, or it holds a password.
class ServerAddressError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class ServerAddress {
  public:
    // Throws ServerAddressError.
    explicit ServerAddress(const std::string& uri);

    // postgresql://[user@]host[:port]/database from its parts (any of them empty: left to
    // libpq's defaults), each part percent-encoded; a host that is a folder is a Unix socket.
    static std::string uriOf(const std::string& host, const std::string& port,
                             const std::string& database, const std::string& user);

    const std::string& text() const { return text_; }
    // Empty where the address leaves them to libpq's defaults (PGHOST, PGPORT...).
    const std::string& host() const { return host_; }
    const std::string& port() const { return port_; }
    const std::string& database() const { return database_; }
    const std::string& user() const { return user_; }

    // The connection string of the front-end document: host, port, database and user as they
    // are in effect for this program's connection, and `schema` first on the search path so
    // that the document's queries find the file's tables.
    std::string documentConnection(const std::string& host, const std::string& port,
                                   const std::string& database, const std::string& user,
                                   const std::string& schema) const;

  private:
    std::string text_;
    std::string host_;
    std::string port_;
    std::string database_;
    std::string user_;
};

} // namespace varrowmere
