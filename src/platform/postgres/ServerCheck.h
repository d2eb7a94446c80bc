#pragma once
// "Test connection": whether the tables of a run could go to a server, before the run.

#include <string>

namespace varrowmere {

class ServerCheck {
  public:
    // Connects as a run would and says what it found: the server's version, the user, and
    // whether that user may make schemas in the database. Throws ServerAddressError,
    // ServerUnreachable or ServerLoginRefused (with the server's reason).
    static std::string describe(const std::string& uri);
};

} // namespace varrowmere
