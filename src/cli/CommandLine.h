#pragma once
// The arguments of varrowmere-convert and the Access files they name.

#include "convert/ConversionHost.h"

#include <optional>
#include <string>
#include <vector>

namespace varrowmere::cli {

struct CommandLine {
    std::vector<std::string> inputs; // files and folders as given
    std::string outputFolder;        // -o DIR
    bool besideSource = false;       // --beside-source
    bool carryBinary = false;        // --binary
    int jobs = 0;                    // -j N: files converted at once; 0 = one per core
    bool noKeys = false;             // --no-keys: keys, autonumbers, relationships left out
    bool noQueries = false;          // --no-queries: saved queries left out
    bool noForms = false;            // --no-forms: no Base form per table
    bool addKeys = false;            // --add-keys: a key column where a table has none
    bool accessTypes = false;        // --access-types: columns close to the Access types (the default)
    bool textMapping = false;        // --text-mapping: numbers and dates as text, as earlier versions
    DocumentEngine engine = DocumentEngine::Hsqldb; // --engine hsqldb|firebird
    std::string server; // --server URI: the tables go to this PostgreSQL server (engine Postgres)
    bool help = false;
    bool version = false;
};

// Parses argv. Returns the error text for bad usage instead of a CommandLine.
struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error;
};
ParseResult parseCommandLine(int argc, const char* const argv[]);

std::string usageText();

// The Access files below `folder` by the folder scan's one rule (fs::FolderWalk), all
// subfolders included, folder by folder level by level, names sorted within a folder. A folder
// is entered once even when links lead to it again.
std::vector<std::string> scanFolder(const std::string& folder);

} // namespace varrowmere::cli
