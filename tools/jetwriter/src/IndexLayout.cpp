/*
 * Builds a table's index section from index plans and foreign-key descriptions. The constructor
 * validates each index, turns it into a logical entry and points that entry at a real index tree,
 * reusing an earlier tree when the rules allow. Plain and primary-key plans share only an
 * identical tree, while foreign-key indexes accept any tree on the same key and prefer a unique
 * one. Logical entries end up sorted by case-folded name, and appendCounts and appendDefinitions
 * then serialize trees and entries from that state. emptyLeafPage builds the starting page that a
 * caller writes for each tree.
 */
#include "IndexLayout.h"

#include "ByteOrder.h"
#include "PageFile.h"
#include "TextCodec.h"
#include "jetwriter/AccessWriter.h"

#include <algorithm>
#include <set>

namespace varrowmere::jet {

namespace {

// Byte sizes of one real and one logical entry as appendDefinitions lays them out; a real entry
// holds kMaxKeyColumns key slots of 3 bytes each.
constexpr std::size_t kRealEntrySize = 52;
constexpr std::size_t kLogicalEntrySize = 28;
constexpr std::size_t kMaxKeyColumns = 10;
// Real index flags; Access 2000 and later set 0x80 on every index.
constexpr std::uint8_t kUniqueFlag = 0x01, kIgnoreNullsFlag = 0x02, kRequiredFlag = 0x08,
                       kIndexFlag = 0x80;
constexpr std::uint8_t kAscending = 0x01;
constexpr std::uint8_t kPlainType = 0x00, kPrimaryKeyType = 0x01, kForeignKeyType = 0x02;
constexpr std::uint8_t kReferencedSide = 1, kReferringSide = 2;
constexpr std::uint8_t kNoCascade = 0x04; // what Access keeps there for other indexes
constexpr std::size_t kFirstLeafEntry = 0x1E0;

// Upper-cases only ASCII a to z, so names that differ just in that letter case collide in the
// duplicate check and sort together; other characters compare unchanged.
std::u16string folded(std::u16string s) {
    for (auto& c : s)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return s;
}

// Writes a 16-bit byte count, two bytes per UTF-16 unit, then the text: a name of 5 units gets a
// count of 10.
void appendName(std::vector<std::uint8_t>& out, const std::u16string& name) {
    append16(out, std::uint16_t(2 * name.size()));
    TextCodec::appendUtf16(name, out);
}

} // namespace

IndexDefinitions::IndexDefinitions(const std::string& tableName,
                                   const std::vector<IndexPlan>& plans,
                                   const std::vector<std::string>& columnNames,
                                   const std::vector<ForeignKeyIndex>& foreignKeys) {
    // Folded names seen so far; a later index whose name folds to an equal string is rejected.
    std::set<std::u16string> names;
    bool primary = false;
    // Numbers follow construction order, plans first and then foreign keys, and are fixed before
    // the sort by name, so the stored order and the numbers can differ.
    std::uint32_t number = 0;
    auto entryFor = [&](const std::string& name, const std::vector<std::string>& columns,
                        const std::vector<bool>& descending) {
        const auto fail = [&](const std::string& what) {
            throw JetWriterError("table \"" + tableName + "\", index \"" + name + "\": " + what);
        };
        LogicalEntry l;
        l.name16 = TextCodec::toUtf16(name);
        l.number = number++;
        // Length is counted in UTF-16 units, so a character outside the basic plane counts as two.
        if (l.name16.empty() || l.name16.size() > 64) fail("name must have 1 to 64 characters");
        if (!names.insert(folded(l.name16)).second) fail("duplicate index name");
        if (columns.empty() || columns.size() > kMaxKeyColumns)
            fail("an index has 1 to 10 columns");
        if (!descending.empty() && descending.size() != columns.size())
            fail("one order flag per column");
        RealEntry e;
        // Each key column becomes its position in columnNames: with columns ID, Name, Price, an
        // index on Price, ID stores 2, 0.
        for (const std::string& column : columns) {
            std::size_t k = 0;
            while (k < columnNames.size() && columnNames[k] != column)
                ++k;
            if (k == columnNames.size()) fail("no column \"" + column + "\"");
            e.columnNumbers.push_back(std::uint16_t(k));
        }
        // No order flags means every key column is ascending.
        e.descending = descending.empty() ? std::vector<bool>(columns.size(), false) : descending;
        // Only the index flag is set here; the unique, required and ignore-nulls bits are added by
        // the caller and then decide which trees can be shared.
        e.flags = kIndexFlag;
        return std::make_pair(l, e);
    };
    for (const IndexPlan& plan : plans) {
        auto [l, e] = entryFor(plan.name, plan.columns, plan.descending);
        // Tested before primary is updated, so the first primary key passes and any later one
        // throws.
        if (plan.primaryKey && primary)
            throw JetWriterError("table \"" + tableName + "\", index \"" + plan.name +
                                 "\": a second primary key");
        primary |= plan.primaryKey;
        // A primary key is also unique and required: 0x80|0x01|0x08 = 0x89, so it never shares a
        // tree with a plain unique index on the same columns (0x81).
        if (plan.unique || plan.primaryKey) e.flags |= kUniqueFlag;
        if (plan.primaryKey) e.flags |= kRequiredFlag;
        if (plan.ignoreNulls) e.flags |= kIgnoreNullsFlag;
        l.kind = plan.primaryKey ? kPrimaryKeyType : kPlainType;
        l.real = treeFor(e);
        logical_.push_back(std::move(l));
    }
    for (const ForeignKeyIndex& key : foreignKeys) {
        // Foreign-key indexes take no order flags, so their keys are all ascending.
        auto [l, e] = entryFor(key.name, key.columns, {});
        l.kind = kForeignKeyType;
        l.foreignKey = key;
        l.real = foreignKeyTree(e);
        logical_.push_back(std::move(l));
    }
    // Sorting last leaves real_ in creation order, which is what each l.real indexes; only the
    // logical list moves.
    std::stable_sort(logical_.begin(), logical_.end(),
                     [](const LogicalEntry& a, const LogicalEntry& b) {
                         return folded(a.name16) < folded(b.name16);
                     });
}

// An index uses an earlier tree on the same columns in the same order with the same rules;
// otherwise a tree of its own.
std::uint32_t IndexDefinitions::treeFor(const RealEntry& entry) {
    // Linear search; the first tree with equal columns, orders and flags wins.
    for (std::size_t i = 0; i < real_.size(); ++i)
        if (real_[i].sameTree(entry)) return std::uint32_t(i);
    real_.push_back(entry);
    return std::uint32_t(real_.size() - 1);
}

// A foreign-key index uses a tree on the same columns in the same order, a unique one first
// (the key it refers to), or a plain tree of its own.
std::uint32_t IndexDefinitions::foreignKeyTree(const RealEntry& entry) {
    // found starts as "none"; the first matching tree is remembered, and a unique one replaces it
    // and ends the search. With tree 0 plain on (A) and tree 1 unique on (A) this gives 1; with
    // only tree 0 it gives 0.
    std::size_t found = real_.size();
    for (std::size_t i = 0; i < real_.size(); ++i) {
        if (real_[i].columnNumbers != entry.columnNumbers ||
            real_[i].descending != entry.descending)
            continue;
        if (found == real_.size() || (real_[i].flags & kUniqueFlag)) found = i;
        if (real_[i].flags & kUniqueFlag) break;
    }
    // With no tree on the key, the entry is appended carrying only the index flag, so the new tree
    // is neither unique nor required.
    if (found < real_.size()) return std::uint32_t(found);
    real_.push_back(entry);
    return std::uint32_t(real_.size() - 1);
}

// One 12-byte record per real tree, in real_ order: zero, the table's row count, zero.
void IndexDefinitions::appendCounts(std::vector<std::uint8_t>& d, std::uint32_t rowCount) const {
    for (std::size_t i = 0; i < real_.size(); ++i) {
        append32(d, 0);
        append32(d, rowCount);
        append32(d, 0);
    }
}

void IndexDefinitions::appendDefinitions(std::vector<std::uint8_t>& d,
                                         const std::vector<std::uint32_t>& firstPages) const {
    for (std::size_t i = 0; i < real_.size(); ++i) {
        const RealEntry& r = real_[i];
        // Zero-initialized, so bytes 0-3, 34-37, 42-45 and 47-51 stay zero.
        std::uint8_t e[kRealEntrySize] = {};
        for (std::size_t k = 0; k < kMaxKeyColumns; ++k) {
            // Slot k starts at 4 + 3k: column 0 at byte 4, column 9 at byte 31, so the slots end
            // at byte 33.
            std::uint8_t* slot = e + 4 + 3 * k;
            if (k < r.columnNumbers.size()) {
                put16(slot, r.columnNumbers[k]);
                // Order byte: 1 for ascending, 0 for descending.
                slot[2] = r.descending[k] ? 0x00 : kAscending;
            } else {
                // Unused slots get column 0xFFFF, and their order byte stays 0.
                put16(slot, 0xFFFF);
            }
        }
        // Trees beyond the end of a shorter firstPages get page 0.
        put32(e + 38, i < firstPages.size() ? firstPages[i] : 0);
        e[46] = r.flags;
        d.insert(d.end(), e, e + kRealEntrySize);
    }
    // Each logical entry keeps its own number at offset 4 and refers to its tree by position in
    // real_ at offset 8.
    for (const LogicalEntry& l : logical_) {
        std::uint8_t e[kLogicalEntrySize] = {};
        put32(e, 1625);
        put32(e + 4, l.number);
        put32(e + 8, l.real);
        put32(e + 13, 0xFFFFFFFFu); // no other index
        e[21] = e[22] = kNoCascade;
        if (l.kind == kForeignKeyType) {
            const ForeignKeyIndex& k = l.foreignKey;
            // Byte 12 marks the side: 1 when this table holds the referenced key, 2 when it refers
            // to it.
            e[12] = k.referencedSide ? kReferencedSide : kReferringSide;
            put32(e + 13, k.otherIndex);
            put32(e + 17, k.otherTablePage);
            e[21] = k.cascadeUpdate ? 0x01 : 0x00;
            // Cascade delete is bit 0 and set-null is bit 1, so both together give 0x03; for
            // foreign-key entries these bits replace the 0x04 default.
            e[22] = std::uint8_t((k.cascadeDelete ? 0x01 : 0x00) | (k.cascadeNull ? 0x02 : 0x00));
        }
        e[23] = l.kind;
        d.insert(d.end(), e, e + kLogicalEntrySize);
    }
    // Names follow all the logical entries in the same sorted order, so the n-th name belongs to
    // the n-th logical entry.
    for (const LogicalEntry& l : logical_)
        appendName(d, l.name16);
}

// The page is all zero except two leading bytes, a 16-bit free-space count and the page of the
// owning table definition.
std::vector<std::uint8_t> IndexDefinitions::emptyLeafPage(std::uint32_t definitionPage) {
    std::vector<std::uint8_t> page(kPageSize, 0);
    page[0] = 0x04;
    page[1] = 0x01;
    // Free space runs from the first leaf entry to the end of the page: 4096 - 0x1E0 = 3616 bytes.
    put16(page.data() + 2, std::uint16_t(kPageSize - kFirstLeafEntry));
    put32(page.data() + 4, definitionPage);
    return page;
}

} // namespace varrowmere::jet
