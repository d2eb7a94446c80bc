// A VBA project as Access 2007 and later keep it: a tree of storages and streams written as
// rows of the system table MSysAccessStorage, the project's "dir" stream and each module's
// source compressed the way VBA compresses them.
#pragma once

#include "jetwriter/Cell.h"
#include "jetwriter/DatabasePlan.h"

#include <string>
#include <string_view>
#include <vector>

namespace varrowmere::jet {

enum class VbaModuleKind { Standard, Class, Document }; // Document: a form's or report's code

struct VbaModulePlan {
    std::string name; // "Utilities", "Form_Customers"
    VbaModuleKind kind = VbaModuleKind::Standard;
    std::string source; // UTF-8, lines ended by "\n", without Attribute lines
};

struct VbaProjectPlan {
    std::string name = "VBAProject";
    int codePage = 1252;
    std::vector<VbaModulePlan> modules;
};

// `data` compressed into a container of VBA's compression: a signature byte, then chunks of at
// most 4096 bytes of data each, with copy tokens for repeated text.
std::vector<std::uint8_t> compressVba(std::string_view data);

// The text of a module as VBA stores it: its Attribute lines, then the source, in the project's
// code page with lines ended by CR LF.
std::string vbaModuleText(const VbaProjectPlan& project, const VbaModulePlan& module);

// MSysAccessStorage holding the project (a system table of the database plan).
TablePlan accessStorageTable(const VbaProjectPlan& project);

// The project vbaProjectDatabase() (DatabasePlan.h) holds.
VbaProjectPlan vbaProjectFixture();

} // namespace varrowmere::jet
