#pragma once
// The arguments of varrowmere-convert and the Access files they name.

#include "convert/run/ConversionHost.h"

#include <optional>
#include <string>
#include <vector>

namespace varrowmere::cli {

// How much the converter says on standard error.
enum class Verbosity {
    Quiet,  // -q: problems only (faults), no notes, no summary
    Normal, // problems, notes and the summary; on a terminal a progress bar
    Verbose // -v: a line for each file, table and outcome too
};

struct CommandLine {
    std::vector<std::string> inputs; // files and folders as given
    std::string outputFolder;        // -o DIR
    bool besideSource = false;       // --beside-source
    bool carryBinary = false;        // --binary
    int jobs = 0;                    // -j N: files converted at once; 0 = one per core
    bool noKeys = false;             // --no-keys: keys, autonumbers, relationships left out
    bool noQueries = false;          // --no-queries: saved queries left out
    bool noForms = false;            // --no-forms: no Base form per table
    bool noModules = false;          // --no-modules: no VBA code in a Basic library
    bool addKeys = false;            // --add-keys: a key column where a table has none
    bool textMapping = false;        // --text-mapping: numbers and dates as text, as earlier versions
    DocumentEngine engine = DocumentEngine::Hsqldb; // --engine hsqldb|firebird
    bool engineGiven = false;                       // --engine was given
    std::string server; // --server URI: the tables go to this PostgreSQL server (engine Postgres)
    std::string reportFile; // --report FILE.json: the run's report as JSON
    Verbosity verbosity = Verbosity::Normal;
    // --password-file FILE: the passwords of protected files, one a line.
    std::string passwordFile;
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
// Entries with an Access file's name that are not files (a folder, a named pipe, a device)
// go to `notFiles`, when given, as "PATH: what it is".
std::vector<std::string> scanFolder(const std::string& folder,
                                    std::vector<std::string>* notFiles = nullptr);

} // namespace varrowmere::cli
