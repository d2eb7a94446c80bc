/*
 * Turns readable Access VBA modules into a Basic library. basicName makes each module and library
 * name a valid Basic name. basicLibraryFor gives clashing names a numbered suffix, judged without
 * regard to letter case, and opens each module's source with a VBASupport line and a comment
 * naming the Access object it came from.
 */
#include "convert/application/BasicLibrary.h"

#include <set>

namespace varrowmere {

namespace {

bool isBasicNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::string basicName(std::string_view text) {
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isBasicNameCharacter(c)) {
            name.push_back(c);
            continue;
        }
        // One "_" for each character, not for each byte of its UTF-8 form.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) name.push_back('_');
    }
    // "1st" becomes "_1st", and an empty result becomes "_".
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(0, "_");
    return name;
}

const char* codeModuleKindName(CodeModuleKind kind) {
    switch (kind) {
    case CodeModuleKind::Standard:
        return "module";
    case CodeModuleKind::Class:
        return "class module";
    case CodeModuleKind::Form:
        return "form";
    case CodeModuleKind::Report:
        return "report";
    }
    return "module";
}

BasicLibrary basicLibraryFor(std::string_view fileStem, const std::vector<CodeModule>& modules) {
    BasicLibrary library;
    library.name = basicName(fileStem);
    std::set<std::string> taken;
    for (const CodeModule& module : modules) {
        if (!module.fault.empty()) continue;
        const std::string base = basicName(module.name);
        std::string name = base;
        // Names are compared lowered. "Orders" then "orders" gives "orders_2", and a suffixed name
        // is itself checked, so "_3" follows if "orders_2" is taken.
        for (int n = 2; !taken.insert(lowered(name)).second; ++n)
            name = base + "_" + std::to_string(n);
        library.modules.push_back({name, "Option VBASupport 1\n' Access " +
                                             std::string(codeModuleKindName(module.kind)) + ": " +
                                             module.objectName + "\n" + module.source});
    }
    return library;
}

} // namespace varrowmere
