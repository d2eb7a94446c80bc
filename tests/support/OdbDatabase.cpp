/*
 * Opens the embedded database of a written document for checks. open copies the database entries
 * into a private temporary folder, connects to them through JDBC, and keeps the folder and the
 * connection together in the object. query and execute pass straight to that connection. tables,
 * columns and tableKind read the engine's INFORMATION_SCHEMA views, limited to the PUBLIC schema.
 */
#include "support/OdbDatabase.h"

#include "convert/run/BaseDocument.h"
#include "platform/office/EmbeddedDatabase.h"
#include "platform/odb/OdbPackage.h"

namespace varrowmere {

namespace {

// Quotes a name for the catalog queries by doubling each single quote: O'Brien becomes 'O''Brien'.
std::string textLiteral(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

} // namespace

OdbDatabase OdbDatabase::open(const std::string& path, bool writableCopy) {
    TempFolder folder("varrowmere-odb");
    // A document without database entries holds a new, empty database, as the office sees it.
    const bool empty = OdbPackage::extractDatabase(path, folder.path()) == 0;
    const std::string url =
        "jdbc:hsqldb:file:" + folder.path() + "/" + std::string(EmbeddedDatabase::fileName);
    const JdbcConnection::Properties properties = {
        {"user", "SA"},
        {"password", ""},
        {"ifexists", empty ? "false" : "true"}, // never replace a damaged database by an empty one
        {"hsqldb.files_readonly", empty || writableCopy ? "false" : "true"}, // read the copy only
        {"shutdown", "true"},          // close the database with the connection
        {"hsqldb.lock_file", "false"}, // a private copy: nothing to guard
    };
    try {
        return OdbDatabase(std::move(folder), JdbcConnection::open(url, properties));
    } catch (const SqlError& error) {
        throw DocumentError("The database in " + path + " cannot be opened: " + error.what());
    }
}

std::vector<TextRow> OdbDatabase::query(const std::string& sql) {
    return connection_.query(sql);
}

void OdbDatabase::execute(const std::string& sql) {
    connection_.execute(sql);
}

std::vector<std::string> OdbDatabase::tables() {
    std::vector<std::string> names;
    for (auto& row : query("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.SYSTEM_TABLES"
                           " WHERE TABLE_TYPE = 'TABLE' AND TABLE_SCHEM = 'PUBLIC'"
                           " ORDER BY TABLE_NAME")) {
        // A null name becomes an empty string rather than being skipped.
        names.push_back(row.at(0).value_or(""));
    }
    return names;
}

std::vector<ColumnInfo> OdbDatabase::columns(const std::string& table) {
    std::vector<ColumnInfo> out;
    for (auto& row : query("SELECT COLUMN_NAME, TYPE_NAME, COLUMN_SIZE, IS_NULLABLE"
                           " FROM INFORMATION_SCHEMA.SYSTEM_COLUMNS WHERE TABLE_SCHEM = 'PUBLIC'"
                           " AND TABLE_NAME = " +
                           textLiteral(table) + " ORDER BY ORDINAL_POSITION")) {
        ColumnInfo column;
        column.name = row.at(0).value_or("");
        column.type = row.at(1).value_or("");
        // The size stays unset when the engine reports none, as for types without a length.
        if (row.at(2)) column.size = std::stoi(*row.at(2));
        // A missing IS_NULLABLE value counts as nullable.
        column.nullable = row.at(3).value_or("YES") == "YES";
        out.push_back(std::move(column));
    }
    return out;
}

std::string OdbDatabase::tableKind(const std::string& table) {
    const auto rows = query("SELECT HSQLDB_TYPE FROM INFORMATION_SCHEMA.SYSTEM_TABLES"
                            " WHERE TABLE_SCHEM = 'PUBLIC' AND TABLE_NAME = " +
                            textLiteral(table));
    // Gives empty text when no table of that name exists in PUBLIC.
    if (rows.empty()) return {};
    return rows.front().at(0).value_or("");
}

} // namespace varrowmere
