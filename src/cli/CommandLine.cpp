/*
 * Turns the converter's argument vector into a CommandLine, or into the error text that ends the
 * run as bad usage. It also supplies the help text and the folder scan that finds Access files.
 * parseCommandLine reads the arguments once, left to right, and sets one field per flag. A flag's
 * value comes either from the next argument or from after an equals sign, and small helpers check
 * an engine name and a job count. After the loop, checks over the whole line run; help and version
 * skip them, and the rest enforce inputs, --server against --engine, and one output place.
 */
#include "CommandLine.h"

#include "platform/fs/FolderWalk.h"

namespace varrowmere::cli {

namespace {
// Only the two embedded engine names are accepted, compared exactly and case-sensitively; Postgres
// is reached through --server, not here. On an unknown name `engine` is left untouched, and false
// tells the caller to report it.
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

namespace {
// A job count from 1 to 1024, or 0 when the text is not one.
int jobCount(const std::string& text) {
    // At most four characters, all digits, so std::stoi below can neither throw nor overflow; a
    // sign, a space or a fifth digit gives 0. For example "0016" passes and yields 16, while
    // "01024" is too long.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    const int n = std::stoi(text);
    // Four digits reach 9999, so the upper bound is checked here: "1025" gives 0. A text of "0"
    // also gives 0, which the caller reads as no count.
    return n <= 1024 ? n : 0;
}
} // namespace

// Returns at the first bad argument with its message. A later flag of the same kind overrides an
// earlier one, so "-q -v" ends Verbose and a second -o replaces the first folder.
ParseResult parseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty argument, a lone "-", any word not starting with a dash and everything after
        // "--" are kept as inputs, in the order given.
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
        } else if (arg == "--binary") {
            line.carryBinary = true;
        } else if (arg == "--no-keys") {
            line.noKeys = true;
        } else if (arg == "--no-queries") {
            line.noQueries = true;
        } else if (arg == "--no-forms") {
            line.noForms = true;
        } else if (arg == "--no-modules") {
            line.noModules = true;
        } else if (arg == "--add-keys") {
            line.addKeys = true;
        } else if (arg == "--text-mapping") {
            line.textMapping = true;
        } else if (arg == "-o" || arg == "--output") {
            // The separate-value form consumes the next argument whatever it looks like, so "-o
            // --binary" takes "--binary" as the folder.
            if (++i >= argc) return {std::nullopt, "option " + arg + " needs a folder"};
            line.outputFolder = argv[i];
        } else if (arg.rfind("--output=", 0) == 0) {
            // Nine is the length of "--output=". An empty value here leaves no folder, which the
            // check after the loop catches.
            line.outputFolder = arg.substr(9);
        } else if (arg == "--engine" || arg.rfind("--engine=", 0) == 0) {
            std::string name;
            if (arg == "--engine") {
                if (++i >= argc) return {std::nullopt, "option --engine needs hsqldb or firebird"};
                name = argv[i];
            } else {
                // The prefix "--engine=" is nine characters, so "--engine=firebird" gives
                // "firebird".
                name = arg.substr(9);
            }
            if (!parseEngine(name, line.engine))
                return {std::nullopt, "unknown engine " + name + " (hsqldb or firebird)"};
            // Kept apart from `engine` because --server also writes `engine`; only this flag tells
            // the final check that the user named an engine.
            line.engineGiven = true;
        } else if (arg == "--server" || arg.rfind("--server=", 0) == 0) {
            if (arg == "--server") {
                if (++i >= argc)
                    return {std::nullopt, "option --server needs postgresql://[user@]host[:port]/dbname"};
                line.server = argv[i];
            } else {
                line.server = arg.substr(9);
            }
            if (line.server.empty())
                return {std::nullopt, "option --server needs postgresql://[user@]host[:port]/dbname"};
            // Whichever of --server and --engine comes later writes `engine`. When both are given
            // the check after the loop rejects the line, so their order never decides the outcome.
            line.engine = DocumentEngine::Postgres;
        } else if (arg == "-q" || arg == "--quiet") {
            line.verbosity = Verbosity::Quiet;
        } else if (arg == "-v" || arg == "--verbose") {
            line.verbosity = Verbosity::Verbose;
        } else if (arg == "--report" || arg.rfind("--report=", 0) == 0) {
            if (arg == "--report") {
                if (++i >= argc) return {std::nullopt, "option --report needs a file name"};
                line.reportFile = argv[i];
            } else {
                line.reportFile = arg.substr(9);
            }
            if (line.reportFile.empty())
                return {std::nullopt, "option --report needs a file name"};
        } else if (arg == "--password-file" || arg.rfind("--password-file=", 0) == 0) {
            if (arg == "--password-file") {
                if (++i >= argc) return {std::nullopt, "option --password-file needs a file"};
                line.passwordFile = argv[i];
            } else {
                // Sixteen is the length of "--password-file=".
                line.passwordFile = arg.substr(16);
            }
            if (line.passwordFile.empty())
                return {std::nullopt, "option --password-file needs a file"};
        } else if (arg == "-j" || arg == "--jobs" || arg.rfind("--jobs=", 0) == 0 ||
                   (arg.rfind("-j", 0) == 0 && arg.size() > 2)) {
            std::string count;
            if (arg == "-j" || arg == "--jobs") {
                if (++i >= argc) return {std::nullopt, "option " + arg + " needs a number"};
                count = argv[i];
            } else {
                // Which prefix to drop depends on the second character: "-j8" drops two characters
                // to give "8", and "--jobs=8" drops seven.
                count = arg.substr(arg[1] == 'j' ? 2 : 7);
            }
            // Zero is the failed-parse value, so a given jobs flag never leaves the "one per core"
            // default; that default remains only when no jobs flag appears.
            line.jobs = jobCount(count);
            if (line.jobs == 0)
                return {std::nullopt, "the number of jobs must be from 1 to 1024, not " + count};
        } else {
            // Short flags cannot be combined, so "-qv" arrives here as unknown.
            return {std::nullopt, "unknown option " + arg};
        }
    }
    // Help and version return before the checks below, so "--help" alone succeeds without inputs
    // or an output place. Errors met inside the loop still win over them.
    if (line.help || line.version) return {line, {}};
    if (line.inputs.empty()) return {std::nullopt, "no Access file or folder given"};
    if (!line.server.empty() && line.engineGiven)
        return {std::nullopt, "--server and --engine exclude each other: a server's tables are "
                              "in PostgreSQL, an embedded document's in the engine named"};
    // Exactly one output place is required: both are rejected here, and neither is rejected just
    // below.
    if (line.besideSource && !line.outputFolder.empty())
        return {std::nullopt, "-o and --beside-source exclude each other"};
    if (!line.besideSource && line.outputFolder.empty())
        return {std::nullopt, "say where the documents go: -o DIR or --beside-source"};
    return {line, {}};
}

// Written by hand to match the flags parseCommandLine accepts, so a new option needs its line here
// too.
std::string usageText() {
    return "Usage: varrowmere-convert [-o DIR | --beside-source] [--binary] FILE|FOLDER...\n"
           "Copies every user table of Microsoft Access files (.mdb, .accdb) into new\n"
           "LibreOffice Base documents (.odb), one document per Access file, named after it.\n"
           "Folders are searched for Access files, all subfolders included.\n"
           "\n"
           "  -o, --output DIR   write the documents into DIR (made when missing)\n"
           "  --beside-source    write each document into the folder of its Access file\n"
           "  --binary           carry pictures, files and attachments (Binary and OLE\n"
           "                     Object fields become LONGVARBINARY; with Firebird\n"
           "                     BLOB SUB_TYPE BINARY)\n"
           "  -j, --jobs N       convert N files at once (default: one per processor core);\n"
           "                     reports and the summary keep the order of the files\n"
           "  --no-keys          leave out keys, autonumbers, indexes and relationships\n"
           "  --no-queries       leave out saved queries (by default select, union and\n"
           "                     crosstab queries that run become Base queries)\n"
           "  --no-forms         make no Base forms (by default one form per table, bound\n"
           "                     to it, with list boxes for lookups and subforms)\n"
           "  --no-modules       leave out the Visual Basic code (by default the code of the\n"
           "                     modules, forms and reports goes into a Basic library named\n"
           "                     after the file, for porting; it never runs by itself)\n"
           "  --add-keys         add an identity key column ID where a table has no key\n"
           "  --text-mapping     numbers and dates as text, as earlier versions wrote them\n"
           "                     (by default each field keeps a column close to its Access\n"
           "                     type: SMALLINT, INTEGER, DECIMAL(19,4), TIMESTAMP...)\n"
           "  --engine ENGINE    the database inside the documents: hsqldb (the default;\n"
           "                     LibreOffice needs Java for it) or firebird (LibreOffice\n"
           "                     6.1 or later, no Java)\n"
           "  --server URI       put the tables on a PostgreSQL server instead, one schema\n"
           "                     per Access file named after its document, and write a\n"
           "                     Base front-end document (.odb) that opens them; URI is\n"
           "                     postgresql://[user@]host[:port]/dbname (a socket folder as\n"
           "                     host: postgresql://user@%2Fvar%2Frun%2Fpostgresql/db). The\n"
           "                     password comes from PGPASSWORD or ~/.pgpass, never the URI\n"
           "  --report FILE      write the run's report as JSON to FILE: each Access file\n"
           "                     with its outcome, document, tables, notes and faults,\n"
           "                     and the run's totals (also when the run is stopped)\n"
           "  -q, --quiet        print problems only\n"
           "  -v, --verbose      print a line for each file, table and outcome too\n"
           "  --password-file FILE\n"
           "                     passwords of protected files, one a line: each\n"
           "                     protected file is tried with each. Without it, on a\n"
           "                     terminal, the password of each protected file is asked\n"
           "                     for (not shown as it is typed); otherwise protected files\n"
           "                     are refused (\"password needed\") and the others go on\n"
           "  -h, --help         show this text\n"
           "  --version          show the version\n"
           "\n"
           "A document is never written over one of the Access files given, nor over a\n"
           "file that is not a Base document: that file is refused, the others go on.\n"
           "\n"
           "Exit status: 0 when every document was written without a rejected statement,\n"
           "1 when a file or a statement failed, 2 for bad usage, 128 + N when stopped by\n"
           "signal N (130 SIGINT, 143 SIGTERM, 129 SIGHUP): earlier documents then stay.\n";
}

// A FolderWalk is made for each call, so nothing held by one walk reaches the next scanned folder.
std::vector<std::string> scanFolder(const std::string& folder,
                                    std::vector<std::string>* notFiles) {
    // A folder that cannot be listed is passed over: the scan names what it found.
    fs::FolderWalk walk;
    return walk.accessFilesBelow(folder, notFiles);
}

} // namespace varrowmere::cli
