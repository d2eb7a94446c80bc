#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace varrowmere::cli {

namespace {
bool parseEngine(const std::string& name, DocumentEngine& engine) {
    if (name == "hsqldb") {
        engine = DocumentEngine::Hsqldb;
        return true;
    }
    if (name == "firebird") {
        engine = DocumentEngine::Firebird;
        return true;
    }
    return false;
}
} // namespace

ParseResult parseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            line.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--beside-source") {
            line.besideSource = true;
        } else if (arg == "-o" || arg == "--output") {
            if (++i >= argc) return {std::nullopt, "option " + arg + " needs a folder"};
            line.outputFolder = argv[i];
        } else if (arg.rfind("--output=", 0) == 0) {
            line.outputFolder = arg.substr(9);
        } else if (arg == "--engine" || arg.rfind("--engine=", 0) == 0) {
            std::string name;
            if (arg == "--engine") {
                if (++i >= argc) return {std::nullopt, "option --engine needs hsqldb or firebird"};
                name = argv[i];
            } else {
                name = arg.substr(9);
            }
            if (!parseEngine(name, line.engine))
                return {std::nullopt, "unknown engine " + name + " (hsqldb or firebird)"};
        } else {
            return {std::nullopt, "unknown option " + arg};
        }
    }
    if (line.help || line.version) return {line, {}};
    if (line.inputs.empty()) return {std::nullopt, "no Access file or folder given"};
    if (line.besideSource && !line.outputFolder.empty())
        return {std::nullopt, "-o and --beside-source exclude each other"};
    if (!line.besideSource && line.outputFolder.empty())
        return {std::nullopt, "say where the documents go: -o DIR or --beside-source"};
    return {line, {}};
}

std::string usageText() {
    return "Usage: varrowmere-convert [-o DIR | --beside-source] FILE|FOLDER...\n"
           "Copies every user table of Microsoft Access files (.mdb, .accdb) into new\n"
           "LibreOffice Base documents (.odb), one document per Access file, named after it.\n"
           "Folders are searched for Access files, all subfolders included.\n"
           "\n"
           "  -o, --output DIR   write the documents into DIR\n"
           "  --beside-source    write each document into the folder of its Access file\n"
           "  --engine ENGINE    the database inside the documents: hsqldb (the default;\n"
           "                     LibreOffice needs Java for it) or firebird (LibreOffice\n"
           "                     6.1 or later, no Java)\n"
           "  -h, --help         show this text\n"
           "  --version          show the version\n"
           "\n"
           "Exit status: 0 when every document was written without a rejected statement,\n"
           "1 when a file or a statement failed, 2 for bad usage.\n";
}

bool isAccessFileName(const std::string& name) {
    if (name.empty() || name[0] == '~') return false;
    const auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension == "MDB" || extension == "ACCDB";
}

std::vector<std::string> scanFolder(const std::string& folder) {
    std::vector<std::string> files;
    std::set<std::pair<dev_t, ino_t>> entered;
    std::deque<fs::path> pending{fs::path(folder)};
    while (!pending.empty()) {
        const fs::path current = pending.front();
        pending.pop_front();
        struct stat info {};
        if (::stat(current.c_str(), &info) != 0 ||
            !entered.insert({info.st_dev, info.st_ino}).second)
            continue;
        std::vector<fs::path> names, subfolders;
        std::error_code error;
        for (fs::directory_iterator it(current, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code typeError;
            if (it->is_directory(typeError))
                subfolders.push_back(it->path());
            else if (it->is_regular_file(typeError) && isAccessFileName(it->path().filename()))
                names.push_back(it->path());
        }
        std::sort(names.begin(), names.end());
        std::sort(subfolders.begin(), subfolders.end());
        for (const auto& name : names)
            files.push_back(name.string());
        pending.insert(pending.end(), subfolders.begin(), subfolders.end());
    }
    return files;
}

} // namespace varrowmere::cli
