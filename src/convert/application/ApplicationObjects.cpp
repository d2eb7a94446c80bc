/*
 * Lists the forms, reports, macros and modules recorded in an Access file's MSysObjects catalog.
 * The catalog is read through SourceDatabase::openTable, and its Name, Type and Flags columns are
 * found by name, ignoring letter case. Rows whose Type is not one of the four kinds are skipped.
 * Rows that are system, hidden, unnamed or temporary are only counted in `hidden`. The listed
 * objects are finally grouped by kind in enum order (form, report, macro, module) and ordered by
 * name, ignoring letter case.
 */
#include "convert/application/ApplicationObjects.h"

#include "convert/design/SourceDatabase.h"

#include <algorithm>
#include <cstdint>
#include <strings.h>

namespace varrowmere {

namespace {

// MSysObjects.Type of the catalog entries of each kind.
constexpr int FormType = -32768;
constexpr int ReportType = -32764;
constexpr int MacroType = -32766;
constexpr int ModuleType = -32761;

// MSysObjects.Flags: the bits of system objects, and of objects hidden from the user.
constexpr uint32_t SystemFlags = 0x80000000u | 0x2u;
constexpr uint32_t HiddenFlag = 0x8u;

// Gives -1 when no field has that name; the caller accepts that only for Flags.
int fieldIndex(const std::vector<Field>& fields, const char* name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (strcasecmp(fields[i].name.c_str(), name) == 0) return static_cast<int>(i);
    return -1;
}

// A missing column (index -1) or a Null value reads as 0. So a catalog without Flags hides nothing
// by its flags, and a Null Type matches no kind.
int64_t integerAt(const Row& row, int index) {
    if (index < 0 || row[static_cast<size_t>(index)].isNull()) return 0;
    return row[static_cast<size_t>(index)].integer;
}

} // namespace

int ApplicationInventory::count(AccessObjectKind kind) const {
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [&](const AccessObject& o) { return o.kind == kind; }));
}

const char* objectKindName(AccessObjectKind kind) {
    switch (kind) {
    case AccessObjectKind::Form: return "form";
    case AccessObjectKind::Report: return "report";
    case AccessObjectKind::Macro: return "macro";
    case AccessObjectKind::Module: return "module";
    }
    return "object";
}

// For any other type this returns false and leaves `kind` as it was.
bool applicationObjectKind(int type, AccessObjectKind& kind) {
    switch (type) {
    case FormType: kind = AccessObjectKind::Form; return true;
    case ReportType: kind = AccessObjectKind::Report; return true;
    case MacroType: kind = AccessObjectKind::Macro; return true;
    case ModuleType: kind = AccessObjectKind::Module; return true;
    default: return false;
    }
}

ApplicationInventory readApplicationInventory(SourceDatabase& database) {
    ApplicationInventory inventory;
    const std::unique_ptr<RowSource> rows = database.openTable("MSysObjects");
    const std::vector<Field>& fields = rows->fields();
    const int name = fieldIndex(fields, "Name");
    const int type = fieldIndex(fields, "Type");
    const int flags = fieldIndex(fields, "Flags");
    if (name < 0 || type < 0)
        throw SourceError("The catalog (MSysObjects) has no Name or Type field.");
    for (; !rows->atEnd(); rows->moveNext()) {
        const Row& row = rows->row();
        AccessObjectKind kind{};
        if (!applicationObjectKind(static_cast<int>(integerAt(row, type)), kind)) continue;
        const Value& nameValue = row[static_cast<size_t>(name)];
        const std::string objectName = nameValue.isNull() ? std::string() : nameValue.text;
        const auto objectFlags = static_cast<uint32_t>(integerAt(row, flags));
        // Any one of the bits makes the object hidden: Flags 0x8 or 0x2 does, and so does a name
        // such as "~TMPCLP1".
        if ((objectFlags & (SystemFlags | HiddenFlag)) != 0 || objectName.empty() ||
            objectName[0] == '~') {
            ++inventory.hidden;
            continue;
        }
        inventory.objects.push_back({kind, objectName});
    }
    // The sort is stable, so names that differ only in letter case keep the catalog's order.
    std::stable_sort(inventory.objects.begin(), inventory.objects.end(),
                     [](const AccessObject& a, const AccessObject& b) {
                         if (a.kind != b.kind) return a.kind < b.kind;
                         return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
                     });
    return inventory;
}

} // namespace varrowmere
