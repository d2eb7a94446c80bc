/*
 * Reopens the Firebird database of a written document for inspection. open pulls the backup entry
 * out of the package into a private temporary folder, restores it to a database file there and
 * attaches to it. The object then keeps both the folder and the attachment. tables, columns and
 * primaryKey query the system tables of that restored copy and turn their padded, coded answers
 * into plain names and type texts. namesFirebird works apart from this path and only looks at the
 * package's content.xml.
 */
#include "support/FirebirdOdb.h"

#include "convert/run/BaseDocument.h"
#include "convert/values/SqlText.h"
#include "platform/firebird/FirebirdDocument.h"
#include "platform/odb/OdbPackage.h"
#include "platform/odb/OdbXml.h"

#include <fstream>
#include <sstream>

namespace varrowmere {

namespace {

// Names read from the system tables can carry trailing blanks; stripping them lets callers compare
// with plain names such as "Big". Leading blanks are kept.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Builds the text literal that a table name is embedded as in the catalog queries below, using the
// program's own SQL text helper.
std::string literal(const std::string& text) {
    std::string out;
    sql::appendTextLiteral(out, text);
    return out;
}

} // namespace

FirebirdOdb FirebirdOdb::open(const std::string& path) {
    TempFolder folder("varrowmere-fbodb");
    const std::string backup = folder.path() + "/firebird.fbk";
    // A package without the backup entry is reported as a DocumentError before any restore is
    // tried.
    if (!OdbPackage::extractEntry(path, FirebirdDocument::backupEntry, backup))
        throw DocumentError("The document " + path + " holds no Firebird database");
    const std::string database = folder.path() + "/firebird.fdb";
    FirebirdDatabase::restore(backup, database);
    auto attached = FirebirdDatabase::attach(database);
    // The folder moves into the object along with the attachment, so the restored file stays in
    // that folder for as long as the object is in use.
    return FirebirdOdb(std::move(folder), std::move(attached));
}

bool FirebirdOdb::namesFirebird(const std::string& path) {
    TempFolder folder("varrowmere-fbodb");
    const std::string content = folder.path() + "/content.xml";
    // A package without content.xml answers false instead of throwing.
    if (!OdbPackage::extractEntry(path, "content.xml", content)) return false;
    std::ifstream in(content);
    std::stringstream text;
    text << in.rdbuf();
    // A plain substring search over the whole XML text, with no parsing.
    return text.str().find(std::string(OdbXml::firebirdConnection)) != std::string::npos;
}

std::vector<std::string> FirebirdOdb::tables() {
    std::vector<std::string> names;
    // A missing system flag counts as 0, so only user relations pass. Relations with view BLR are
    // views and are left out. The result is sorted by name.
    for (const Row& row : database_->query(
             "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
             "AND RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_NAME"))
        names.push_back(trimmed(row[0].text));
    return names;
}

std::vector<FirebirdColumn> FirebirdOdb::columns(const std::string& table) {
    std::vector<FirebirdColumn> columns;
    const auto rows = database_->query(
        "SELECT rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, "
        "f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_PRECISION, f.RDB$FIELD_SCALE, rf.RDB$NULL_FLAG "
        "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE rf.RDB$RELATION_NAME = " +
        literal(table) + " ORDER BY rf.RDB$FIELD_POSITION");
    // Rows come in field-position order. row[1] is the type code, row[3] the character length,
    // row[4] the precision, row[5] the scale and row[6] the not-null flag.
    for (const Row& row : rows) {
        FirebirdColumn column;
        column.name = trimmed(row[0].text);
        const int64_t type = row[1].integer;
        const int64_t subType = row[2].isNull() ? 0 : row[2].integer;
        const int64_t scale = row[5].isNull() ? 0 : row[5].integer;
        // Precision and negated scale for the exact numeric forms: precision 18 and scale -4 give
        // "(18,4)".
        const std::string exact =
            "(" + std::to_string(row[4].integer) + "," + std::to_string(-scale) + ")";
        switch (type) {
        case 37:
            column.type = "VARCHAR(" + std::to_string(row[3].integer) + ")";
            break;
        case 14:
            column.type = "CHAR(" + std::to_string(row[3].integer) + ")";
            break;
        case 7:
            // A nonzero sub-type turns an integer code into an exact numeric: sub-type 1 gives
            // NUMERIC and any other nonzero one DECIMAL. For example, code 8 with sub-type 2,
            // precision 9 and scale -2 gives "DECIMAL(9,2)". Sub-type 0 keeps the plain integer
            // name.
            column.type = subType ? (subType == 1 ? "NUMERIC" : "DECIMAL") + exact : "SMALLINT";
            break;
        case 8:
            column.type = subType ? (subType == 1 ? "NUMERIC" : "DECIMAL") + exact : "INTEGER";
            break;
        case 16:
            column.type = subType ? (subType == 1 ? "NUMERIC" : "DECIMAL") + exact : "BIGINT";
            break;
        case 10:
            column.type = "FLOAT";
            break;
        case 27:
            column.type = "DOUBLE PRECISION";
            break;
        case 12:
            column.type = "DATE";
            break;
        case 13:
            column.type = "TIME";
            break;
        case 35:
            column.type = "TIMESTAMP";
            break;
        case 23:
            column.type = "BOOLEAN";
            break;
        case 261:
            // Sub-type 1 reads as text and 0 as binary; any other is named by its number, as in
            // "BLOB SUB_TYPE 5".
            column.type = subType == 1   ? "BLOB SUB_TYPE TEXT"
                          : subType == 0 ? "BLOB SUB_TYPE BINARY"
                                         : "BLOB SUB_TYPE " + std::to_string(subType);
            break;
        default:
            // A code missing from the switch stays visible as "type <code>" instead of failing.
            column.type = "type " + std::to_string(type);
        }
        // A column is nullable unless the not-null flag is set to a nonzero value.
        column.nullable = row[6].isNull() || row[6].integer == 0;
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<std::string> FirebirdOdb::primaryKey(const std::string& table) {
    std::vector<std::string> names;
    // The key's columns come from the segments of the index behind the table's PRIMARY KEY
    // constraint, ordered by segment position. A table without one gives an empty list.
    for (const Row& row :
         database_->query("SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS c "
                          "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                          "WHERE c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND c.RDB$RELATION_NAME = " +
                          literal(table) + " ORDER BY s.RDB$FIELD_POSITION"))
        names.push_back(trimmed(row[0].text));
    return names;
}

} // namespace varrowmere
