/*
 * Presents an open file as a source database. The catalog read at opening is kept and answers both
 * the table listing and name lookups. Tables open as row sources that share the file's handle.
 * Attachment and multi-value columns are resolved through MSysComplexColumns, which is read once
 * on first need and then cached. Relationships come from MSysRelationships and saved queries from
 * MSysQueries, each read whole on every call.
 */
#include "MdbSourceDatabase.h"

#include "MdbDesign.h"
#include "MdbRowSource.h"
#include "TableDefinitionBytes.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace varrowmere {

namespace {

// MSysObjects flags and types.
constexpr uint32_t SystemObject = 0x80000000;
// Flag bits of a catalog object; QueryKindMask takes a saved query's kind out of its flags.
constexpr uint32_t AccessSystemObject = 0x00000002;
constexpr uint32_t HiddenObject = 0x00000001;
constexpr uint32_t QueryKindMask = 0x000000F0; // 0 is a select query
constexpr int LocalTable = 1;
constexpr int OdbcLinkedTable = 4;
constexpr int SavedQueryType = 5;
constexpr int LinkedAccessTable = 6;

// Only ASCII letters compare without regard to case; every other byte must match exactly.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           g_ascii_strncasecmp(text.c_str(), prefix.data(), prefix.size()) == 0;
}

std::string lowered(const std::string& text) {
    std::string out = text;
    for (auto& ch : out)
        ch = g_ascii_tolower(ch);
    return out;
}

} // namespace

// Nothing is read from the file here; tables, designs, relationships and queries are read when
// asked for.
MdbSourceDatabase::MdbSourceDatabase(SharedMdbHandle mdb, std::vector<CatalogObject> catalog,
                                     std::string path)
    : mdb_(std::move(mdb)), catalog_(std::move(catalog)), path_(std::move(path)) {}

// Gives the kind a listing shows, or empty for objects that are not listed. The checks run in
// order, so the SystemObject flag wins. For example, a local table named MSysX with flags 0 is a
// SYSTEM TABLE, one named ~TMP1 with flags 0 is an ACCESS TABLE, and one with flags 0x80000002 is
// a SYSTEM TABLE.
std::string MdbSourceDatabase::tableTypeOf(const CatalogObject& object) {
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

// Sorts by the type string, so ACCESS TABLE comes before LINK, PASS-THROUGH, SYSTEM TABLE, TABLE
// and VIEW, then by lowered name. The stable sort keeps names that differ only in case in catalog
// order.
std::vector<TableEntry> MdbSourceDatabase::tables() {
    std::vector<TableEntry> list;
    for (const CatalogObject& object : catalog_) {
        std::string type = tableTypeOf(object);
        if (!type.empty()) list.push_back({object.name, std::move(type)});
    }
    std::stable_sort(list.begin(), list.end(), [](const TableEntry& a, const TableEntry& b) {
        if (a.type != b.type) return a.type < b.type;
        return lowered(a.name) < lowered(b.name);
    });
    return list;
}

// Only local, linked and ODBC tables are found, never queries. An exact match returns at once,
// even when an earlier object matched without regard to case; otherwise the first case-blind match
// is returned, or null.
const CatalogObject* MdbSourceDatabase::findTable(const std::string& name) const {
    const CatalogObject* anyCase = nullptr;
    for (const CatalogObject& object : catalog_) {
        if (object.type != LocalTable && object.type != LinkedAccessTable &&
            object.type != OdbcLinkedTable)
            continue;
        if (name == object.name) return &object;
        // Jet looks names up without regard to letter case.
        if (!anyCase && g_ascii_strcasecmp(name.c_str(), object.name.c_str()) == 0)
            anyCase = &object;
    }
    return anyCase;
}

// The entry moves into the row source, which keeps it along with the definition read from it.
// Building the row source already reads the first row.
std::unique_ptr<MdbRowSource> MdbSourceDatabase::openLocalTable(const CatalogObject& object) {
    auto entry = MdbCatalog::entryFor(mdb_.get(), object);
    MdbTableDefPtr table = MdbCatalog::readDefinition(*entry);
    if (!table)
        throw DamagedSourceError("Cannot read table '" + object.name + "' of '" + path_ +
                                 "': its definition is damaged.");
    const bool jet3 = mdb_->f->jet_version == MDB_VER_JET3;
    return std::make_unique<MdbRowSource>(mdb_, std::move(entry), std::move(table), path_, jet3,
                                          object.properties);
}

std::unique_ptr<RowSource> MdbSourceDatabase::openTable(const std::string& name) {
    const CatalogObject* object = findTable(name);
    if (!object) throw SourceError("The table '" + name + "' does not exist in '" + path_ + "'.");
    // Linked and ODBC tables are found by name but hold no rows in this file.
    if (object->type != LocalTable)
        throw SourceError("'" + name + "' in '" + path_ +
                          "' is a linked table; its rows live in another database.");
    auto rows = openLocalTable(*object);
    // Attachment and multi-value columns: their rows hold keys into a value table.
    for (size_t i = 0; i < rows->columns().size(); ++i) {
        const JetColumn& column = rows->columns()[i];
        if (column.jetType != MDB_COMPLEX) continue;
        const ComplexColumn complex = complexColumn(*object, column.complexId);
        Field field = column.field;
        // A resolved column is described as the four-byte long integer key its rows hold; an
        // unresolved one keeps its description with the problem attached. Each describeColumn
        // rereads the first row.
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

const std::vector<MdbSourceDatabase::ComplexColumnEntry>&
MdbSourceDatabase::complexColumnEntries() {
    // The cache is engaged before MSysComplexColumns is read. A missing table or column, or a read
    // that throws, therefore leaves the list as it stands for every later call, with no second
    // try.
    if (complexColumns_) return *complexColumns_;
    complexColumns_.emplace();
    const CatalogObject* table = findTable("MSysComplexColumns");
    if (!table || table->type != LocalTable) return *complexColumns_;
    auto rows = openLocalTable(*table);
    int complexId = -1, parent = -1, values = -1;
    for (size_t i = 0; i < rows->fields().size(); ++i) {
        const std::string& n = rows->fields()[i].name;
        if (n == "ComplexID") complexId = static_cast<int>(i);
        if (n == "ConceptualTableID") parent = static_cast<int>(i);
        if (n == "FlatTableID") values = static_cast<int>(i);
    }
    if (complexId < 0 || parent < 0 || values < 0) return *complexColumns_;
    // Stored table ids are compared with definition pages by their low 24 bits, here and in
    // complexColumn.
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

// An entry must match both the complex id and the parent table's definition page (low 24 bits).
// Its value table is the local table whose definition page equals the entry's. A matched entry
// with no such table updates the problem, and the search goes on. The value table is opened as a
// full row source only to describe its columns.
ComplexColumn MdbSourceDatabase::complexColumn(const CatalogObject& table, uint32_t complexId) {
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
        unknown.problem = "its value table cannot be found";
    }
    return unknown;
}

std::unique_ptr<RowSource> MdbSourceDatabase::openComplexValues(const std::string& tableName,
                                                                const std::string& fieldName) {
    const CatalogObject* object = findTable(tableName);
    if (!object || object->type != LocalTable)
        throw SourceError("The table '" + tableName + "' does not exist in '" + path_ + "'.");
    // The definition is read afresh to get each column's complex id from the descriptors on its
    // definition page.
    auto entry = MdbCatalog::entryFor(mdb_.get(), *object);
    MdbTableDefPtr table = MdbCatalog::readDefinition(*entry);
    if (!table)
        throw DamagedSourceError("Cannot read table '" + tableName + "' of '" + path_ +
                                 "': its definition is damaged.");
    const auto descriptors = readColumnDescriptors(mdb_.get(), object->definitionPage);
    // Every lookup that fails on the way falls through to the no-such-field error below.
    for (guint i = 0; i < table->columns->len; ++i) {
        const auto& column = *static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (fieldName != column.name || column.col_type != MDB_COMPLEX) continue;
        const auto found = descriptors.find(static_cast<unsigned>(column.col_num));
        if (found == descriptors.end()) break;
        ComplexColumn complex = complexColumn(*object, found->second.complexId);
        if (!complex.problem.empty())
            throw SourceError("Field '" + fieldName + "' of table '" + tableName + "' in '" +
                              path_ + "': " + complex.problem + ".");
        const CatalogObject* values = findTable(complex.valueTable);
        if (!values) break;
        return std::make_unique<ComplexValueRows>(openLocalTable(*values), std::move(complex),
                                                  path_, fieldName);
    }
    throw SourceError("Table '" + tableName + "' of '" + path_ +
                      "' has no attachment or multi-value field '" + fieldName + "'.");
}

} // namespace varrowmere

namespace varrowmere {

TableDesign MdbSourceDatabase::tableDesign(const std::string& name) {
    const CatalogObject* object = findTable(name);
    // A missing or non-local table gives an empty design rather than an error.
    if (!object || object->type != LocalTable) return {};
    auto entry = MdbCatalog::entryFor(mdb_.get(), *object);
    MdbTableDefPtr table = MdbCatalog::readDefinition(*entry);
    if (!table)
        throw SourceError("Cannot read the design of table '" + name + "' of '" + path_ +
                          "': its definition is damaged.");
    // A TableDefinitionError raised while reading the design becomes a DamagedSourceError naming
    // the table.
    try {
        return readTableDesign(*table, object->properties);
    } catch (const TableDefinitionError& e) {
        throw DamagedSourceError("Cannot read the indexes of table '" + name + "' of '" + path_ +
                                 "': " + e.what() + ".");
    }
}

std::vector<Relationship> MdbSourceDatabase::relationships() {
    const CatalogObject* object = nullptr;
    // There is no break, so the last case-blind match in the catalog is used.
    for (const CatalogObject& o : catalog_)
        if (o.type == LocalTable && g_ascii_strcasecmp(o.name.c_str(), "MSysRelationships") == 0)
            object = &o;
    if (!object) return {};
    auto entry = MdbCatalog::entryFor(mdb_.get(), *object);
    MdbTableDefPtr table = MdbCatalog::readDefinition(*entry);
    if (!table)
        throw SourceError("Cannot read the relationships of '" + path_ +
                          "': their table is damaged.");
    const bool jet3 = mdb_->f->jet_version == MDB_VER_JET3;
    // No property blob is passed, so every column's result type reads as unknown.
    MdbRowSource rows(mdb_, std::move(entry), std::move(table), path_, jet3);
    auto column = [&](const char* name) {
        for (size_t i = 0; i < rows.fields().size(); ++i)
            if (g_ascii_strcasecmp(rows.fields()[i].name.c_str(), name) == 0)
                return static_cast<int>(i);
        return -1;
    };
    // Only icolumn may be missing; every pair then gets position 0 and keeps its read order.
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
        // Null and non-text values read as empty text, so rows with no name group together.
        auto text = [&](int i) { return row[i].kind == Value::Kind::Text ? row[i].text : ""; };
        const std::string relationName = text(name);
        size_t k = 0;
        // A row joins the relationship with the same name and the same referencing table, found by
        // a linear search. The referenced table and the grbit flags come from that group's first
        // row.
        while (k < list.size() && !(list[k].name == relationName && list[k].table == text(from)))
            ++k;
        if (k == list.size()) {
            Relationship r;
            r.name = relationName;
            r.table = text(from);
            r.referencedTable = text(to);
            list.push_back(relationshipFlags(
                r, row[grbit].kind == Value::Kind::Integer ? row[grbit].integer : 0));
            pairs.emplace_back();
        }
        const int64_t position =
            order >= 0 && row[order].kind == Value::Kind::Integer ? row[order].integer : 0;
        pairs[k].push_back({position, text(fromColumn), text(toColumn)});
    }
    // For example, rows (R, Orders, icolumn 1, B) then (R, Orders, icolumn 0, A) give columns A,
    // B; equal positions keep the order they were read in.
    for (size_t k = 0; k < list.size(); ++k) {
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

// Any kind other than Text, Null included, gives no value.
std::optional<std::string> optionalText(const Value& value) {
    if (value.kind == Value::Kind::Text) return value.text;
    return std::nullopt;
}

std::optional<int64_t> optionalInteger(const Value& value) {
    if (value.kind == Value::Kind::Integer) return value.integer;
    return std::nullopt;
}

} // namespace

// Each saved query gets the MSysQueries rows whose ObjectId equals its catalog Id, in read order;
// the list follows catalog order.
std::vector<SavedQuery> MdbSourceDatabase::savedQueries() {
    std::vector<const CatalogObject*> queries;
    for (const CatalogObject& o : catalog_)
        if (o.type == SavedQueryType) queries.push_back(&o);
    const CatalogObject* table = findTable("MSysQueries");
    if (queries.empty() || !table || table->type != LocalTable) return {};
    auto rows = openLocalTable(*table);
    rows->acceptAnyRowCount();
    auto find = [&](const char* name) {
        for (size_t i = 0; i < rows->fields().size(); ++i)
            if (g_ascii_strcasecmp(rows->fields()[i].name.c_str(), name) == 0) return int(i);
        return -1;
    };
    // A missing required column throws; only LvExtra is looked up with find, so its absence is
    // allowed.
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
        // Rows without an integer ObjectId belong to no query and are dropped.
        if (row[objectId].kind != Value::Kind::Integer) continue;
        QueryPart part;
        // An Attribute that is not an integer becomes -1; Flag keeps the part's default when not
        // an integer.
        part.attribute = int(optionalInteger(row[attribute]).value_or(-1));
        part.expression = optionalText(row[expression]);
        if (const auto f = optionalInteger(row[flag])) part.flag = int(*f);
        if (extra >= 0) part.extra = optionalInteger(row[extra]);
        part.name1 = optionalText(row[name1]);
        part.name2 = optionalText(row[name2]);
        partsById[uint32_t(row[objectId].integer)].push_back(std::move(part));
    }
    std::vector<SavedQuery> list;
    for (const CatalogObject* query : queries) {
        auto found = partsById.find(query->id);
        // A query with no rows still appears, with an empty list of parts.
        list.push_back(makeSavedQuery(query->name, query->flags,
                                      found == partsById.end() ? std::vector<QueryPart>{}
                                                               : std::move(found->second)));
    }
    return list;
}

} // namespace varrowmere
