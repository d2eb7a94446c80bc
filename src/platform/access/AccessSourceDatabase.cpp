/*
 * Presents an Access file's catalog as a SourceDatabase. findTable is the shared lookup: the exact
 * name wins, otherwise the first case-insensitive match among local and linked tables. tables()
 * types the catalog entries, and openTable opens local rows, redescribing attachment and
 * multi-value columns with entries from MSysComplexColumns, which complexColumnEntries() reads
 * once and caches. Table designs, relationships and saved queries are each read from their own
 * system table or definition page, and codeModules hands this object to readCodeProject.
 */
#include "AccessSourceDatabase.h"

#include "AccessCodeProject.h"
#include "TableDefinitionBytes.h"
#include "TableDesignReader.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace varrowmere {

namespace {

// MSysObjects flags and types.
constexpr uint32_t SystemObject = 0x80000000;
constexpr uint32_t AccessSystemObject = 0x00000002;
constexpr uint32_t HiddenObject = 0x00000001;
constexpr uint32_t QueryKindMask = 0x000000F0; // 0 is a select query
constexpr int LocalTable = 1;
constexpr int OdbcLinkedTable = 4;
constexpr int SavedQueryType = 5;
constexpr int LinkedAccessTable = 6;

// Compares only the first prefix.size() characters ignoring case; a shorter text never matches.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           sameNameIgnoringCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// Lowers only ASCII A–Z, leaving other bytes as they are, to give a sort key.
std::string lowered(const std::string& text) {
    std::string out = text;
    for (auto& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

} // namespace

AccessSourceDatabase::AccessSourceDatabase(SharedJetFile file, std::vector<CatalogObject> catalog)
    : file_(std::move(file)), catalog_(std::move(catalog)), path_(file_->path()) {}

// The order of checks sets precedence: the system flag beats the Access flag, and both beat the
// name tests. An empty result keeps the object out of tables().
std::string AccessSourceDatabase::tableTypeOf(const CatalogObject& object) {
    const std::string& name = object.name;
    const uint32_t flags = object.flags;
    switch (object.type) {
    case LocalTable:
        if (flags & SystemObject) return "SYSTEM TABLE";
        if (flags & AccessSystemObject) return "ACCESS TABLE";
        if (startsWithNoCase(name, "MSys")) return "SYSTEM TABLE";
        // Temporary and hidden objects that Access itself keeps (~TMPCLP…).
        if (startsWithNoCase(name, "~") || (flags & HiddenObject)) return "ACCESS TABLE";
        return "TABLE";
    case SavedQueryType:
        // Action and other non-select queries are procedures to ADO, not views.
        return (flags & QueryKindMask) == 0 ? "VIEW" : "";
    case LinkedAccessTable:
        return "LINK";
    case OdbcLinkedTable:
        return "PASS-THROUGH";
    default:
        return ""; // forms, reports, containers, relationships...
    }
}

std::vector<TableEntry> AccessSourceDatabase::tables() {
    std::vector<TableEntry> list;
    for (const CatalogObject& object : catalog_) {
        std::string type = tableTypeOf(object);
        if (!type.empty()) list.push_back({object.name, std::move(type)});
    }
    // Sorts by the type string first, so the groups come as ACCESS TABLE, LINK, PASS-THROUGH,
    // SYSTEM TABLE, TABLE, VIEW, then by lowered name. Names that are equal ignoring case keep
    // their catalog order.
    std::stable_sort(list.begin(), list.end(), [](const TableEntry& a, const TableEntry& b) {
        if (a.type != b.type) return a.type < b.type;
        return lowered(a.name) < lowered(b.name);
    });
    return list;
}

const CatalogObject* AccessSourceDatabase::findTable(const std::string& name) const {
    const CatalogObject* anyCase = nullptr;
    for (const CatalogObject& object : catalog_) {
        if (object.type != LocalTable && object.type != LinkedAccessTable &&
            object.type != OdbcLinkedTable)
            continue;
        // An exact match returns at once, even when a case-insensitive match came earlier in the
        // catalog.
        if (name == object.name) return &object;
        // Jet looks names up without regard to letter case.
        if (!anyCase && sameNameIgnoringCase(name, object.name)) anyCase = &object;
    }
    return anyCase;
}

std::unique_ptr<TableRows> AccessSourceDatabase::openLocalTable(const CatalogObject& object) {
    return Catalog::openRows(file_, object);
}

std::unique_ptr<RowSource> AccessSourceDatabase::openTable(const std::string& name) {
    const CatalogObject* object = findTable(name);
    if (!object) throw SourceError("The table '" + name + "' does not exist in '" + path_ + "'.");
    // Linked and ODBC entries are found by findTable but cannot be opened here.
    if (object->type != LocalTable)
        throw SourceError("'" + name + "' in '" + path_ +
                          "' is a linked table; its rows live in another database.");
    auto rows = openLocalTable(*object);
    // Attachment and multi-value columns: their rows hold keys into a value table.
    for (size_t i = 0; i < rows->columns().size(); ++i) {
        const JetColumn& column = rows->columns()[i];
        if (column.jetType != JetType::Complex) continue;
        const ComplexColumn complex = complexColumn(*object, column.complexId);
        Field field = column.field;
        if (complex.problem.empty()) {
            field.problem.clear();
            field.type = FieldType::LongInteger;
            field.definedSize = 4;
            field.complex = complex.kind;
        } else {
            field.problem = complex.problem;
        }
        rows->describeColumn(i, field);
    }
    return rows;
}

const std::vector<AccessSourceDatabase::ComplexColumnEntry>&
AccessSourceDatabase::complexColumnEntries() {
    // Built once per object. The vector is created before the checks, so a missing table or column
    // leaves an empty cache that is not read again.
    if (complexColumns_) return *complexColumns_;
    complexColumns_.emplace();
    const CatalogObject* table = findTable("MSysComplexColumns");
    if (!table || table->type != LocalTable) return *complexColumns_;
    auto rows = openLocalTable(*table);
    int complexId = -1, parent = -1, values = -1;
    for (size_t i = 0; i < rows->fields().size(); ++i) {
        const std::string& n = rows->fields()[i].name;
        // Unlike the other lookups in this file, these column names must match exactly, case
        // included.
        if (n == "ComplexID") complexId = static_cast<int>(i);
        if (n == "ConceptualTableID") parent = static_cast<int>(i);
        if (n == "FlatTableID") values = static_cast<int>(i);
    }
    if (complexId < 0 || parent < 0 || values < 0) return *complexColumns_;
    // Only the low 24 bits of each table id are kept; complexColumn masks the parent's definition
    // page the same way before comparing.
    constexpr uint32_t PageMask = 0x00FFFFFF;
    for (; !rows->atEnd(); rows->moveNext()) {
        const Row& row = rows->row();
        ComplexColumnEntry e;
        e.complexId = static_cast<uint32_t>(row[size_t(complexId)].integer);
        e.parentTable = static_cast<uint32_t>(row[size_t(parent)].integer) & PageMask;
        e.valueTable = static_cast<uint32_t>(row[size_t(values)].integer) & PageMask;
        complexColumns_->push_back(e);
    }
    return *complexColumns_;
}

// Scans every entry for this column id and parent table, opens the first local table whose
// definition page equals the entry's value table, and describes its columns.
ComplexColumn AccessSourceDatabase::complexColumn(const CatalogObject& table, uint32_t complexId) {
    ComplexColumn unknown;
    unknown.problem = "its values cannot be found (no entry in MSysComplexColumns)";
    for (const ComplexColumnEntry& e : complexColumnEntries()) {
        if (e.complexId != complexId || e.parentTable != (table.definitionPage & 0x00FFFFFF))
            continue;
        for (const CatalogObject& object : catalog_) {
            if (object.type != LocalTable || object.definitionPage != e.valueTable) continue;
            const auto values = openLocalTable(object);
            return describeComplexColumn(values->columns(), object.name);
        }
        // A matching entry whose value table is absent changes the message, and the scan goes on
        // with the later entries.
        unknown.problem = "its value table cannot be found";
    }
    return unknown;
}

// Finds the complex field by exact name in the table's definition, resolves its value table and
// wraps that table's rows in ComplexValueRows.
std::unique_ptr<RowSource> AccessSourceDatabase::openComplexValues(const std::string& tableName,
                                                                   const std::string& fieldName) {
    const CatalogObject* object = findTable(tableName);
    if (!object || object->type != LocalTable)
        throw SourceError("The table '" + tableName + "' does not exist in '" + path_ + "'.");
    const TableDefinition table = Catalog::definitionOf(*file_, *object);
    for (const ColumnDefinition& column : table.columns) {
        if (fieldName != column.name || column.type != JetType::Complex) continue;
        ComplexColumn complex = complexColumn(*object, column.complexId);
        if (!complex.problem.empty())
            throw SourceError("Field '" + fieldName + "' of table '" + tableName + "' in '" +
                              path_ + "': " + complex.problem + ".");
        const CatalogObject* values = findTable(complex.valueTable);
        // A value table that findTable cannot find ends the loop, so the error below is thrown.
        if (!values) break;
        return std::make_unique<ComplexValueRows>(openLocalTable(*values), std::move(complex),
                                                  path_, fieldName);
    }
    throw SourceError("Table '" + tableName + "' of '" + path_ +
                      "' has no attachment or multi-value field '" + fieldName + "'.");
}

} // namespace varrowmere

namespace varrowmere {

TableDesign AccessSourceDatabase::tableDesign(const std::string& name) {
    const CatalogObject* object = findTable(name);
    // Missing and linked tables give an empty design rather than an error.
    if (!object || object->type != LocalTable) return {};
    try {
        const TableDefinition table = readTableDefinition(*file_, object->definitionPage);
        return readTableDesign(*file_, table, object->properties);
    } catch (const TableDefinitionError& e) {
        // Definition errors are rethrown as DamagedSourceError, with the table and file named.
        throw DamagedSourceError("Cannot read the design of table '" + name + "' of '" + path_ +
                                 "': " + e.what() + ".");
    }
}

std::vector<Relationship> AccessSourceDatabase::relationships() {
    const CatalogObject* object = nullptr;
    // The loop does not stop at a match, so the last matching local entry in the catalog is used.
    for (const CatalogObject& o : catalog_)
        if (o.type == LocalTable && sameNameIgnoringCase(o.name, "MSysRelationships")) object = &o;
    if (!object) return {};
    std::unique_ptr<TableRows> opened;
    try {
        // Opens a copy of the catalog entry with its properties emptied; the entry in catalog_ is
        // left as it is.
        CatalogObject plain = *object;
        plain.properties.clear();
        opened = Catalog::openRows(file_, plain);
    } catch (const DamagedSourceError&) {
        throw SourceError("Cannot read the relationships of '" + path_ +
                          "': their table is damaged.");
    }
    TableRows& rows = *opened;
    auto column = [&](const char* name) {
        for (size_t i = 0; i < rows.fields().size(); ++i)
            if (sameNameIgnoringCase(rows.fields()[i].name, name)) return static_cast<int>(i);
        return -1;
    };
    // All of these columns except icolumn are required; without icolumn every pair sorts at
    // position 0.
    const int from = column("szObject"), fromColumn = column("szColumn"),
              to = column("szReferencedObject"), toColumn = column("szReferencedColumn"),
              grbit = column("grbit"), name = column("szRelationship"), order = column("icolumn");
    if (from < 0 || fromColumn < 0 || to < 0 || toColumn < 0 || grbit < 0 || name < 0)
        throw SourceError("Cannot read the relationships of '" + path_ +
                          "': their table lacks a column.");
    // One row per pair of columns; the pairs of a relationship share its name.
    struct Pair {
        int64_t order;
        std::string column, referenced;
    };
    std::vector<Relationship> list;
    std::vector<std::vector<Pair>> pairs;
    for (; !rows.atEnd(); rows.moveNext()) {
        const Row& row = rows.row();
        // A non-text value reads as an empty string.
        auto text = [&](int i) { return row[i].kind == Value::Kind::Text ? row[i].text : ""; };
        const std::string relationName = text(name);
        size_t k = 0;
        // Rows are grouped by name together with source table, found by a linear search, so the
        // same name on two tables gives two relationships.
        while (k < list.size() && !(list[k].name == relationName && list[k].table == text(from)))
            ++k;
        if (k == list.size()) {
            Relationship r;
            r.name = relationName;
            r.table = text(from);
            r.referencedTable = text(to);
            // The referenced table and flags come from the first row of each group; a non-integer
            // grbit counts as 0.
            list.push_back(relationshipFlags(
                r, row[grbit].kind == Value::Kind::Integer ? row[grbit].integer : 0));
            pairs.emplace_back();
        }
        const int64_t position =
            order >= 0 && row[order].kind == Value::Kind::Integer ? row[order].integer : 0;
        pairs[k].push_back({position, text(fromColumn), text(toColumn)});
    }
    for (size_t k = 0; k < list.size(); ++k) {
        // Example: rows of relationship R with icolumn 1 then 0 give columns in the order of 0,
        // then 1; equal positions keep row order.
        std::stable_sort(pairs[k].begin(), pairs[k].end(),
                         [](const Pair& a, const Pair& b) { return a.order < b.order; });
        for (const Pair& p : pairs[k]) {
            list[k].columns.push_back(p.column);
            list[k].referencedColumns.push_back(p.referenced);
        }
    }
    return list;
}

} // namespace varrowmere

namespace varrowmere {

namespace {

// Any kind other than Text, null included, gives no value.
std::optional<std::string> optionalText(const Value& value) {
    if (value.kind == Value::Kind::Text) return value.text;
    return std::nullopt;
}

// Any kind other than Integer gives no value.
std::optional<int64_t> optionalInteger(const Value& value) {
    if (value.kind == Value::Kind::Integer) return value.integer;
    return std::nullopt;
}

} // namespace

std::vector<SavedQuery> AccessSourceDatabase::savedQueries() {
    std::vector<const CatalogObject*> queries;
    for (const CatalogObject& o : catalog_)
        if (o.type == SavedQueryType) queries.push_back(&o);
    const CatalogObject* table = findTable("MSysQueries");
    // With no saved query in the catalog, MSysQueries is not opened at all.
    if (queries.empty() || !table || table->type != LocalTable) return {};
    auto rows = openLocalTable(*table);
    auto find = [&](const char* name) {
        for (size_t i = 0; i < rows->fields().size(); ++i)
            if (sameNameIgnoringCase(rows->fields()[i].name, name)) return int(i);
        return -1;
    };
    auto column = [&](const char* name) {
        const int found = find(name);
        if (found < 0)
            throw SourceError("Cannot read the saved queries of '" + path_ +
                              "': MSysQueries has no column " + name + ".");
        return found;
    };
    const int attribute = column("Attribute"), expression = column("Expression"),
              flag = column("Flag"), name1 = column("Name1"), name2 = column("Name2"),
              objectId = column("ObjectId");
    // Access 97 files have no LvExtra column (it holds the size of a text parameter).
    const int extra = find("LvExtra");
    std::map<uint32_t, std::vector<QueryPart>> partsById;
    for (; !rows->atEnd(); rows->moveNext()) {
        const Row& row = rows->row();
        // Rows without an integer ObjectId cannot be tied to a query and are dropped.
        if (row[objectId].kind != Value::Kind::Integer) continue;
        QueryPart part;
        // A missing Attribute reads as -1.
        part.attribute = int(optionalInteger(row[attribute]).value_or(-1));
        part.expression = optionalText(row[expression]);
        if (const auto f = optionalInteger(row[flag])) part.flag = int(*f);
        if (extra >= 0) part.extra = optionalInteger(row[extra]);
        part.name1 = optionalText(row[name1]);
        part.name2 = optionalText(row[name2]);
        // Parts keep their row order within each query id.
        partsById[uint32_t(row[objectId].integer)].push_back(std::move(part));
    }
    std::vector<SavedQuery> list;
    // Queries come in catalog order; a query with no rows in MSysQueries gets an empty list of
    // parts.
    for (const CatalogObject* query : queries) {
        auto found = partsById.find(query->id);
        list.push_back(makeSavedQuery(query->name, query->flags,
                                      found == partsById.end() ? std::vector<QueryPart>{}
                                                               : std::move(found->second)));
    }
    return list;
}

// The file's jet3 flag tells readCodeProject to look for Access 97 module tables instead of a
// storage tree.
CodeProject AccessSourceDatabase::codeModules() {
    return readCodeProject(*this, file_->jet3());
}

} // namespace varrowmere
