/*
 * Builds dumps of an Access database in canonical text form and compares them: the dump the plan
 * predicts for a given reader, the dump mdbtools' command-line programs produce, and the dump the
 * node script using mdb-reader prints. While a reader's output is parsed, every table name it
 * reports is looked up in the plan, and that table's column definitions decide how each field is
 * canonicalized. External programs run through run(), which throws on a failed start, a crash or a
 * nonzero exit, so one failing tool aborts the whole dump. firstDifference then turns the
 * comparison into a readable failure message.
 */
#include "ReaderDump.h"

#include "Canonical.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <stdexcept>

namespace varrowmere::jet::test {

namespace {

// Control characters serve as mdb-export's field and record delimiters because ordinary cell text
// rarely holds them, so commas and newlines inside values do not split fields or records.
constexpr char kFieldSeparator = '\x1f', kRecordSeparator = '\x1e';

// Runs a program (no shell) and returns its standard output; throws with its error output.
std::string run(const QString& program, const QStringList& args,
                const QString& workingDirectory = {},
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    // The caller's environment is passed through; mdbReaderDump relies on this to hand over the
    // password.
    p.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty()) p.setWorkingDirectory(workingDirectory);
    p.start(program, args);
    // Waits up to 30 seconds for the program to start, then throws.
    if (!p.waitForStarted(30000)) throw std::runtime_error("cannot start " + program.toStdString());
    QByteArray out;
    // Drains standard output every 100 ms while the child runs, so a full pipe cannot stall it;
    // the read after the loop collects whatever arrived at exit.
    while (!p.waitForFinished(100))
        out += p.readAllStandardOutput();
    out += p.readAllStandardOutput();
    // A crash counts as failure just like a nonzero exit code; error output is read only at this
    // point, for the message.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " " + args.join(' ').toStdString() +
                                 " failed: " + p.readAllStandardError().toStdString());
    return out.toStdString();
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Keeps empty pieces: "a,,b" gives three parts, a trailing separator gives a trailing empty part,
// and an empty string gives one empty part.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1)
        parts.push_back(s.substr(from, at - from));
    parts.push_back(s.substr(from));
    return parts;
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out = split(s, '\n');
    // Drops only the single empty piece a final newline leaves, so "a\nb\n" gives two lines and
    // empty output gives none.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// Exact, case-sensitive match; a name the plan lacks throws instead of being skipped.
const TablePlan& planOf(const DatabasePlan& plan, const std::string& name) {
    for (const TablePlan& t : plan.tables)
        if (t.name == name) return t;
    throw std::runtime_error("reader returned unknown table \"" + name + "\"");
}

std::vector<std::string> linkedNames(const DatabasePlan& plan) {
    std::vector<std::string> out;
    // Only linked tables without an ODBC connect string are expected in a dump.
    for (const auto& l : plan.linkedTables)
        if (l.odbcConnect.empty()) out.push_back(l.name);
    return out;
}

} // namespace

// For each planned table, the row count comes from the plan and row i from t.row(i).
DatabaseDump expectedDump(const DatabasePlan& plan, Reader reader) {
    DatabaseDump dump;
    for (const TablePlan& t : plan.tables) {
        TableDump table{t.name, {}, t.rowCount, {}};
        // One counter per column position, each starting at 1; only AutoNumber columns use theirs.
        std::vector<std::int64_t> nextAuto(t.columns.size(), 1);
        for (const Column& c : t.columns)
            table.columns.push_back(c.name);
        for (std::uint64_t i = 0; i < t.rowCount; ++i) {
            std::vector<Cell> cells = t.row(i);
            std::vector<Value> row;
            for (std::size_t k = 0; k < cells.size(); ++k) {
                if (t.columns[k].autoNumber) {
                    // A null AutoNumber cell takes the counter's value, and an explicit value
                    // moves the counter past it. For example, null, 5, null becomes 1, 5, 6.
                    if (cells[k].isNull()) cells[k] = Cell::integer(nextAuto[k]++);
                    // A non-null AutoNumber cell must hold a 64-bit integer, or std::get throws.
                    const auto v = std::get<std::int64_t>(cells[k].value());
                    nextAuto[k] = std::max(nextAuto[k], v + 1);
                }
                // The reader is passed on because each reader may render the same written value
                // differently.
                row.push_back(canonicalWritten(t.columns[k], cells[k], reader));
            }
            table.rows.push_back(std::move(row));
        }
        dump.tables.push_back(std::move(table));
    }
    dump.linked = linkedNames(plan);
    return dump;
}

DatabaseDump libmdbDump(const DatabasePlan& plan, const std::filesystem::path& file) {
    const QString path = q(file.string());
    DatabaseDump dump;
    // mdb-tables -1 lists one table per line, in the reader's order.
    for (const std::string& name : lines(run("mdb-tables", {"-1", path}))) {
        const TablePlan& t = planOf(plan, name);
        TableDump table{name, {}, 0, {}};
        // std::stoull ignores the trailing newline of mdb-count's output.
        table.rowCount = std::stoull(run("mdb-count", {path, q(name)}));
        const std::string csv =
            run("mdb-export",
                {"-b", "hex", "-T", "%Y-%m-%d %H:%M:%S", "-d", QString(QChar(kFieldSeparator)),
                 "-R", QString(QChar(kRecordSeparator)), path, q(name)});
        std::vector<std::string> records = split(csv, kRecordSeparator);
        // The record separator ends every record, so the last split piece is empty and is dropped.
        if (!records.empty() && records.back().empty()) records.pop_back();
        for (std::size_t r = 0; r < records.size(); ++r) {
            const std::vector<std::string> fields = split(records[r], kFieldSeparator);
            // The first record is the header; its column names are kept exactly as mdb-export
            // prints them.
            if (r == 0) {
                table.columns = fields;
                continue;
            }
            // A count that differs from the plan means a delimiter occurred inside a value, or the
            // columns do not match.
            if (fields.size() != t.columns.size())
                throw std::runtime_error(name + ": mdb-export record " + std::to_string(r) +
                                         " has " + std::to_string(fields.size()) + " fields");
            std::vector<Value> row;
            for (std::size_t k = 0; k < fields.size(); ++k) {
                std::string f = fields[k];
                // A field wrapped in double quotes is unwrapped and each doubled quote collapsed.
                // For example, "a""b" becomes a"b.
                const bool quoted = f.size() >= 2 && f.front() == '"' && f.back() == '"';
                if (quoted) {
                    f = f.substr(1, f.size() - 2);
                    // After an erase, the increment steps past the quote that remains, so four
                    // quotes in a row collapse to two, not one.
                    for (std::size_t at = 0; (at = f.find("\"\"", at)) != std::string::npos; ++at)
                        f.erase(at, 1);
                }
                // Whether the field was quoted is passed along with its text.
                row.push_back(canonicalLibmdb(t.columns[k], f, quoted));
            }
            table.rows.push_back(std::move(row));
        }
        dump.tables.push_back(std::move(table));
    }
    // Linked tables come from a separate listing restricted to the linkedtable type.
    dump.linked = lines(run("mdb-tables", {"-1", "-t", "linkedtable", path}));
    return dump;
}

DatabaseDump mdbReaderDump(const DatabasePlan& plan, const std::filesystem::path& file,
                           const std::optional<std::string>& password) {
    const QString verify = QStringLiteral(JETWRITER_VERIFY_DIR);
    // Checks for the installed package first, so a missing setup gives an instruction instead of a
    // node error.
    if (!std::filesystem::exists(std::filesystem::path(JETWRITER_VERIFY_DIR) / "node_modules" /
                                 "mdb-reader"))
        throw std::runtime_error("mdb-reader is not installed: run `npm install` in " +
                                 verify.toStdString() + " (scripts/setup.sh does)");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password goes through an environment variable and is set only when one is given.
    if (password) environment.insert("JETWRITER_DUMP_PASSWORD", q(*password));
    // node runs in the verify directory so the script finds its node_modules.
    const std::string json = run(QStringLiteral(JETWRITER_NODE),
                                 {verify + "/dump.mjs", q(file.string())}, verify, environment);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // Output that is not JSON throws with the parser's message.
    if (doc.isNull())
        throw std::runtime_error("dump.mjs output: " + error.errorString().toStdString());
    DatabaseDump dump;
    for (const QJsonValue tv : doc.object()["tables"].toArray()) {
        const QJsonObject to = tv.toObject();
        const std::string name = to["name"].toString().toStdString();
        const TablePlan& t = planOf(plan, name);
        // JSON numbers are doubles, so the row count is converted back to an integer.
        TableDump table{name, {}, std::uint64_t(to["rowCount"].toDouble()), {}};
        for (const QJsonValue c : to["columns"].toArray())
            table.columns.push_back(c.toObject()["name"].toString().toStdString());
        for (const QJsonValue rv : to["rows"].toArray()) {
            const QJsonArray ra = rv.toArray();
            std::vector<Value> row;
            // Stops at the shorter of the JSON row and the plan's columns. Extra values are
            // dropped and a short row stays short, for firstDifference to report.
            for (qsizetype k = 0; k < ra.size() && std::size_t(k) < t.columns.size(); ++k)
                row.push_back(canonicalMdbReader(t.columns[std::size_t(k)], ra[k]));
            table.rows.push_back(std::move(row));
        }
        dump.tables.push_back(std::move(table));
    }
    for (const QJsonValue n : doc.object()["linkedTables"].toArray())
        dump.linked.push_back(n.toString().toStdString());
    // The password is recorded only when the script returns it as a string.
    if (doc.object()["password"].isString())
        dump.password = doc.object()["password"].toString().toStdString();
    return dump;
}

std::string firstDifference(const DatabaseDump& expected, const DatabaseDump& actual) {
    // Shows values cut to 80 characters and quoted, or Null for a missing value.
    const auto show = [](const Value& v) { return v ? "\"" + v->substr(0, 80) + "\"" : "Null"; };
    // The checks run from coarse to fine: linked tables, table count, then per table its name,
    // columns, stated row count, rows read and cells.
    if (expected.linked != actual.linked) return "linked tables differ";
    if (expected.tables.size() != actual.tables.size())
        return std::to_string(actual.tables.size()) + " tables instead of " +
               std::to_string(expected.tables.size());
    for (std::size_t i = 0; i < expected.tables.size(); ++i) {
        const TableDump &e = expected.tables[i], &a = actual.tables[i];
        const std::string where = "table \"" + e.name + "\"";
        if (e.name != a.name) return where + " read as \"" + a.name + "\"";
        if (e.columns != a.columns) return where + ": column names differ";
        // The message quotes the count the actual dump states.
        if (e.rowCount != a.rowCount)
            return where + ": definition says " + std::to_string(a.rowCount) + " rows";
        if (e.rows.size() != a.rows.size())
            return where + ": " + std::to_string(a.rows.size()) + " rows read instead of " +
                   std::to_string(e.rows.size());
        // Walks the expected row's cells; a missing actual cell is reported as "nothing".
        for (std::size_t r = 0; r < e.rows.size(); ++r)
            for (std::size_t c = 0; c < e.rows[r].size(); ++c)
                if (c >= a.rows[r].size() || e.rows[r][c] != a.rows[r][c])
                    return where + " row " + std::to_string(r) + " column \"" + e.columns[c] +
                           "\": expected " + show(e.rows[r][c]) + ", read " +
                           (c < a.rows[r].size() ? show(a.rows[r][c]) : "nothing");
    }
    // Differences the loops do not reach, such as extra actual cells or the password, end up here
    // as "dumps differ".
    return expected == actual ? "" : "dumps differ";
}

} // namespace varrowmere::jet::test
