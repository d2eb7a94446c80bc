/*
 * Turns a table's property blob and its libmdb definition into a design. parseFieldProperties
 * splits the blob into named blocks of name-to-value texts. readTableDesign takes the table's own
 * block (the one with the empty name) and one block per column of the same name, adds autonumber
 * kinds from the column flags, then reads the indexes from the definition page. A chunk, block or
 * entry whose lengths do not fit ends parsing there, keeping what came before.
 */
#include "MdbDesign.h"

#include "JetIndexes.h"
#include "JetText.h"
#include "TableDefinitionBytes.h"

#include <cstring>

namespace varrowmere {

namespace {

// Bits of a relationship's grbit, then the kind bytes of property entries: booleans become yes or
// no, text and memo are decoded, and any other kind is kept as raw bytes.
constexpr int64_t NoIntegrity = 0x00000002;
constexpr int64_t CascadeUpdates = 0x00000100;
constexpr int64_t CascadeDeletes = 0x00001000;
constexpr int64_t CascadeToNull = 0x00002000;
constexpr int BooleanProperty = 0x01;
constexpr int TextProperty = 0x0A;
constexpr int MemoProperty = 0x0C;

// memcpy needs no alignment; the result is in host byte order, and callers check the bounds first.
uint32_t load32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t load16(const std::string& b, size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

std::string text16(const std::string& b, size_t at, size_t length) {
    std::string out;
    decodeJet4Text(reinterpret_cast<const uint8_t*>(b.data() + at), length, out);
    return out;
}

// One block of values: its name (empty for the table's own) and name-index → value entries.
void readBlock(const std::string& b, size_t from, size_t end, const std::vector<std::string>& names,
               std::map<std::string, std::map<std::string, std::string>>& out) {
    // The block's first six bytes end with its name's length; a block too short for these adds
    // nothing to `out`.
    if (from + 6 > end) return;
    const size_t nameLength = load16(b, from + 4);
    size_t at = from + 6;
    if (at + nameLength > end) return;
    const std::string blockName = text16(b, at, nameLength);
    at += nameLength;
    // Blocks with the same name merge, and a later value for a name replaces the earlier one.
    auto& values = out[blockName];
    // An entry holds its whole 16-bit length, a kind byte at +3, a name index at +4, a size at +6
    // and the value from +8. For example, length 12 with size 4 holds four value bytes, and the
    // next entry starts 12 bytes on.
    while (at + 8 <= end) {
        const size_t length = load16(b, at);
        const int type = static_cast<uint8_t>(b[at + 3]);
        const size_t nameIndex = load16(b, at + 4);
        const size_t size = load16(b, at + 6);
        // The first entry that does not fit ends the block. Requiring length >= 8 also keeps `at`
        // moving forward.
        if (length < 8 || at + length > end || 8 + size > length || nameIndex >= names.size())
            return;
        std::string value;
        if (type == BooleanProperty)
            value = size > 0 && b[at + 8] ? "yes" : "no";
        else if (type == TextProperty || type == MemoProperty)
            value = text16(b, at + 8, size);
        else
            value = b.substr(at + 8, size);
        values[names[nameIndex]] = std::move(value);
        at += length;
    }
}

} // namespace

std::map<std::string, std::map<std::string, std::string>>
parseFieldProperties(const std::string& b) {
    std::map<std::string, std::map<std::string, std::string>> out;
    // Only blobs that start with one of the two four-byte signatures are read; anything else gives
    // an empty map.
    if (b.size() < 4 || (b.compare(0, 4, std::string("MR2\0", 4)) != 0 &&
                         b.compare(0, 4, std::string("KKD\0", 4)) != 0))
        return out;
    std::vector<std::string> names;
    size_t at = 4;
    while (at + 6 <= b.size()) {
        const size_t length = load32(b, at);
        const int type = load16(b, at + 4);
        if (length < 6 || at + length > b.size()) break;
        const size_t end = at + length;
        // A names chunk replaces the list that later value blocks index into.
        if (type == 0x80) {
            names.clear();
            for (size_t n = at + 6; n + 2 <= end;) {
                const size_t size = load16(b, n);
                if (n + 2 + size > end) break;
                names.push_back(text16(b, n + 2, size));
                n += 2 + size;
            }
        } else if (type <= 0x02) {
            readBlock(b, at + 6, end, names, out);
        }
        at = end;
    }
    return out;
}

namespace {

using PropertyBlock = std::map<std::string, std::string>;

std::string textProperty(const PropertyBlock& block, const char* name) {
    const auto found = block.find(name);
    return found == block.end() ? std::string() : found->second;
}

// A missing property reads as empty, so Required is false and AllowZeroLength is true unless
// stated; an empty DefaultValue keeps the field's own default.
void readFieldProperties(FieldDesign& field, const PropertyBlock& block) {
    field.required = textProperty(block, "Required") == "yes";
    const std::string value = textProperty(block, "DefaultValue");
    if (!value.empty()) field.defaultValue = value;
    field.description = textProperty(block, "Description");
    field.caption = textProperty(block, "Caption");
    field.format = textProperty(block, "Format");
    field.validationRule = textProperty(block, "ValidationRule");
    field.validationText = textProperty(block, "ValidationText");
    field.rowSource = textProperty(block, "RowSource");
    field.rowSourceType = textProperty(block, "RowSourceType");
    field.allowZeroLength = textProperty(block, "AllowZeroLength") != "no";
    field.columnHidden = textProperty(block, "ColumnHidden") == "yes";
    // Numbers are kept as their little-endian bytes: DecimalPlaces one, ColumnWidth two.
    if (const std::string places = textProperty(block, "DecimalPlaces"); places.size() == 1)
        field.decimalPlaces = static_cast<uint8_t>(places[0]);
    // Any other size, a missing value included, leaves the field's value as it was.
    if (const std::string width = textProperty(block, "ColumnWidth"); width.size() == 2)
        field.columnWidth = static_cast<int16_t>(load16(width, 0));
}

} // namespace

TableDesign readTableDesign(MdbTableDef& table, const std::string& properties) {
    TableDesign design;
    const auto fieldProperties = parseFieldProperties(properties);
    if (const auto own = fieldProperties.find(""); own != fieldProperties.end()) {
        design.description = textProperty(own->second, "Description");
        design.validationRule = textProperty(own->second, "ValidationRule");
        design.validationText = textProperty(own->second, "ValidationText");
    }
    if (table.columns) {
        for (guint i = 0; i < table.columns->len; ++i) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table.columns, i));
            FieldDesign field;
            field.name = column->name;
            // A column flagged both ways ends up as a Guid autonumber.
            if (column->is_long_auto) field.autoNumber = AutoNumberKind::Increment;
            if (column->is_uuid_auto) field.autoNumber = AutoNumberKind::Guid;
            const auto found = fieldProperties.find(field.name);
            if (found != fieldProperties.end()) readFieldProperties(field, found->second);
            design.fields.push_back(std::move(field));
        }
    }

    MdbHandle* mdb = table.entry->mdb;
    const JetLayout layout =
        mdb->f->jet_version == MDB_VER_JET3 ? JetLayout::Jet3 : JetLayout::Jet4;
    const TableIndexes indexes = readTableIndexes(
        readTableDefinitionBytes(mdb, table.entry->table_pg), layout, mdb->f->code_page);
    // Indexes name columns by column number, not by their position in table.columns.
    std::map<unsigned, std::string> columnNames;
    for (guint i = 0; table.columns && i < table.columns->len; ++i) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table.columns, i));
        columnNames[static_cast<unsigned>(column->col_num)] = column->name;
    }
    addTableIndexes(indexes, columnNames, design);
    return design;
}

// For example, grbit 0x1100 gives an enforced relationship that cascades updates and deletes but
// not to null.
Relationship relationshipFlags(Relationship r, int64_t grbit) {
    r.enforced = (grbit & NoIntegrity) == 0;
    r.cascadeUpdate = (grbit & CascadeUpdates) != 0;
    r.cascadeDelete = (grbit & CascadeDeletes) != 0;
    r.cascadeNull = (grbit & CascadeToNull) != 0;
    return r;
}

} // namespace varrowmere
