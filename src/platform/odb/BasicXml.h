#pragma once
// A document's Basic library as the office keeps it in a package: Basic/script-lc.xml lists
// the libraries, Basic/<library>/script-lb.xml the library's modules, and each module's source
// is the text of a script:module element in Basic/<library>/<module>.xml.

#include "convert/application/BasicLibrary.h"

#include <string>
#include <utility>
#include <vector>

namespace varrowmere {

struct BasicXml {
    // Package entry names and their contents, in the order they go into the package; none for
    // an empty library.
    static std::vector<std::pair<std::string, std::string>> entries(const BasicLibrary& library);
    // The three parts, for tests.
    static std::string libraryContainer(const std::string& libraryName);
    static std::string library(const BasicLibrary& library);
    static std::string module(const BasicModule& module);
};

} // namespace varrowmere
