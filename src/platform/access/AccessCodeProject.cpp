/*
 * Finds the VBA project of an Access file and reads its modules, taking the storage tree from
 * whichever system table holds it. readAccessStorage rebuilds the tree from MSysAccessStorage
 * rows: it chooses a root, indexes children by parent id, then descends recursively.
 * accessObjectsBytes joins the Data pieces of MSysAccessObjects in ID order, starting at the one
 * that opens the compound file, and readAccessObjects parses them. readCodeProject chooses one of
 * these by which tables exist, locates the VBA storage and turns a SourceError into a fault on the
 * returned project.
 */
#include "AccessCodeProject.h"

#include "CompoundFile.h"
#include "VbaProject.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <strings.h>

namespace varrowmere {

namespace {

constexpr int64_t StorageType = 1;
constexpr int64_t StreamType = 2;
constexpr int MaxDepth = 64;

// Returns the first field whose name matches ignoring ASCII case, or -1.
int fieldIndex(const std::vector<Field>& fields, const char* name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (strcasecmp(fields[i].name.c_str(), name) == 0) return static_cast<int>(i);
    return -1;
}

int requiredField(const std::vector<Field>& fields, const char* name, const char* table) {
    const int index = fieldIndex(fields, name);
    if (index < 0) throw DamagedSourceError(std::string(table) + " has no field " + name);
    return index;
}

// Asks the database for its whole table list on every call and compares names ignoring case.
bool hasTable(SourceDatabase& database, const char* name) {
    const std::vector<TableEntry> tables = database.tables();
    return std::any_of(tables.begin(), tables.end(),
                       [&](const TableEntry& t) { return strcasecmp(t.name.c_str(), name) == 0; });
}

struct StorageRow {
    int64_t parent = 0;
    int64_t type = 0;
    std::string name;
    std::string data;
};

// Adds each child of `id` to `node` in ascending child-id order, which is the multimap's order for
// equal keys, and recurses into storages.
void addChildren(StorageNode& node, int64_t id, const std::multimap<int64_t, int64_t>& children,
                 std::map<int64_t, StorageRow>& rows, int depth) {
    // Depth counts storage levels below the root; a 66th nested level throws instead of recursing
    // without bound.
    if (depth > MaxDepth) throw DamagedSourceError("MSysAccessStorage's storages nest too deep");
    const auto [first, last] = children.equal_range(id);
    for (auto it = first; it != last; ++it) {
        // Every id in `children` came from `rows`, so at() finds it. Each row has one parent and
        // is visited once, so its bytes can be moved out.
        StorageRow& row = rows.at(it->second);
        StorageNode child;
        child.name = row.name;
        child.isStream = row.type == StreamType;
        if (child.isStream)
            child.data = std::move(row.data);
        else
            addChildren(child, it->second, children, rows, depth + 1);
        node.children.push_back(std::move(child));
    }
}

} // namespace

StorageNode readAccessStorage(SourceDatabase& database) {
    const std::unique_ptr<RowSource> source = database.openTable("MSysAccessStorage");
    const std::vector<Field>& fields = source->fields();
    const char* table = "MSysAccessStorage";
    const int id = requiredField(fields, "Id", table);
    const int parent = requiredField(fields, "ParentId", table);
    const int name = requiredField(fields, "Name", table);
    const int type = requiredField(fields, "Type", table);
    const int data = requiredField(fields, "Lv", table);
    std::map<int64_t, StorageRow> rows;
    int64_t root = -1;
    for (; !source->atEnd(); source->moveNext()) {
        const Row& r = source->row();
        // Rows without an id or a type cannot be placed in the tree and are skipped.
        if (r[size_t(id)].isNull() || r[size_t(type)].isNull()) continue;
        StorageRow row;
        // A null parent becomes -1, which is never a key of `rows`, so such a row is left out of
        // the tree.
        row.parent = r[size_t(parent)].isNull() ? -1 : r[size_t(parent)].integer;
        row.type = r[size_t(type)].integer;
        if (!r[size_t(name)].isNull()) row.name = r[size_t(name)].text;
        if (!r[size_t(data)].isNull()) row.data = r[size_t(data)].text;
        // A later row with the same id replaces the earlier one in `rows`.
        const int64_t rowId = r[size_t(id)].integer;
        // The root is its own parent (as is the scratch storage beside it): the one named
        // so, else the first.
        if (row.parent == rowId &&
            (root < 0 || strcasecmp(row.name.c_str(), "MSysAccessStorage_ROOT") == 0))
            root = rowId;
        // The root is chosen before this type filter, so a self-parented row of another type can
        // still be the root; the tree's name is then empty.
        if (row.type == StorageType || row.type == StreamType) rows[rowId] = std::move(row);
    }
    if (root < 0) throw DamagedSourceError("MSysAccessStorage has no root storage");
    std::multimap<int64_t, int64_t> children;
    for (const auto& [rowId, row] : rows)
        if (rowId != root && rows.count(row.parent)) children.emplace(row.parent, rowId);
    StorageNode tree;
    tree.name = rows.count(root) ? rows[root].name : std::string();
    addChildren(tree, root, children, rows, 0);
    return tree;
}

std::string accessObjectsBytes(SourceDatabase& database) {
    const std::unique_ptr<RowSource> source = database.openTable("MSysAccessObjects");
    const std::vector<Field>& fields = source->fields();
    const int id = requiredField(fields, "ID", "MSysAccessObjects");
    const int data = requiredField(fields, "Data", "MSysAccessObjects");
    std::map<int64_t, std::string> pieces;
    for (; !source->atEnd(); source->moveNext()) {
        const Row& r = source->row();
        if (r[size_t(id)].isNull()) continue;
        if (r[size_t(data)].isNull()) continue;
        // Assigning by ID leaves the last row of a duplicated ID, and the map keeps the pieces in
        // ascending ID order for the joining below.
        pieces[r[size_t(id)].integer] = r[size_t(data)].text;
    }
    // The compound file starts with the first piece that holds its signature; the pieces
    // before it (a short header of Access's own in piece 0) are not part of it.
    static constexpr std::string_view Signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    auto first = pieces.begin();
    while (first != pieces.end() && first->second.compare(0, Signature.size(), Signature) != 0)
        ++first;
    // With no piece carrying the signature, every piece is joined from the lowest ID on.
    if (first == pieces.end()) first = pieces.begin();
    std::string bytes;
    for (auto it = first; it != pieces.end(); ++it)
        bytes += it->second;
    return bytes;
}

StorageNode readAccessObjects(SourceDatabase& database) {
    const std::string bytes = accessObjectsBytes(database);
    // An empty table yields an empty tree rather than a compound-file error.
    if (bytes.empty()) return {};
    return readCompoundFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

CodeProject readCodeProject(SourceDatabase& database, bool jet3) {
    CodeProject project;
    try {
        // Access 97 code is only detected by its tables; no modules are read, and without those
        // tables the store stays at its default.
        if (jet3) {
            if (hasTable(database, "MSysModules2") || hasTable(database, "MSysModules"))
                project.store = CodeProject::Store::Access97;
            return project;
        }
        StorageNode tree;
        if (hasTable(database, "MSysAccessStorage"))
            tree = readAccessStorage(database);
        else if (hasTable(database, "MSysAccessObjects"))
            tree = readAccessObjects(database);
        else
            return project;
        // The store is marked as a VBA project only when a VBA storage is found in the tree;
        // otherwise the project is returned as default.
        const StorageNode* vba = findVbaStorage(tree);
        if (!vba) return project;
        project.store = CodeProject::Store::VbaProject;
        project.modules = readVbaModules(*vba);
    } catch (const SourceError& e) {
        project.store = CodeProject::Store::VbaProject;
        project.fault = e.what();
    }
    return project;
}

} // namespace varrowmere
