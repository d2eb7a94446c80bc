/*
 * Reads the index part of a table definition and turns it into the conversion's primary key and
 * indexes. readTableIndexes walks the definition once, in the order Access stores it, through a
 * DefinitionCursor that throws TableDefinitionError rather than read past the end. It takes its
 * offsets from the Jet 3 or Jet 4 DefinitionLayout. addTableIndexes then joins each logical index
 * to its real index by number, and each key column to a name by column number, writing into the
 * TableDesign.
 */
#include "JetIndexes.h"

#include "ByteCursor.h"
#include "JetText.h"

#include <algorithm>

namespace varrowmere {

namespace {

// Where things are in a table definition, and how long its entries are.
struct DefinitionLayout {
    size_t columnCountAt;
    size_t logicalCountAt;
    size_t realCountAt;
    size_t headerSize;        // the per-real-index row counts start here
    size_t rowCountEntrySize; // one per real index
    size_t columnEntrySize;
    size_t columnNumberAt; // inside a column entry
    size_t nameLengthSize; // before each column and index name
    size_t realEntrySize;
    size_t realColumnsAt; // inside a real index entry: 10 × (column number, order flag)
    size_t realFlagsAt;
    size_t logicalEntrySize;
    size_t logicalNumberAt; // then the real index number, the foreign-key fields, the kind
};

// Each real-index key slot is 3 bytes, a 2-byte column number and an order flag byte, so the ten
// slots take 30 bytes from realColumnsAt.
constexpr DefinitionLayout Jet3Layout{25, 27, 31, 43, 8, 18, 1, 1, 39, 0, 38, 20, 0};
constexpr DefinitionLayout Jet4Layout{45, 47, 51, 63, 12, 25, 5, 2, 52, 4, 46, 28, 4};

constexpr unsigned KeyColumnSlots = 10;
constexpr unsigned UnusedColumn = 0xFFFF;
constexpr uint8_t AscendingColumn = 0x01;
constexpr uint8_t PrimaryKeyKind = 1;
constexpr uint8_t ForeignKeyKind = 2;
constexpr uint8_t ReferencedTableSide = 1;
constexpr uint8_t CascadeFlag = 0x01;
constexpr uint8_t CascadeNullFlag = 0x02;
// Counts beyond these are not a definition Access wrote (it allows 32 indexes per table).
constexpr uint32_t MostIndexes = 1000;

// Reads the definition's entries in turn, refusing to step past its end.
class DefinitionCursor {
  public:
    explicit DefinitionCursor(const std::vector<uint8_t>& bytes)
        : bytes_(bytes, "the table definition") {}

    // Every read of the definition passes through here, so a count pointing past the end becomes
    // an error naming what was being read, and the returned pointer is good for count bytes.
    const uint8_t* take(size_t count, const char* what) {
        if (!bytes_.fits(bytes_.position(), count))
            throw TableDefinitionError("the table definition ends inside " + std::string(what) +
                                       " (" + std::to_string(bytes_.position() + count) +
                                       " bytes needed, " + std::to_string(bytes_.size()) +
                                       " there)");
        return bytes_.nextBytes(count).data();
    }

  private:
    ByteCursor bytes_;
};

// Skips the column names, or reads an index name.
std::string readName(DefinitionCursor& at, const DefinitionLayout& l, JetLayout layout,
                     int codePage) {
    const uint8_t* lengthBytes = at.take(l.nameLengthSize, "a name's length");
    // The length counts bytes, not characters: a Jet 4 name of 5 UTF-16 characters has length 10.
    const size_t length = l.nameLengthSize == 1 ? lengthBytes[0] : le16(lengthBytes);
    const uint8_t* text = at.take(length, "a name");
    std::string name;
    if (layout == JetLayout::Jet3)
        decodeJet3Text(text, length, codePage, name);
    else
        decodeJet4Text(text, length, name);
    return name;
}

RealIndex readRealIndex(DefinitionCursor& at, const DefinitionLayout& l) {
    const uint8_t* e = at.take(l.realEntrySize, "a real index entry");
    RealIndex index;
    for (unsigned k = 0; k < KeyColumnSlots; ++k) {
        // Unused slots are skipped rather than ending the key, so a key in slots 0 and 2 still
        // yields two columns in slot order.
        const uint8_t* slot = e + l.realColumnsAt + 3 * k;
        const unsigned number = le16(slot);
        if (number != UnusedColumn)
            index.columns.push_back({number, (slot[2] & AscendingColumn) != 0});
    }
    index.flags = e[l.realFlagsAt];
    return index;
}

LogicalIndex readLogicalIndex(DefinitionCursor& at, const DefinitionLayout& l) {
    // All offsets below are relative to the logical number and take 20 bytes, which fits both
    // entry sizes.
    const uint8_t* e = at.take(l.logicalEntrySize, "a logical index entry") + l.logicalNumberAt;
    LogicalIndex index;
    index.number = static_cast<int32_t>(le32(e));
    index.realIndex = static_cast<int32_t>(le32(e + 4));
    const uint8_t side = e[8];
    const int32_t otherIndex = static_cast<int32_t>(le32(e + 9));
    const uint32_t otherTable = le32(e + 13);
    const uint8_t updates = e[17], deletes = e[18], kind = e[19];
    // Other kinds stay Plain, and the foreign-key fields are kept only for kind 2.
    if (kind == PrimaryKeyKind) index.kind = LogicalIndexKind::PrimaryKey;
    if (kind == ForeignKeyKind) {
        index.kind = LogicalIndexKind::ForeignKey;
        index.onReferencedTable = side == ReferencedTableSide;
        index.otherIndex = otherIndex;
        index.otherTablePage = otherTable;
        index.cascadeUpdates = (updates & CascadeFlag) != 0;
        index.cascadeDeletes = (deletes & CascadeFlag) != 0;
        index.cascadeNull = (deletes & CascadeNullFlag) != 0;
    }
    return index;
}

} // namespace

TableIndexes readTableIndexes(const std::vector<uint8_t>& definition, JetLayout layout,
                              int codePage) {
    const DefinitionLayout& l = layout == JetLayout::Jet3 ? Jet3Layout : Jet4Layout;
    DefinitionCursor at(definition);
    // Taking the header first proves the three counts read next lie inside the bytes, since each
    // ends before headerSize.
    at.take(l.headerSize, "its header");
    const unsigned columns = le16(definition.data() + l.columnCountAt);
    const uint32_t logicalCount = le32(definition.data() + l.logicalCountAt);
    const uint32_t realCount = le32(definition.data() + l.realCountAt);
    // The cap also keeps the products in the takes below small.
    if (logicalCount > MostIndexes || realCount > MostIndexes)
        throw TableDefinitionError("the table definition counts " + std::to_string(logicalCount) +
                                   " indexes on " + std::to_string(realCount) + " index trees");
    at.take(size_t(realCount) * l.rowCountEntrySize, "the index row counts");
    at.take(size_t(columns) * l.columnEntrySize, "the column entries");
    for (unsigned i = 0; i < columns; ++i)
        readName(at, l, layout, codePage);

    TableIndexes indexes;
    for (uint32_t i = 0; i < realCount; ++i)
        indexes.real.push_back(readRealIndex(at, l));
    for (uint32_t i = 0; i < logicalCount; ++i)
        indexes.logical.push_back(readLogicalIndex(at, l));
    // The names follow all logical entries in the same order, so they need this second pass.
    for (LogicalIndex& index : indexes.logical)
        index.name = readName(at, l, layout, codePage);
    return indexes;
}

void addTableIndexes(const TableIndexes& indexes,
                     const std::map<unsigned, std::string>& columnNames, TableDesign& design) {
    // A negative or too large realIndex makes a logical index unusable; this check guards every
    // indexes.real lookup below.
    auto usable = [&](const LogicalIndex& index) {
        return index.realIndex >= 0 && size_t(index.realIndex) < indexes.real.size();
    };
    // A plain index on the tree that backs the primary key becomes unique through this, even when
    // the tree's own unique flag is clear.
    std::vector<bool> backsPrimaryKey(indexes.real.size(), false);
    for (const LogicalIndex& index : indexes.logical)
        if (index.kind == LogicalIndexKind::PrimaryKey && usable(index))
            backsPrimaryKey[size_t(index.realIndex)] = true;

    std::vector<const LogicalIndex*> ordered;
    for (const LogicalIndex& index : indexes.logical)
        if (index.kind != LogicalIndexKind::ForeignKey && usable(index)) ordered.push_back(&index);
    // Equal numbers keep stored order. Example: a plain index numbered 0 and a primary key
    // numbered 2, both on real index 0, come out plain first, and the plain one is unique.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const LogicalIndex* a, const LogicalIndex* b) { return a->number < b->number; });

    for (const LogicalIndex* index : ordered) {
        const RealIndex& real = indexes.real[size_t(index->realIndex)];
        IndexDesign carried;
        carried.name = index->name;
        for (const IndexKeyColumn& key : real.columns) {
            const auto name = columnNames.find(key.columnNumber);
            // Stopping at an unknown column leaves the list shorter than the key, and the check
            // below then drops the whole index rather than keep a partial key.
            if (name == columnNames.end()) break;
            carried.columns.push_back(name->second);
            carried.descending.push_back(!key.ascending);
        }
        if (carried.columns.empty() || carried.columns.size() != real.columns.size()) continue;
        carried.unique =
            (real.flags & RealIndex::UniqueFlag) || backsPrimaryKey[size_t(index->realIndex)];
        carried.ignoreNulls = (real.flags & RealIndex::IgnoreNullsFlag) != 0;
        carried.required = (real.flags & RealIndex::RequiredFlag) != 0;
        // Only the first usable primary-key index in number order becomes the key, keeping column
        // names but not order or flags; a later one is added as an ordinary index.
        if (index->kind == LogicalIndexKind::PrimaryKey && !design.hasPrimaryKey()) {
            design.primaryKeyName = carried.name;
            design.primaryKey = std::move(carried.columns);
        } else {
            design.indexes.push_back(std::move(carried));
        }
    }
}

} // namespace varrowmere
