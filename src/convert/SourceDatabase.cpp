#include "SourceDatabase.h"

#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {
constexpr std::string_view AcePrefix = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=";
constexpr std::string_view JetPrefix = "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=";
constexpr std::string_view PasswordSuffix = ";JET OLEDB:Database Password=";
} // namespace

std::string connectionStringFor(const std::string& path) {
    std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : path;
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string text(tail == "accdb" ? AcePrefix : JetPrefix);
    text.append(path).append(PasswordSuffix);
    return text;
}

std::string dataSourceOf(const std::string& connectionString) {
    static constexpr std::string_view key = "Data Source=";
    const auto start = connectionString.find(key);
    if (start == std::string::npos) return {};
    const auto from = start + key.size();
    // The path is inserted unquoted, so it runs up to the password entry that always ends the
    // string; a ';' inside the path stays part of it.
    const auto end = connectionString.rfind(PasswordSuffix);
    if (end == std::string::npos || end < from) return connectionString.substr(from);
    return connectionString.substr(from, end - from);
}

} // namespace varrowmere
