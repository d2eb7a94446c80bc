/*
 * Builds the three kinds of XML file that hold a Basic library in an office package, paired with
 * their entry names. entries calls libraryContainer, library and module in package order. The
 * container lists the one library, the library file lists each module name, and each module file
 * carries the escaped source. Names go through xmlAttribute; module source goes through
 * elementText.
 */
#include "platform/odb/BasicXml.h"

#include "platform/odb/OdbXml.h"

namespace varrowmere {

namespace {

const char* const header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Source text as element text: the characters XML reserves as references, line breaks and
// tabs as they are, and the control characters XML 1.0 cannot hold as U+FFFD.
std::string elementText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Works byte by byte, so UTF-8 multibyte sequences pass unchanged because all their bytes are
    // 0x80 or above; a carriage return or any other byte below 0x20 becomes the three bytes of
    // U+FFFD.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\n':
        case '\t':
            out += c;
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\xEF\xBF\xBD";
            else
                out += c;
        }
    }
    return out;
}

} // namespace

std::string BasicXml::libraryContainer(const std::string& libraryName) {
    return std::string(header) +
           "<!DOCTYPE library:libraries PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" "
           "\"libraries.dtd\">\n"
           "<library:libraries xmlns:library=\"http://openoffice.org/2000/library\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
           " <library:library library:name=\"" +
           xmlAttribute(libraryName) + "\" library:link=\"false\"/>\n</library:libraries>\n";
}

std::string BasicXml::library(const BasicLibrary& library) {
    std::string text =
        std::string(header) +
        "<!DOCTYPE library:library PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" "
        "\"library.dtd\">\n"
        "<library:library xmlns:library=\"http://openoffice.org/2000/library\" library:name=\"" +
        xmlAttribute(library.name) +
        "\" library:readonly=\"false\" library:passwordprotected=\"false\">\n";
    // Modules are listed in the order of library.modules, the same order in which entries writes
    // their files.
    for (const BasicModule& module : library.modules)
        text += " <library:element library:name=\"" + xmlAttribute(module.name) + "\"/>\n";
    return text + "</library:library>\n";
}

std::string BasicXml::module(const BasicModule& module) {
    return std::string(header) +
           "<!DOCTYPE script:module PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" "
           "\"module.dtd\">\n"
           "<script:module xmlns:script=\"http://openoffice.org/2000/script\" script:name=\"" +
           xmlAttribute(module.name) + "\" script:language=\"StarBasic\">" +
           elementText(module.source) + "</script:module>\n";
}

std::vector<std::pair<std::string, std::string>> BasicXml::entries(const BasicLibrary& library) {
    std::vector<std::pair<std::string, std::string>> parts;
    // An empty library yields no entries at all, not even the container.
    if (library.empty()) return parts;
    // Library and module names go into entry paths as they are: library "Standard" with module
    // "Module1" gives Basic/Standard/Module1.xml.
    const std::string folder = "Basic/" + library.name + "/";
    parts.emplace_back("Basic/script-lc.xml", libraryContainer(library.name));
    parts.emplace_back(folder + "script-lb.xml", BasicXml::library(library));
    for (const BasicModule& module : library.modules)
        parts.emplace_back(folder + module.name + ".xml", BasicXml::module(module));
    return parts;
}

} // namespace varrowmere
