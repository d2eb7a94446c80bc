#pragma once
// The XML parts of a Base document whose database is embedded HSQLDB.

#include <string>
#include <vector>

namespace varrowmere {

struct OdbXml {
    static const char* const mimeType;
    // office:database with one data source reached as sdbc:embedded:hsqldb.
    static std::string content();
    static std::string settings();
    // Lists "/", content.xml, settings.xml and every other entry given.
    static std::string manifest(const std::vector<std::string>& otherEntries);
};

} // namespace varrowmere
