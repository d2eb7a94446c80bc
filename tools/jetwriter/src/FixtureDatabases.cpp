#include "jetwriter/DatabaseSpec.h"
namespace varrowmere::jet {
std::vector<DatabaseSpec> fixtureDatabases() {
    return {};
}
} // namespace varrowmere::jet
