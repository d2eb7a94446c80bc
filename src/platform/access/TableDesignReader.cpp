/*
 * Builds a table's design from its definition and its raw property blob. The blob is parsed into
 * blocks of named text properties. The block under the empty name gives the table's own
 * description and validation, and each other block is matched to a column by name. Columns are
 * walked in definition order, so the fields keep that order. A column-number-to-name map lets the
 * indexes read from the definition's own bytes name their columns. relationshipFlags separately
 * turns a relationship's grbit into its four flags.
 */
#include "TableDesignReader.h"

#include "ByteCursor.h"
#include "FieldProperties.h"
#include "JetIndexes.h"

namespace varrowmere {

namespace {

constexpr int64_t NoIntegrity = 0x00000002;
constexpr int64_t CascadeUpdates = 0x00000100;
constexpr int64_t CascadeDeletes = 0x00001000;
constexpr int64_t CascadeToNull = 0x00002000;

// The caller must leave two bytes at `at`; the only use checks that the text is exactly two bytes
// long.
uint16_t load16(const std::string& b, size_t at) {
    return le16(reinterpret_cast<const uint8_t*>(b.data()) + at);
}

} // namespace

namespace {

using PropertyBlock = std::map<std::string, std::string>;

// A missing property and an empty one both give empty text, so callers cannot tell them apart.
std::string textProperty(const PropertyBlock& block, const char* name) {
    const auto found = block.find(name);
    return found == block.end() ? std::string() : found->second;
}

// Each rule reads its text differently. Required and ColumnHidden hold only for exactly "yes".
// AllowZeroLength holds unless it is exactly "no", so a field without the property allows
// zero-length text.
void readFieldProperties(FieldDesign& field, const PropertyBlock& block) {
    field.required = textProperty(block, "Required") == "yes";
    const std::string value = textProperty(block, "DefaultValue");
    // An empty DefaultValue leaves the field's default as it was rather than setting it to empty
    // text.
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
    // Any other size leaves columnWidth as it was. For example, bytes 0x68 0x01 give 0x0168, which
    // is 360. The cast to int16_t turns 0xFFFF into -1.
    if (const std::string width = textProperty(block, "ColumnWidth"); width.size() == 2)
        field.columnWidth = static_cast<int16_t>(load16(width, 0));
}

} // namespace

TableDesign readTableDesign(const JetFile& file, const TableDefinition& table,
                            const std::string& properties) {
    TableDesign design;
    const auto fieldProperties = parseFieldProperties(properties, file.codePage());
    // The empty name is the key of the table's own block, not of any column.
    if (const auto own = fieldProperties.find(""); own != fieldProperties.end()) {
        design.description = textProperty(own->second, "Description");
        design.validationRule = textProperty(own->second, "ValidationRule");
        design.validationText = textProperty(own->second, "ValidationText");
    }
    std::map<unsigned, std::string> columnNames;
    for (const ColumnDefinition& column : table.columns) {
        FieldDesign field;
        field.name = column.name;
        if (column.flags & ColumnDefinition::AutoIncrement)
            field.autoNumber = AutoNumberKind::Increment;
        // A column with both flags set ends up as Guid, since that test runs second.
        if (column.flags & ColumnDefinition::AutoGuid) field.autoNumber = AutoNumberKind::Guid;
        const auto found = fieldProperties.find(field.name);
        if (found != fieldProperties.end()) readFieldProperties(field, found->second);
        design.fields.push_back(std::move(field));
        // The indexes name columns by number; if two columns share a number, the later name wins.
        columnNames[column.number] = column.name;
    }
    // The index entries are laid out differently in Jet3 and Jet4 files, so the file's version
    // picks how they are read.
    const JetLayout layout = file.jet3() ? JetLayout::Jet3 : JetLayout::Jet4;
    addTableIndexes(readTableIndexes(table.bytes, layout, file.codePage()), columnNames, design);
    return design;
}

Relationship relationshipFlags(Relationship r, int64_t grbit) {
    // The enforced flag is set when NoIntegrity is clear. The three cascade flags each follow
    // their own bit, and the rest of `r` passes through unchanged.
    r.enforced = (grbit & NoIntegrity) == 0;
    r.cascadeUpdate = (grbit & CascadeUpdates) != 0;
    r.cascadeDelete = (grbit & CascadeDeletes) != 0;
    r.cascadeNull = (grbit & CascadeToNull) != 0;
    return r;
}

} // namespace varrowmere
