#include "platform/postgres/ServerAddress.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstring>
#include <memory>

namespace varrowmere {

namespace {

struct FreeOptions {
    void operator()(PQconninfoOption* o) const { PQconninfoFree(o); }
};

// A value of a libpq connection string: in single quotes, with \ and ' escaped.
std::string connectionValue(const std::string& value) {
    std::string out = "'";
    for (const char c : value) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

// A server option's value as the "options" keyword takes it: spaces and backslashes escaped.
std::string optionValue(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\' || c == ' ') out += '\\';
        out += c;
    }
    return out;
}

// Every byte but the unreserved ones as %XX.
std::string percentEncoded(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

} // namespace

std::string ServerAddress::uriOf(const std::string& host, const std::string& port,
                                 const std::string& database, const std::string& user) {
    std::string uri = "postgresql://";
    if (!user.empty()) uri += percentEncoded(user) + "@";
    uri += percentEncoded(host);
    if (!port.empty()) uri += ":" + percentEncoded(port);
    return uri + "/" + percentEncoded(database);
}

namespace {
// The password of a URI's user part (user:password@), as written; empty when there is none.
std::string passwordOf(const std::string& address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) return {};
    const size_t start = scheme + 3;
    const size_t end = address.find_first_of("/?", start);
    const size_t at = address.rfind('@', end == std::string::npos ? address.size() : end);
    if (at == std::string::npos || at < start) return {};
    const size_t colon = address.find(':', start);
    if (colon == std::string::npos || colon > at) return {};
    return address.substr(colon + 1, at - colon - 1);
}

// `text` (the address, or libpq's words about it) with the password of `address` and any
// password=... replaced by "***".
std::string withoutPassword(const std::string& text, const std::string& address) {
    std::string shown = text;
    const std::string password = passwordOf(address);
    if (!password.empty())
        for (size_t at = shown.find(password); at != std::string::npos;
             at = shown.find(password, at + 3))
            shown.replace(at, password.size(), "***");
    for (size_t at = shown.find("password="); at != std::string::npos;
         at = shown.find("password=", at + 1)) {
        const size_t value = at + 9;
        const size_t end = shown.find_first_of(" &", value);
        shown.replace(value, (end == std::string::npos ? shown.size() : end) - value, "***");
    }
    return shown;
}
} // namespace

ServerAddress::ServerAddress(const std::string& uri) : text_(uri) {
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, FreeOptions> options(PQconninfoParse(uri.c_str(), &error));
    if (!options) {
        std::string why = error ? error : "it cannot be read";
        if (error) PQfreemem(error);
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        // A message may be shown anywhere: no password in it (user:password@ in a URI,
        // password=... in a connection string), nor in libpq's words about it.
        throw ServerAddressError("The server address " + withoutPassword(uri, uri) +
                                 " is not a PostgreSQL address: " + withoutPassword(why, uri));
    }
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val) continue;
        const std::string keyword = o->keyword;
        if (keyword == "password")
            throw ServerAddressError("The server address holds a password; give it in "
                                     "PGPASSWORD or ~/.pgpass instead, never in the address");
        if (keyword == "host") host_ = o->val;
        if (keyword == "port") port_ = o->val;
        if (keyword == "dbname") database_ = o->val;
        if (keyword == "user") user_ = o->val;
    }
}

std::string ServerAddress::documentConnection(const std::string& host, const std::string& port,
                                              const std::string& database,
                                              const std::string& user,
                                              const std::string& schema) const {
    std::string text = "host=" + connectionValue(host) + " port=" + connectionValue(port) +
                       " dbname=" + connectionValue(database) + " user=" + connectionValue(user);
    // The search path names the schema in double quotes, so any name is taken as it is.
    std::string quoted = "\"";
    for (const char c : schema)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    return text + " options=" + connectionValue("-c search_path=" + optionValue(quoted));
}

} // namespace varrowmere
