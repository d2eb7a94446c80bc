#pragma once
// The Basic library a document gets for an Access file's Visual Basic code: one library named
// after the file, one module per VBA module, each opening with `Option VBASupport 1` (so that
// LibreOffice reads it as VBA) and a comment naming the Access object it came from. Nothing in
// it runs by itself: the office's macro security decides.

#include "convert/design/CodeModules.h"

#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

struct BasicModule {
    std::string name;   // a Basic name: letters, digits and "_", not starting with a digit
    std::string source; // UTF-8, lines ended by "\n"
};

struct BasicLibrary {
    std::string name;
    std::vector<BasicModule> modules;
    bool empty() const { return modules.empty(); }
};

// `text` as a name Basic takes: every character other than an ASCII letter, digit or "_"
// becomes "_", and a leading digit gets a "_" before it; "_" for an empty text.
std::string basicName(std::string_view text);

// "module", "class module", "form", "report".
const char* codeModuleKindName(CodeModuleKind kind);

// The library for the readable modules of `modules` (those with a fault are left out), named
// after the Access file `fileStem` ("Orders" for Orders.mdb). Module names that would clash
// once made Basic names (letter case ignored) get "_2", "_3", ...
BasicLibrary basicLibraryFor(std::string_view fileStem, const std::vector<CodeModule>& modules);

} // namespace varrowmere
