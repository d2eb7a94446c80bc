#pragma once
// The Visual Basic code of an Access file: the modules of its VBA project (standard and class
// modules, and the code of its forms and reports), as source text.

#include <string>
#include <vector>

namespace varrowmere {

enum class CodeModuleKind { Standard, Class, Form, Report };

struct CodeModule {
    CodeModuleKind kind = CodeModuleKind::Standard;
    // The module's name in the VBA project ("Utility Functions", "Form_Orders").
    std::string name;
    // The Access object the code belongs to: the module itself, or the form or report
    // ("Orders" for "Form_Orders").
    std::string objectName;
    // UTF-8, lines ended by "\n"; the project's Attribute lines (which only VBA's own editor
    // reads) are left out. Empty when the code could not be read.
    std::string source;
    // Why the code could not be read; empty when it was.
    std::string fault;
};

struct CodeProject {
    // What kind of store the file keeps its code in.
    enum class Store {
        None,       // the file holds no VBA project
        VbaProject, // a VBA project (Access 2000 and later)
        Access97,   // Access 97: MSysModules2 holds the code, in a form this reader does not read
    };
    Store store = Store::None;
    std::vector<CodeModule> modules;
    // Why the project could not be read at all; empty when it was (or there is none).
    std::string fault;
};

} // namespace varrowmere
