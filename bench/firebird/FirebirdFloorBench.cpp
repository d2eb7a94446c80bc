// What the embedded Firebird engine itself needs for the rows of convert_bench.sh's table, with
// nothing of the conversion around it: values are made up in place, not read from a file.
//  - inserting rows through one prepared INSERT, a row per call, for three shapes of row: one
//    BIGINT; the benchmark's row without its memo; the whole row, in the columns a conversion
//    makes of it by default (numbers as text fields, the memo as BLOB SUB_TYPE TEXT with a
//    value in four rows of five, as the benchmark has them);
//  - the same whole rows 32 to a call, through EXECUTE BLOCK;
//  - the primary key built after the rows, and the gbak backup of the database streamed and
//    dropped (what a document's conversion does after the rows).
// The engine works on one core for each of these steps, one after the other; their sum is the
// least a Firebird document of these rows can take here, however fast the rest is.
// Usage: firebird_floor_bench [rows]   (default 200,000, a multiple of 32)

#include "convert/run/BaseDocument.h"
#include "platform/firebird/FbClient.h"
#include "platform/firebird/FirebirdBackupStream.h"
#include "platform/firebird/FirebirdDatabase.h"
#include "platform/odb/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere {
namespace {

using namespace firebird;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The values of one row, in the buffers its parameters point at.
struct RowValues {
    int64_t id = 0, shoe = 0, visits = 0, balance = 0; // balance in ten-thousandths
    ISC_TIMESTAMP born{};
    char member = 0;
    short nameNull = 0, notesNull = 0, notNull = 0;
    char name[2 + 64] = {};
    char shoeText[2 + 24] = {}, visitsText[2 + 24] = {}, balanceText[2 + 24] = {};
    char notes[2 + 256] = {};

    void fill(int64_t i) {
        id = i + 1;
        shoe = i % 256;
        visits = i % 65536 - 32768;
        balance = -50000000 + i * 7919;
        born.timestamp_date = static_cast<ISC_DATE>(26000 + i % 40000);
        born.timestamp_time = static_cast<ISC_TIME>(i % 86400 * 10000);
        member = static_cast<char>(i % 2);
        auto text = [](char* out, const std::string& value) {
            const short length = static_cast<short>(value.size());
            std::memcpy(out, &length, 2);
            std::memcpy(out + 2, value.data(), value.size());
        };
        text(shoeText, std::to_string(shoe));
        text(visitsText, std::to_string(visits));
        const std::string units = std::to_string(balance < 0 ? -balance : balance);
        const std::string padded = std::string(units.size() < 5 ? 5 - units.size() : 0, '0') + units;
        text(balanceText, (balance < 0 ? "-" : "") + padded.substr(0, padded.size() - 4) + "." +
                              padded.substr(padded.size() - 4));
        const int nameLength = std::snprintf(name + 2, 64, "Chlo\xc3\xab O'Neill %lld",
                                             static_cast<long long>(i));
        std::memcpy(name, &nameLength, 2);
        notesNull = i % 5 == 0 ? -1 : 0;
        const int notesLength =
            std::snprintf(notes + 2, 256, "Row %lld notes: %s", static_cast<long long>(i),
                          std::string(static_cast<size_t>(i % 120), 'a' + i % 26).c_str());
        std::memcpy(notes, &notesLength, 2);
    }
};

enum class Shape { OneInteger, WithoutMemo, Whole };

constexpr const char* Columns[] = {"ID",     "NAME",    "BORN",   "SHOE",
                                   "VISITS", "BALANCE", "MEMBER", "NOTES"};

int columnCount(Shape shape) {
    return shape == Shape::OneInteger ? 1 : shape == Shape::WithoutMemo ? 7 : 8;
}

void bindRow(XSQLVAR* vars, RowValues& v, Shape shape) {
    auto set = [](XSQLVAR& var, short type, size_t length, void* data, short* null,
                  short scale = 0, short subtype = 0) {
        var.sqltype = static_cast<short>(type | 1);
        var.sqllen = static_cast<short>(length);
        var.sqldata = static_cast<char*>(data);
        var.sqlind = null;
        var.sqlscale = scale;
        var.sqlsubtype = subtype;
    };
    set(vars[0], SQL_INT64, 8, &v.id, &v.notNull);
    if (shape == Shape::OneInteger) return;
    short nameLength;
    std::memcpy(&nameLength, v.name, 2);
    set(vars[1], SQL_VARYING, static_cast<size_t>(nameLength), v.name, &v.nameNull, 0, 4);
    set(vars[2], SQL_TIMESTAMP, 8, &v.born, &v.notNull);
    // Numbers are text fields in the default mapping, and go as text.
    auto setText = [&](XSQLVAR& var, char* text) {
        short length;
        std::memcpy(&length, text, 2);
        set(var, SQL_VARYING, static_cast<size_t>(length), text, &v.notNull, 0, 4);
    };
    setText(vars[3], v.shoeText);
    setText(vars[4], v.visitsText);
    setText(vars[5], v.balanceText);
    set(vars[6], SQL_BOOLEAN, 1, &v.member, &v.notNull);
    if (shape == Shape::WithoutMemo) return;
    short notesLength;
    std::memcpy(&notesLength, v.notes, 2);
    set(vars[7], SQL_VARYING, static_cast<size_t>(notesLength), v.notes, &v.notesNull, 0, 4);
}

std::string createTable(const std::string& name, Shape shape) {
    // The columns a conversion makes of the benchmark's table by default.
    static constexpr const char* Types[] = {"BIGINT GENERATED BY DEFAULT AS IDENTITY NOT NULL",
                                            "VARCHAR(75)",
                                            "TIMESTAMP",
                                            "VARCHAR(25)",
                                            "VARCHAR(25)",
                                            "VARCHAR(25)",
                                            "BOOLEAN",
                                            "BLOB SUB_TYPE TEXT"};
    std::string sql = "CREATE TABLE " + name + " (";
    for (int c = 0; c < columnCount(shape); ++c)
        sql += std::string(c ? ", " : "") + Columns[c] + " " + Types[c];
    return sql + ")";
}

// Inserts `rows` rows, `perCall` to an execution, in one transaction; returns the seconds.
double insertRows(FirebirdDatabase& database, const std::string& table, Shape shape, int64_t rows,
                  int perCall) {
    static constexpr const char* BlockTypes[] = {
        "BIGINT",        "VARCHAR(64) CHARACTER SET UTF8", "TIMESTAMP",
        "VARCHAR(24) CHARACTER SET UTF8", "VARCHAR(24) CHARACTER SET UTF8",
        "VARCHAR(24) CHARACTER SET UTF8", "BOOLEAN",       "VARCHAR(256) CHARACTER SET UTF8"};
    const int columns = columnCount(shape);
    std::string sql;
    if (perCall == 1) {
        sql = "INSERT INTO " + table + " VALUES (";
        for (int c = 0; c < columns; ++c)
            sql += c ? ", ?" : "?";
        sql += ")";
    } else {
        sql = "EXECUTE BLOCK (";
        std::string body;
        for (int r = 0; r < perCall; ++r) {
            body += "INSERT INTO " + table + " VALUES (";
            for (int c = 0; c < columns; ++c) {
                const std::string name = "P" + std::to_string(r) + "_" + std::to_string(c);
                sql += std::string(r || c ? ", " : "") + name + " " + BlockTypes[c] + " = ?";
                body += std::string(c ? ", :" : ":") + name;
            }
            body += "); ";
        }
        sql += ") AS BEGIN " + body + "END";
    }
    Transaction& transaction = database.rowTransaction();
    SqlStatement statement;
    statement.allocate(database.attachment(), sql);
    Status status;
    isc_dsql_prepare(status.get(), transaction.get(), statement.get(), 0, sql.c_str(),
                     SQL_DIALECT_V6, nullptr);
    checkStatement(status, sql);
    const int parameters = columns * perCall;
    std::vector<char> sqlda(XSQLDA_LENGTH(parameters), 0);
    XSQLDA* da = reinterpret_cast<XSQLDA*>(sqlda.data());
    da->version = SQLDA_VERSION1;
    da->sqln = da->sqld = static_cast<ISC_SHORT>(parameters);
    std::vector<RowValues> values(static_cast<size_t>(perCall));
    const Clock::time_point start = Clock::now();
    for (int64_t row = 0; row < rows; row += perCall) {
        for (int r = 0; r < perCall; ++r) {
            values[r].fill(row + r);
            bindRow(da->sqlvar + r * columns, values[r], shape);
        }
        clearFloatingPointFlags();
        isc_dsql_execute(status.get(), transaction.get(), statement.get(), SQL_DIALECT_V6, da);
        checkStatement(status, sql);
    }
    statement.free();
    database.commitRows();
    return secondsSince(start);
}

int run(int64_t rows) {
    TempFolder folder("varrowmere-floor");
    std::unique_ptr<FirebirdDatabase> database =
        FirebirdDatabase::create(folder.path() + "/floor.fdb");
    const std::pair<const char*, Shape> shapes[] = {{"INTEGERS", Shape::OneInteger},
                                                   {"NO_MEMO", Shape::WithoutMemo},
                                                   {"BLOCKS", Shape::Whole},
                                                   {"PEOPLE", Shape::Whole}};
    for (const auto& [name, shape] : shapes)
        database->execute(createTable(name, shape));
    std::printf("Firebird engine alone, %lld rows of convert_bench.sh's shape "
                "(microseconds per row = seconds per million rows)\n",
                static_cast<long long>(rows));
    auto print = [rows](const char* what, double seconds) {
        std::printf("  %-52s %7.2f s  %5.2f us/row\n", what, seconds,
                    seconds * 1e6 / static_cast<double>(rows));
    };
    print("rows of one BIGINT column, a row per call",
          insertRows(*database, "INTEGERS", Shape::OneInteger, rows, 1));
    print("rows without the memo, a row per call",
          insertRows(*database, "NO_MEMO", Shape::WithoutMemo, rows, 1));
    const double people = insertRows(*database, "PEOPLE", Shape::Whole, rows, 1);
    print("whole rows, a row per call (what conversions do)", people);
    print("whole rows, 32 per call (EXECUTE BLOCK)",
          insertRows(*database, "BLOCKS", Shape::Whole, rows, 32));
    database->execute("DROP TABLE INTEGERS");
    database->execute("DROP TABLE NO_MEMO");
    database->execute("DROP TABLE BLOCKS");

    Clock::time_point start = Clock::now();
    database->execute("ALTER TABLE PEOPLE ADD PRIMARY KEY (ID)");
    const double key = secondsSince(start);
    print("primary key built after the rows", key);
    const std::string path = database->path();
    database->close();
    database.reset();

    start = Clock::now();
    uint64_t bytes = 0;
    {
        FirebirdBackupStream backup(path, folder.path() + "/backup.fifo");
        std::vector<char> buffer(size_t(1) << 20);
        while (const size_t got = backup.read(buffer.data(), buffer.size()))
            bytes += got;
    }
    const double backupSeconds = secondsSince(start);
    print("gbak backup of those rows, streamed and dropped", backupSeconds);
    std::printf("  backup size %.1f MB\n", static_cast<double>(bytes) / 1e6);
    print("sum: rows + key + backup, one after the other", people + key + backupSeconds);
    return 0;
}

} // namespace
} // namespace varrowmere

int main(int argc, char** argv) {
    const int64_t rows = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 200000;
    if (rows <= 0 || rows % 32 != 0) {
        std::fprintf(stderr, "usage: firebird_floor_bench [rows, a multiple of 32]\n");
        return 2;
    }
    try {
        return varrowmere::run(rows);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "firebird_floor_bench: %s\n", error.what());
        return 1;
    }
}
