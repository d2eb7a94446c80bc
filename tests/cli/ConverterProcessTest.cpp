// varrowmere-convert run as a user runs it: arguments, exit status, messages, documents.

#include "../driver/Fixtures.h"
#include "support/FirebirdOdb.h"
#include "jetwriter/DatabasePlan.h"
#include "support/OdbDatabase.h"
#include "ConverterRun.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;


// Every case must exit with status 2, name its problem, point to --help, and never show the
// password text; in the first server case the address appears with the password masked as ***.
TEST(ConverterProcess, BadUsageExitsWithTwoAndSaysWhy) {
    ScratchFolder out;
    // Messages are matched as substrings, so a case may give only its distinctive part; with no
    // arguments at all, the missing input is the reason given.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate", "a.mdb"}, "unknown option --frobnicate"},
        {{"-o", out.path().string(), "/no/such/file.mdb"},
         "/no/such/file.mdb: no such file or folder"},
        {{"-o", VARROWMERE_CONVERT, "a.mdb"}, "is a file, not a folder"},
        {{}, "no Access file or folder given"},
        // One destination: an address that cannot be read, or holds a password, is refused
        // before any file, and the password is never shown.
        {{"--server", "postgresql://office:s3cr%et@db/accounts", "-o", out.path().string(),
          "a.mdb"},
         "The server address postgresql://office:***@db/accounts is not a PostgreSQL address"},
        {{"--server", "postgresql://office:s3cr3t@db/accounts?nonsense=1", "-o",
          out.path().string(), "a.mdb"},
         "is not a PostgreSQL address"},
        {{"--server", "postgresql://office:s3cr3t@db/accounts", "-o", out.path().string(),
          "a.mdb"},
         "The server address holds a password"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << message;
        EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("--help"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("s3cr"), std::string::npos) << o.err;
    }
    // Help goes to standard output with status 0, and its first line is the usage line.
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: varrowmere-convert", 0), 0u);
}

TEST(ConverterProcess, UnwritableOutputFolderIsRefused) {
    ScratchFolder out;
    // Read and enter rights for everyone but write rights for no one, so the folder exists yet
    // cannot take a document.
    fs::permissions(out.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // Root may write anywhere; run as an ordinary user then.
    std::string prefix;
    // Root ignores these rights, so the run drops to user and group 65534 through setpriv; without
    // setpriv, the test is skipped.
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        // The build may sit in a folder that only its owner can enter.
        if (run({"--version"}, prefix).status != 0)
            GTEST_SKIP() << "the converter cannot be run by an unprivileged user from here";
    }
    // The input is the converter itself, a file that surely exists, so the only thing wrong is the
    // output folder.
    const Outcome o = run({"-o", out.path().string(), VARROWMERE_CONVERT}, prefix);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find("is not writable"), std::string::npos) << o.err;
}

TEST(ConverterProcess, ConvertsAFolderAndSummarises) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found";
    ScratchFolder in, out;
    // The input folder holds a top-level file, a file with an upper-case extension in a subfolder,
    // and a ~ copy that the scan skips, so two files are expected.
    fs::create_directory(in.path() / "sub");
    fs::copy_file(accessFixture("v2016-currency.accdb"), in.path() / "money.accdb");
    fs::copy_file(accessFixture("v2000-types.mdb"), in.path() / "sub" / "types.MDB");
    fs::copy_file(accessFixture("v2000-types.mdb"), in.path() / "~types.mdb");

    const Outcome o = run({"-o", out.path().string(), in.path().string()});
    EXPECT_EQ(o.status, 0) << o.err;
    // One field of types.MDB is a GUID autonumber: its values arrive, new rows get none.
    EXPECT_EQ(o.out, "2 of 2 files converted, 5 tables, 3 rows written, 0 statements rejected, "
                     "0 errors reported\nDesign not carried:\n  types.MDB: Table4.data: GUID "
                     "autonumber kept as values; new rows get no GUID\n");
    // On a pipe: problems and notes only, no progress (there are none here).
    EXPECT_EQ(o.err, "");
    // Each document takes its source's name with .odb and goes straight into the output folder,
    // even for the file found in sub.
    EXPECT_EQ(OdbDatabase::open((out.path() / "money.odb").string()).tables(),
              std::vector<std::string>{"Table"});
    EXPECT_EQ(OdbDatabase::open((out.path() / "types.odb").string()).tables().size(), 4u);
}

TEST(ConverterProcess, BinaryOptionCarriesPicturesAndUnreadableFieldsAreListed) {
    ScratchFolder in, out;
    // Writes only the plans named pictures and unusable from the field-kind set, each with its
    // format's extension.
    for (const jet::DatabasePlan& plan : jet::fieldKindDatabases())
        if (plan.name == "pictures" || plan.name == "unusable")
            jet::writeDatabase(plan, in.path() / (plan.name + jet::fileExtension(plan.format)),
                               plan.format);
    const Outcome o = run({"--binary", "-o", out.path().string(), in.path().string()});
    EXPECT_EQ(o.status, 0) << o.err;
    // Each field not carried is listed on standard error, and the summary on standard output only
    // counts them.
    EXPECT_EQ(count(o.err, "Field not carried: "), 2u) << o.err;
    EXPECT_NE(o.err.find("unusable.accdb: table \"Odd Fields\", field \"Mystery\": not "
                         "transferred, its kind of field (type code 0x17) is unknown"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.out.find("\n2 fields not carried (listed on standard error)\n"), std::string::npos)
        << o.out;
    auto pictures = OdbDatabase::open((out.path() / "pictures.odb").string());
    // With --binary, all three pictures arrive as values in the document.
    EXPECT_EQ(pictures.query(R"(SELECT COUNT("Picture") FROM "Pictures")")[0][0], "3");
}

TEST(ConverterProcess, FailuresAreReportedAndGiveStatusOne) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found";
    ScratchFolder out;
    // One protected file and one readable file: one converts, and the single failure is enough for
    // status 1.
    const Outcome o = run({"-o", out.path().string(), accessFixture("v2003-password.mdb"),
                           accessFixture("v2016-currency.accdb")});
    EXPECT_EQ(o.status, 1);
    // One line per fault, naming the file; no window wording, no step numbers.
    EXPECT_EQ(count(o.err, "varrowmere-convert: "), 1u) << o.err;
    // The first fault line names a path right after the program name.
    EXPECT_EQ(o.err.find("varrowmere-convert: /"), o.err.find("varrowmere-convert: ")) << o.err;
    EXPECT_NE(o.err.find("/v2003-password.mdb' is protected by a database password: password needed"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.err.find("at line"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("screenshot"), std::string::npos) << o.err;
    EXPECT_EQ(o.out.rfind("1 of 2 files converted", 0), 0u) << o.out;
}

TEST(ConverterProcess, EngineThatCannotStartIsReportedOnce) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found";
    ScratchFolder out;
    // With the HSQLDB jar set to a missing path, neither file converts, yet the engine fault is
    // printed once, not once per file.
    const Outcome o = run({"-o", out.path().string(), accessFixture("v2016-currency.accdb"),
                           accessFixture("v2000-types.mdb")},
                          "VARROWMERE_HSQLDB_JAR=/nonexistent/hsqldb.jar");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(count(o.err, "varrowmere-convert: "), 1u) << o.err;
    EXPECT_EQ(o.out.rfind("0 of 2 files converted", 0), 0u) << o.out;
}

TEST(ConverterProcess, FirebirdDocumentsAreWrittenWithoutJava) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found";
    ScratchFolder out;
    // The HSQLDB jar is out of reach: only the Firebird engine can write these documents, two
    // at once.
    const Outcome o = run({"--engine", "firebird", "-j", "2", "-o", out.path().string(),
                           accessFixture("v2016-currency.accdb"), accessFixture("v2000-types.mdb")},
                          "VARROWMERE_HSQLDB_JAR=/nonexistent/hsqldb.jar");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("2 of 2 files converted", 0), 0u) << o.out;
    const std::string money = (out.path() / "v2016-currency.odb").string();
    // The document must name Firebird as its engine and open through the Firebird reader.
    EXPECT_TRUE(FirebirdOdb::namesFirebird(money));
    EXPECT_EQ(FirebirdOdb::open(money).tables(), std::vector<std::string>{"Table"});
    EXPECT_EQ(FirebirdOdb::open((out.path() / "v2000-types.odb").string()).tables().size(), 4u);
}

TEST(ConverterProcess, JobsAtOnceReportInTheOrderOfTheFiles) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found";
    // Six files, two of them password-protected, so both runs fail on the same two and convert the
    // other four.
    std::vector<std::string> files;
    for (const char* name : {"v2000-types.mdb", "v2003-password.mdb", "v2016-currency.accdb",
                             "v2010-password.accdb", "v2007-types.accdb", "v2016-bigint.accdb"})
        files.push_back(accessFixture(name));
    ScratchFolder one, three;
    auto arguments = [&files](const char* jobs, const ScratchFolder& out) {
        std::vector<std::string> args = {"-j", jobs, "-o", out.path().string()};
        args.insert(args.end(), files.begin(), files.end());
        return args;
    };
    // The same files are run with one job and with three, each into its own folder.
    const Outcome inTurn = run(arguments("1", one));
    const Outcome atOnce = run(arguments("3", three));
    EXPECT_EQ(inTurn.status, 1);
    EXPECT_EQ(count(inTurn.err, "password needed"), 2u) << inTurn.err;
    EXPECT_EQ(atOnce.status, inTurn.status);
    // Standard error and output must match byte for byte, so reports from three jobs come in file
    // order, whatever order the jobs finish in.
    EXPECT_EQ(atOnce.err, inTurn.err);
    EXPECT_EQ(atOnce.out, inTurn.out);
    EXPECT_EQ(atOnce.out.rfind("4 of 6 files converted", 0), 0u) << atOnce.out;
    // The documents from both runs are compared by their table names and by the row count of each
    // table.
    for (const char* document : {"v2000-types.odb", "v2007-types.odb", "v2016-bigint.odb"}) {
        const auto path = [&](const ScratchFolder& folder) {
            return (folder.path() / document).string();
        };
        auto a = OdbDatabase::open(path(one));
        auto b = OdbDatabase::open(path(three));
        EXPECT_EQ(b.tables(), a.tables()) << document;
        for (const auto& table : a.tables())
            EXPECT_EQ(b.query("SELECT COUNT(*) FROM \"" + table + "\""),
                      a.query("SELECT COUNT(*) FROM \"" + table + "\""))
                << document << " " << table;
    }
}

TEST(ConverterProcess, SummaryNamesTablesLeftWithoutAKey) {
    if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found";
    ScratchFolder out;
    // The file's one table has a primary key; without its design it has none in the document.
    const Outcome kept = run({"-o", out.path().string(), accessFixture("v2016-currency.accdb")});
    // With the design carried, no table is listed as lacking a key.
    EXPECT_EQ(kept.out.find("without a primary key"), std::string::npos) << kept.out;
    const Outcome dropped =
        run({"--no-keys", "-o", out.path().string(), accessFixture("v2016-currency.accdb")});
    EXPECT_EQ(dropped.status, 0) << dropped.err;
    // With --no-keys, the summary lists the table by file name and points to --add-keys.
    EXPECT_NE(dropped.out.find("Tables without a primary key (read-only in Base; --add-keys adds "
                               "one):\n  v2016-currency.accdb: Table\n"),
              std::string::npos)
        << dropped.out;
    // The document's schema holds no primary key among the PUBLIC tables.
    EXPECT_TRUE(OdbDatabase::open((out.path() / "v2016-currency.odb").string())
                    .query("SELECT * FROM INFORMATION_SCHEMA.SYSTEM_PRIMARYKEYS WHERE "
                           "TABLE_SCHEM = 'PUBLIC'")
                    .empty());
}
