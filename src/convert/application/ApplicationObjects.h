#pragma once
// The application objects of an Access file beside its tables and queries: forms, reports,
// macros and modules, as its catalog (MSysObjects) lists them.

#include <string>
#include <vector>

namespace varrowmere {

class SourceDatabase;

enum class AccessObjectKind { Form, Report, Macro, Module };

struct AccessObject {
    AccessObjectKind kind = AccessObjectKind::Form;
    std::string name;
};

// What a file holds of forms, reports, macros and modules. Objects that Access itself keeps
// out of sight (hidden or system objects, and the temporary "~" ones) are counted, not listed.
struct ApplicationInventory {
    std::vector<AccessObject> objects; // by kind, then by name as the catalog orders it
    int hidden = 0;

    int count(AccessObjectKind kind) const;
    bool empty() const { return objects.empty() && hidden == 0; }
};

// "form", "report", "macro", "module".
const char* objectKindName(AccessObjectKind kind);

// The kind of a catalog entry of type `type` (MSysObjects.Type), when it is one of these.
bool applicationObjectKind(int type, AccessObjectKind& kind);

// Reads the catalog of `database` (its MSysObjects table). Throws SourceError when the catalog
// cannot be read.
ApplicationInventory readApplicationInventory(SourceDatabase& database);

} // namespace varrowmere
