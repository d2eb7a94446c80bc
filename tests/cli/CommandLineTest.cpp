/*
 * Checks the command-line side of varrowmere-convert without starting a process. It covers how
 * arguments become a CommandLine or the one error line the tool prints, which names count as
 * Access files and what a folder scan returns, and how faults, notes, progress and summary lines
 * are built with control characters escaped. It also covers how the run report's JSON is quoted
 * and laid out. Each test calls the library functions directly and compares the results with
 * literal strings, so a change to the tool's wording must be made here too.
 */
#include "cli/CommandLine.h"

#include "cli/TerminalHost.h"
#include "convert/run/JsonWriter.h"
#include "platform/fs/FolderWalk.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace varrowmere::cli;
namespace fs = std::filesystem;

namespace {
// Puts the program name first, where argv[0] would hold it, so the parser sees the same array
// shape that main receives; args lives until parseCommandLine returns, so its data pointer stays
// valid for the call.
ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "varrowmere-convert");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}
} // namespace

TEST(CommandLine, Parsing) {
    // Inputs keep their order and are taken as given: a file name and a folder name sit side by
    // side without being checked.
    const auto ok = parse({"-o", "/out", "a.mdb", "folder"});
    ASSERT_TRUE(ok.commandLine);
    EXPECT_EQ(ok.commandLine->outputFolder, "/out");
    EXPECT_EQ(ok.commandLine->inputs, (std::vector<std::string>{"a.mdb", "folder"}));

    // After "--", a word that starts with a dash is an input, not an option, so "-odd.mdb" lands
    // in inputs.
    EXPECT_TRUE(parse({"--beside-source", "--", "-odd.mdb"}).commandLine->besideSource);
    EXPECT_EQ(parse({"--beside-source", "--", "-odd.mdb"}).commandLine->inputs[0], "-odd.mdb");
    EXPECT_TRUE(parse({"--help"}).commandLine->help);
    // Without --engine, the document engine is HSQLDB.
    EXPECT_EQ(ok.commandLine->engine, varrowmere::DocumentEngine::Hsqldb);
    EXPECT_EQ(parse({"--engine", "firebird", "-o", "/out", "a.mdb"}).commandLine->engine,
              varrowmere::DocumentEngine::Firebird);
    EXPECT_EQ(parse({"--engine=hsqldb", "-o", "/out", "a.mdb"}).commandLine->engine,
              varrowmere::DocumentEngine::Hsqldb);
    // Both the separate form and the '=' form of --server set the engine to PostgreSQL and keep
    // the address exactly as typed.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--server", "postgresql://office@db/accounts", "-o", "/out", "a.mdb"},
             {"--server=postgresql://office@db/accounts", "-o", "/out", "a.mdb"}}) {
        const auto server = parse(args);
        ASSERT_TRUE(server.commandLine) << args[0];
        EXPECT_EQ(server.commandLine->engine, varrowmere::DocumentEngine::Postgres);
        EXPECT_EQ(server.commandLine->server, "postgresql://office@db/accounts");
    }
    EXPECT_FALSE(ok.commandLine->carryBinary);
    EXPECT_TRUE(parse({"--binary", "-o", "/out", "a.mdb"}).commandLine->carryBinary);
    EXPECT_EQ(parse({"-o", "/out", "a.mdb"}).commandLine->jobs, 0); // one per core
    // The job count may follow -j as its own word, be glued to -j, or follow --jobs with a space
    // or '='; each of the four forms gives 3.
    for (const auto& args : std::vector<std::vector<const char*>>{{"-j", "3", "-o", "/out", "a"},
                                                                   {"-j3", "-o", "/out", "a"},
                                                                   {"--jobs", "3", "-o", "/o", "a"},
                                                                   {"--jobs=3", "-o", "/o", "a"}})
        EXPECT_EQ(parse(args).commandLine->jobs, 3) << args[0];

    // The design options: off unless given.
    const auto plain = parse({"-o", "/out", "a.mdb"});
    // The four design flags are combined with OR, so any one that defaults to true fails the
    // check.
    EXPECT_FALSE(plain.commandLine->noKeys || plain.commandLine->addKeys ||
                 plain.commandLine->noQueries || plain.commandLine->noModules);
    EXPECT_TRUE(parse({"--no-modules", "-o", "/out", "a.mdb"}).commandLine->noModules);
    EXPECT_EQ(plain.commandLine->verbosity, varrowmere::cli::Verbosity::Normal);
    // --no-keys and --add-keys are accepted together; the parser does not reject the pair.
    const auto design =
        parse({"--no-keys", "--add-keys", "--no-queries", "-o", "/out", "a.mdb"});
    ASSERT_TRUE(design.commandLine);
    EXPECT_TRUE(design.commandLine->noKeys && design.commandLine->addKeys &&
                design.commandLine->noQueries);
    EXPECT_EQ(parse({"-q", "-o", "/out", "a.mdb"}).commandLine->verbosity,
              varrowmere::cli::Verbosity::Quiet);
    EXPECT_EQ(parse({"--verbose", "-o", "/out", "a.mdb"}).commandLine->verbosity,
              varrowmere::cli::Verbosity::Verbose);
    EXPECT_EQ(parse({"--report", "r.json", "-o", "/out", "a.mdb"}).commandLine->reportFile,
              "r.json");
    EXPECT_EQ(parse({"--report=r.json", "-o", "/out", "a.mdb"}).commandLine->reportFile,
              "r.json");

    // Each case pairs arguments with the exact error text, which also shows the order of the
    // checks. {"-o"} alone reports the missing folder before the missing input, and {"a.mdb"}
    // alone reports the missing destination. A job count outside 1 to 1024 is echoed as typed, and
    // "-j-1" reads -1 as the value rather than as an option.
    const std::vector<std::pair<std::vector<const char*>, std::string>> bad = {
        {{"--frobnicate", "a.mdb"}, "unknown option --frobnicate"},
        {{"-o"}, "option -o needs a folder"},
        {{"-o", "/out"}, "no Access file or folder given"},
        {{"a.mdb"}, "say where the documents go: -o DIR or --beside-source"},
        {{"--engine", "access", "-o", "/out", "a.mdb"},
         "unknown engine access (hsqldb or firebird)"},
        {{"-o", "/out", "a.mdb", "--engine"}, "option --engine needs hsqldb or firebird"},
        {{"-o", "/out", "--beside-source", "a.mdb"}, "-o and --beside-source exclude each other"},
        {{"-o", "/out", "a.mdb", "--server"},
         "option --server needs postgresql://[user@]host[:port]/dbname"},
        {{"-j"}, "option -j needs a number"},
        {{"-j", "0", "-o", "/out", "a.mdb"}, "the number of jobs must be from 1 to 1024, not 0"},
        {{"--jobs=two", "-o", "/out", "a.mdb"},
         "the number of jobs must be from 1 to 1024, not two"},
        {{"-j-1", "-o", "/out", "a.mdb"}, "the number of jobs must be from 1 to 1024, not -1"},
        // One destination: a server, or a document's engine.
        {{"--server", "postgresql://office@db/accounts", "--engine", "firebird", "-o", "/out",
          "a.mdb"},
         "--server and --engine exclude each other: a server's tables are in PostgreSQL, an "
         "embedded document's in the engine named"},
        {{"--access-types", "-o", "/out", "a.mdb"}, "unknown option --access-types"},
        {{"-o", "/out", "a.mdb", "--report"}, "option --report needs a file name"},
    };
    // A failed parse gives no CommandLine, and its whole error text is compared.
    for (const auto& [args, error] : bad) {
        const auto result = parse(args);
        EXPECT_FALSE(result.commandLine) << error;
        EXPECT_EQ(result.error, error);
    }
}

TEST(CommandLine, AccessFileNames) {
    using varrowmere::fs::FolderWalk;
    // Case is ignored, and a bare name equal to the extension counts, as "MDB" shows; only the
    // last extension decides, as in x.y.MDB.
    for (const char* name : {"a.mdb", "data.Accdb", "MDB", "x.y.MDB"})
        EXPECT_TRUE(FolderWalk::isAccessFileName(name)) << name;
    // A name starting with ~$ is left out, as is a name whose last extension is not mdb or accdb,
    // and the empty name.
    for (const char* name : {"~$data.accdb", "a.mdb.txt", "notes", "a.odb", ""})
        EXPECT_FALSE(FolderWalk::isAccessFileName(name)) << name;
}

TEST(CommandLine, FolderScanFindsAccessFilesInEverySubfolderOnce) {
    // Uses a fixed folder under the system temporary folder and clears it first, so files left by
    // an earlier run that stopped before its cleanup cannot change the result.
    const fs::path root = fs::temp_directory_path() / "varrowmere-scan-test";
    fs::remove_all(root);
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / "Backup.MDB"); // a folder, never offered as a file
    for (const auto& file :
         {root / "b.mdb", root / "a.ACCDB", root / "~lock.mdb", root / "notes.txt",
          root / "sub" / "c.mdb", root / "sub" / "deeper" / "d.accdb"})
        std::ofstream(file) << "x";
    fs::create_directory_symlink(root, root / "sub" / "loop"); // leads back to the top

    // The scan must end despite the loop link and give each file once: the four Access files in
    // path order, without ~lock.mdb, notes.txt or the Backup.MDB folder.
    const auto files = scanFolder(root.string());
    const std::vector<std::string> expected = {
        (root / "a.ACCDB").string(), (root / "b.mdb").string(), (root / "sub" / "c.mdb").string(),
        (root / "sub" / "deeper" / "d.accdb").string()};
    EXPECT_EQ(files, expected);
    fs::remove_all(root);
}

TEST(FaultLine, NamesWhatTheFaultConcernsOnOneLine) {
    // An empty file or table and row 0 stand for parts the line leaves out.
    auto fault = [](std::string cause, std::string file = {}, std::string table = {},
                    long long row = 0) {
        varrowmere::Fault f;
        f.cause = std::move(cause), f.file = std::move(file), f.table = std::move(table);
        f.row = row;
        return f;
    };
    const std::pair<varrowmere::Fault, std::string> cases[] = {
        {fault("The database engine is not available."),
         "varrowmere-convert: The database engine is not available."},
        {fault("Not a valid password.", "/in/a.mdb"),
         "varrowmere-convert: /in/a.mdb: Not a valid password."},
        {fault("Unreadable row", "/in/a.mdb", "Orders"),
         "varrowmere-convert: /in/a.mdb: table Orders: Unreadable row"},
        {fault("java.sql.SQLException: Value too long\r\nin statement [INSERT]", "/in/a.mdb",
               "Orders", 7),
         "varrowmere-convert: /in/a.mdb: table Orders: row 7: java.sql.SQLException: Value too "
         "long  in statement [INSERT]"},
        // Names from the file cannot drive the terminal or start a line of their own.
        {fault("Cannot read table 'T\x1b[31m'.", "/in/\x1b]0;x\x07.mdb",
               "T\x1b[31m\nDone.\t\x7f\xc2\x9b" "2J\xc3\xa9"),
         "varrowmere-convert: /in/\\x1b]0;x\\x07.mdb: table T\\x1b[31m\\nDone.\\t\\x7f\\u009b2J\xc3\xa9: "
         "Cannot read table 'T\\x1b[31m'."},
        // The file's name quoted in the cause reads as it does at the start of the line.
        {fault("Unrecognized database format '/in/a\nb\r.mdb'.\nSee the manual.",
               "/in/a\nb\r.mdb"),
         "varrowmere-convert: /in/a\\nb\\r.mdb: Unrecognized database format "
         "'/in/a\\nb\\r.mdb'. See the manual."},
    };
    for (const auto& [f, line] : cases)
        EXPECT_EQ(varrowmere::cli::faultLine(f), line);
}

TEST(TerminalHost, AFieldNotCarriedIsPrintedWithControlCharactersEscaped) {
    // A temporary FILE stands in for standard error, so the printed text can be read back.
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    {
        // The inner block ends the host before the file is rewound and read.
        varrowmere::cli::TerminalHost host({}, {}, err, false);
        host.note({varrowmere::NoteKind::FieldNotCarried, "/in/a.mdb",
                   "table \"T\", field \"F\x1b]0;x\x07\nDone.\": not transferred, unknown kind"});
    }
    std::rewind(err);
    // Reads at most 4096 bytes and cuts the string to the count fread returned, which is ample for
    // the one line expected.
    std::string printed(4096, '\0');
    printed.resize(std::fread(printed.data(), 1, printed.size(), err));
    std::fclose(err);
    // The field text is escaped inside its quotes, and the line ends with one newline.
    EXPECT_EQ(printed, "Field not carried: /in/a.mdb: table \"T\", field "
                       "\"F\\x1b]0;x\\x07\\nDone.\": not transferred, unknown kind\n");
}

// The terminal's own words for -v and its progress bar, and the notes it prints and those only
// its summary lists.
TEST(TerminalHost, VerboseLinesProgressTextAndNoteLines) {
    using namespace varrowmere;
    // Verbose lines escape the file name the same way fault lines do.
    EXPECT_EQ(cli::fileStartedLine("/in/a\x1b.mdb"), "/in/a\\x1b.mdb: converting");
    // A count of 1 takes the singular "row".
    EXPECT_EQ(cli::tableStartedLine("/in/a.mdb", "Order \"Details\"", 1),
              "/in/a.mdb: table Order \"Details\" (1 row)");
    EXPECT_EQ(cli::fileEndedLine("/in/a.mdb", FileOutcome::ConvertedWithNotes, "/out/a.odb"),
              "/in/a.mdb: converted with notes, document /out/a.odb");
    // An empty document path leaves the document part out.
    EXPECT_EQ(cli::fileEndedLine("/in/a.mdb", FileOutcome::Refused, ""), "/in/a.mdb: refused");
    // Rows done of the table, the rate once known, and the time left at that rate.
    EXPECT_EQ(cli::progressText("/in/a.mdb", "T", 3, 10, 0), "a.mdb: T 3/10");
    // At 500 rows/s, the 60000 rows left take 120 s, shown as 2:00; with a rate of 0, as above,
    // only "3/10" appears, with no rate and no time.
    EXPECT_EQ(cli::progressText("/in/a.mdb", "T", 1000, 61000, 500),
              "a.mdb: T 1000/61000 rows, 500 rows/s, 2:00 left");
    // With no table and no counts, only the file name without its folder remains.
    EXPECT_EQ(cli::progressText("/in/a.mdb", "", 0, 0, 0), "a.mdb");
    EXPECT_EQ(cli::noteLine({NoteKind::DocumentRenamed, "/in/a.mdb", "x.odb was already written"}),
              "varrowmere-convert: note: /in/a.mdb: x.odb was already written");
    // An empty line means the note is not printed as it happens; read-only tables and design not
    // carried appear only in the summary.
    EXPECT_EQ(cli::noteLine({NoteKind::ReadOnlyTable, "/in/a.mdb", "T", "T"}), "");
    EXPECT_EQ(cli::noteLine({NoteKind::DesignNotCarried, "/in/a.mdb", "T.F: why", "T"}), "");
    // The summary's lines name the file without its folder.
    EXPECT_EQ(summaryLine({NoteKind::DesignNotCarried, "/in/a.mdb", "T.F: why", "T"}),
              "a.mdb: T.F: why");
}

// The report's JSON text: valid UTF-8 whatever a name holds, control characters escaped.
TEST(RunReport, JsonTextIsValidWhateverTheNamesHold) {
    using varrowmere::JsonWriter;
    EXPECT_EQ(JsonWriter::quoted("a\"b\\c\n\x01\x7f"), "\"a\\\"b\\\\c\\n\\u0001\\u007f\"");
    // Valid multibyte UTF-8 passes through unchanged.
    EXPECT_EQ(JsonWriter::quoted("caf\xc3\xa9 \xf0\x9f\x98\x80"), "\"caf\xc3\xa9 \xf0\x9f\x98\x80\"");
    // Bytes that are not UTF-8 (a lone continuation, an overlong form, a cut character).
    const std::string bad = std::string("a\x80") + "b\xc0\xaf" + "c\xe2\x82";
    const std::string replacement = "\xef\xbf\xbd";
    // Each invalid byte becomes U+FFFD: one for the lone 0x80, two for the overlong pair, and two
    // for the cut three-byte character.
    EXPECT_EQ(JsonWriter::quoted(bad), "\"a" + replacement + "b" + replacement + replacement +
                                           "c" + replacement + replacement + "\"");
    // Members of an object are named, values inside an array use an empty name, an empty array
    // closes on one line as [], each level indents two spaces, and the text ends with a newline.
    JsonWriter json;
    json.beginObject();
    json.value("n", 3);
    json.beginArray("list");
    json.endArray();
    json.beginArray("names");
    json.value("", "x");
    json.null("");
    json.endArray();
    json.endObject();
    EXPECT_EQ(json.text(), "{\n  \"n\": 3,\n  \"list\": [],\n  \"names\": [\n    \"x\",\n    null\n  ]\n}\n");
}
