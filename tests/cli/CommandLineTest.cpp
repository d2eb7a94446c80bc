#include "cli/CommandLine.h"

#include "cli/TerminalHost.h"
#include "platform/fs/FolderWalk.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace varrowmere::cli;
namespace fs = std::filesystem;

namespace {
ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "varrowmere-convert");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}
} // namespace

TEST(CommandLine, Parsing) {
    const auto ok = parse({"-o", "/out", "a.mdb", "folder"});
    ASSERT_TRUE(ok.commandLine);
    EXPECT_EQ(ok.commandLine->outputFolder, "/out");
    EXPECT_EQ(ok.commandLine->inputs, (std::vector<std::string>{"a.mdb", "folder"}));

    EXPECT_TRUE(parse({"--beside-source", "--", "-odd.mdb"}).commandLine->besideSource);
    EXPECT_EQ(parse({"--beside-source", "--", "-odd.mdb"}).commandLine->inputs[0], "-odd.mdb");
    EXPECT_TRUE(parse({"--help"}).commandLine->help);
    EXPECT_EQ(ok.commandLine->engine, varrowmere::DocumentEngine::Hsqldb);
    EXPECT_EQ(parse({"--engine", "firebird", "-o", "/out", "a.mdb"}).commandLine->engine,
              varrowmere::DocumentEngine::Firebird);
    EXPECT_EQ(parse({"--engine=hsqldb", "-o", "/out", "a.mdb"}).commandLine->engine,
              varrowmere::DocumentEngine::Hsqldb);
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
    for (const auto& args : std::vector<std::vector<const char*>>{{"-j", "3", "-o", "/out", "a"},
                                                                   {"-j3", "-o", "/out", "a"},
                                                                   {"--jobs", "3", "-o", "/o", "a"},
                                                                   {"--jobs=3", "-o", "/o", "a"}})
        EXPECT_EQ(parse(args).commandLine->jobs, 3) << args[0];

    // The design options: off unless given.
    const auto plain = parse({"-o", "/out", "a.mdb"});
    EXPECT_FALSE(plain.commandLine->noKeys || plain.commandLine->addKeys ||
                 plain.commandLine->accessTypes || plain.commandLine->noQueries);
    const auto design = parse({"--no-keys", "--add-keys", "--access-types", "--no-queries", "-o",
                               "/out", "a.mdb"});
    ASSERT_TRUE(design.commandLine);
    EXPECT_TRUE(design.commandLine->noKeys && design.commandLine->addKeys &&
                design.commandLine->accessTypes && design.commandLine->noQueries);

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
    };
    for (const auto& [args, error] : bad) {
        const auto result = parse(args);
        EXPECT_FALSE(result.commandLine) << error;
        EXPECT_EQ(result.error, error);
    }
}

TEST(CommandLine, AccessFileNames) {
    using varrowmere::fs::FolderWalk;
    for (const char* name : {"a.mdb", "data.Accdb", "MDB", "x.y.MDB"})
        EXPECT_TRUE(FolderWalk::isAccessFileName(name)) << name;
    for (const char* name : {"~$data.accdb", "a.mdb.txt", "notes", "a.odb", ""})
        EXPECT_FALSE(FolderWalk::isAccessFileName(name)) << name;
}

TEST(CommandLine, FolderScanFindsAccessFilesInEverySubfolderOnce) {
    const fs::path root = fs::temp_directory_path() / "varrowmere-scan-test";
    fs::remove_all(root);
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / "Backup.MDB"); // a folder, never offered as a file
    for (const auto& file :
         {root / "b.mdb", root / "a.ACCDB", root / "~lock.mdb", root / "notes.txt",
          root / "sub" / "c.mdb", root / "sub" / "deeper" / "d.accdb"})
        std::ofstream(file) << "x";
    fs::create_directory_symlink(root, root / "sub" / "loop"); // leads back to the top

    const auto files = scanFolder(root.string());
    const std::vector<std::string> expected = {
        (root / "a.ACCDB").string(), (root / "b.mdb").string(), (root / "sub" / "c.mdb").string(),
        (root / "sub" / "deeper" / "d.accdb").string()};
    EXPECT_EQ(files, expected);
    fs::remove_all(root);
}

TEST(FaultLine, NamesWhatTheFaultConcernsOnOneLine) {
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
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    {
        varrowmere::cli::TerminalHost host({}, {}, err, false);
        host.note({varrowmere::NoteKind::FieldNotCarried, "/in/a.mdb",
                   "table \"T\", field \"F\x1b]0;x\x07\nDone.\": not transferred, unknown kind"});
    }
    std::rewind(err);
    std::string printed(4096, '\0');
    printed.resize(std::fread(printed.data(), 1, printed.size(), err));
    std::fclose(err);
    EXPECT_EQ(printed, "Field not carried: /in/a.mdb: table \"T\", field "
                       "\"F\\x1b]0;x\\x07\\nDone.\": not transferred, unknown kind\n");
}

// The terminal's own words for progress, and the notes it prints and those only its summary
// lists.
TEST(TerminalHost, ProgressTextsAndNoteLines) {
    using namespace varrowmere;
    EXPECT_EQ(cli::fileProgressText("/in/a.mdb"), "Please wait.. Processing file /in/a.mdb");
    EXPECT_EQ(cli::tableProgressText("Order \"Details\"", "/in/a.mdb"),
              "Please wait.. Processing table Order \"Details\" in file /in/a.mdb");
    EXPECT_EQ(cli::rowProgressText(3, 10, "T", "/in/a.mdb"),
              "Please wait.. Processing row: 3 of 10 in table T in file /in/a.mdb");
    EXPECT_EQ(cli::noteLine({NoteKind::DocumentRenamed, "/in/a.mdb", "x.odb was already written"}),
              "varrowmere-convert: note: /in/a.mdb: x.odb was already written");
    EXPECT_EQ(cli::noteLine({NoteKind::ReadOnlyTable, "/in/a.mdb", "a.mdb: T"}), "");
    EXPECT_EQ(cli::noteLine({NoteKind::DesignNotCarried, "/in/a.mdb", "a.mdb: T.F: why"}), "");
}
