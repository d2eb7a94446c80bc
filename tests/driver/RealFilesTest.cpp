// Every real Access file the tests can reach, converted as a user converts it: the shared
// fixtures, and the folder of further real files (VARROWMERE_ACCESS_CORPUS, else the configured
// corpus folder) when it exists. An intact file converts without a fault, and every table
// arrives with as many rows as libmdb's mdb-export finds, or, where libmdb and the table's
// definition disagree, as many as mdb-reader (a third, independent reader) finds. Files protected by a password are
// refused, never read.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/engine/EngineFactory.h"
#include "support/OdbDatabase.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

fs::path corpusDir() {
    const char* chosen = std::getenv("VARROWMERE_ACCESS_CORPUS");
    return chosen && *chosen ? fs::path(chosen) : fs::path(VARROWMERE_CORPUS_DIR);
}

bool isAccessFile(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".mdb" || ext == ".accdb";
}

std::vector<std::string> realFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const fs::path& folder : {fixturesDir() / "access", corpusDir()}) {
        if (!fs::is_directory(folder, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && isAccessFile(it->path()))
                files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) files.push_back("(no real Access files)");
    return files;
}

// The files the fixtures' readme lists as protected by a password or encrypted.
bool protectedByPassword(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return name.find("password") != std::string::npos || name.find("encrypted") != std::string::npos;
}

// Intact files holding values the document's engine cannot hold (dates in the days the
// Gregorian calendar skipped): their rows are reported, not lost without a word.
bool holdsValuesBeyondTheEngine(const std::string& path) {
    return fs::path(path).filename() == "oldDatesV2007.accdb";
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

// The user tables as libmdb lists them, with the rows mdb-export gives of each (mdb-count only
// repeats the count the table's definition records, which real files do not keep exact: the
// calculated-fields fixture records 3 of its 4 rows). Access's temporary objects ("~TMP...")
// and its tables named "MSys..." are not user tables.
std::map<std::string, long long> rowCountsByLibmdb(const std::string& path) {
    std::map<std::string, long long> counts;
    const std::string tables = commandOutput("mdb-tables -1 " + shellQuoted(path) + " 2>/dev/null");
    size_t start = 0;
    for (size_t end; (end = tables.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string name = tables.substr(start, end - start);
        if (name.empty() || name[0] == '~' || name.rfind("MSys", 0) == 0) continue;
        // One record separator after each row; binary values left out, so none holds one.
        const std::string rows =
            commandOutput("mdb-export -H -b strip -R '\x1e' " + shellQuoted(path) + " " +
                          shellQuoted(name) + " 2>/dev/null");
        counts[name] = std::count(rows.begin(), rows.end(), '\x1e');
    }
    return counts;
}

// The rows the definition of each table records (mdb-count repeats it).
long long recordedRows(const std::string& path, const std::string& table) {
    const std::string count = commandOutput("mdb-count " + shellQuoted(path) + " " +
                                            shellQuoted(table) + " 2>/dev/null");
    return count.empty() ? -1 : std::atoll(count.c_str());
}

// The rows mdb-reader reads of each table; empty when node or the dump script is missing.
std::map<std::string, long long> rowCountsByMdbReader(const std::string& path) {
    std::map<std::string, long long> counts;
    const std::string json = commandOutput("node " + shellQuoted(VARROWMERE_MDB_READER_DUMP) +
                                           " " + shellQuoted(path) + " 2>/dev/null");
    const QJsonObject dump =
        QJsonDocument::fromJson(QByteArray(json.data(), qsizetype(json.size()))).object();
    for (const QJsonValue& table : dump["tables"].toArray())
        counts[table.toObject()["name"].toString().toStdString()] =
            table.toObject()["rows"].toArray().size();
    return counts;
}

// How many rows each user table holds: mdb-export's rows, unless they differ from what the
// definition records; libmdb reads as live some rows that Access marks deleted, and some
// definitions record fewer rows than the table holds, so then mdb-reader's reading decides.
std::map<std::string, long long> expectedRowCounts(const std::string& path) {
    std::map<std::string, long long> counts = rowCountsByLibmdb(path);
    std::map<std::string, long long> independent;
    for (auto& [table, count] : counts) {
        if (count == recordedRows(path, table)) continue;
        if (independent.empty()) independent = rowCountsByMdbReader(path);
        if (independent.count(table)) count = independent[table];
    }
    return counts;
}

class RealFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(RealFiles, ConvertWholeWithEveryRow) {
    const std::string path = GetParam();
    if (!fs::exists(path))
        GTEST_SKIP() << "no real Access files: neither " << fixturesDir() / "access" << " nor "
                     << corpusDir() << " exists";
    ScratchFolder out;
    PreviewSession state;
    ScriptedHost host;
    host.files = {path};
    host.opts.outputFolder = out.asFolderText();
    ConversionDriver driver(state, makeConversionEngine());
    driver.run(host);
    const ConversionSummary& summary = driver.lastSummary();
    const bool exitZero = summary.errorsReported == 0 && summary.filesWritten == 1;

    if (protectedByPassword(path)) {
        EXPECT_FALSE(exitZero);
        EXPECT_EQ(summary.filesFailed, 1);
        EXPECT_EQ(summary.filesDamaged, 0);
        EXPECT_FALSE(fs::exists(out.path() / (fs::path(path).stem().string() + ".odb")));
        return;
    }
    // Rows the document refused, by table; anything the reader could not read or any other
    // fault is a failure.
    std::map<std::string, long long> rejected;
    for (const Fault& fault : host.faults) {
        if (fault.row > 0 &&
            (fault.kind == FaultKind::StatementRejected || fault.kind == FaultKind::ValueLost)) {
            ++rejected[fault.table];
            continue;
        }
        ADD_FAILURE() << "table " << fault.table << " row " << fault.row << " field '"
                      << fault.field << "': " << fault.cause;
    }
    EXPECT_EQ(summary.filesDamaged, 0);
    if (!holdsValuesBeyondTheEngine(path)) {
        EXPECT_TRUE(exitZero) << summary.errorsReported << " errors reported";
    }

    OdbDatabase document = OdbDatabase::open((out.path() / (fs::path(path).stem().string() + ".odb")).string());
    const std::vector<std::string> written = document.tables();
    for (const auto& [table, count] : expectedRowCounts(path)) {
        SCOPED_TRACE("table " + table);
        ASSERT_NE(std::find(written.begin(), written.end(), table), written.end());
        const auto rows = document.query("SELECT COUNT(*) FROM \"" + table + "\"");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(std::atoll(rows[0][0].value_or("-1").c_str()) + rejected[table], count);
    }
}

INSTANTIATE_TEST_SUITE_P(Access, RealFiles, ::testing::ValuesIn(realFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             const fs::path path(info.param);
                             std::string name = path.parent_path().filename().string() + "_" +
                                                path.filename().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + std::to_string(info.index);
                         });

} // namespace
