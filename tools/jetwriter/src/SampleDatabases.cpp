#include "jetwriter/DatabaseSpec.h"
namespace varrowmere::jet {
std::vector<DatabaseSpec> sampleDatabases() {
    return {};
}
} // namespace varrowmere::jet
