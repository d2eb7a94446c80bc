/*
 * Serializes a table's field and table property rules into one byte blob. propertyBlob walks the
 * rules and turns each property into an entry through appendProperty. appendProperty registers the
 * property's name in a NameList and refers to it by that name's position. block wraps each
 * column's entries in a named block, and the table's own entries in an unnamed one. The name list
 * is serialized only after every entry exists, so the name chunk ahead of the blocks holds exactly
 * the names the entries index. The output is the four signature bytes, the name chunk, the table
 * block, then the column blocks.
 */
#include "PropertyBlob.h"

#include "ByteOrder.h"
#include "TextCodec.h"
#include "jetwriter/AccessWriter.h"

#include <algorithm>

namespace varrowmere::jet {

namespace {

// The property names of the blob, in the order they are first used.
class NameList {
  public:
    // Returns the name's existing position or appends it at the end. The comparison is exact and
    // case-sensitive, so names that differ only in case get separate slots.
    std::uint16_t indexOf(const std::string& name) {
        const auto found = std::find(names_.begin(), names_.end(), name);
        if (found != names_.end()) return std::uint16_t(found - names_.begin());
        names_.push_back(name);
        return std::uint16_t(names_.size() - 1);
    }
    // Each name is a 16-bit byte length followed by its UTF-16 text. The chunk's 32-bit length
    // counts its own 6-byte head (the length plus the 0x80 word) as well as the body. With just
    // Required and DefaultValue, the body is 2+16 plus 2+24 bytes, so the length written is 50.
    std::vector<std::uint8_t> chunk() const {
        std::vector<std::uint8_t> body;
        for (const std::string& name : names_) {
            std::vector<std::uint8_t> text;
            TextCodec::appendUtf16(TextCodec::toUtf16(name), text);
            append16(body, std::uint16_t(text.size()));
            body.insert(body.end(), text.begin(), text.end());
        }
        std::vector<std::uint8_t> out;
        append32(out, std::uint32_t(6 + body.size()));
        append16(out, 0x80);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

  private:
    std::vector<std::string> names_;
};

// Each entry is an 8-byte head (entry length, a zero byte, the kind byte, name index, value
// length) followed by the value. The entry length includes the head, so a Boolean entry is 9 bytes
// and a 5-character Text entry is 8+10 = 18.
void appendProperty(std::vector<std::uint8_t>& entries, NameList& names, const Property& p) {
    std::vector<std::uint8_t> value;
    switch (p.kind) {
    case Property::Kind::Text:
        TextCodec::appendUtf16(TextCodec::toUtf16(p.text), value);
        break;
    case Property::Kind::Boolean:
    // Boolean and Byte both keep only the low 8 bits of p.value, while Integer keeps the low 16.
    case Property::Kind::Byte:
        value.push_back(std::uint8_t(p.value));
        break;
    case Property::Kind::Integer:
        append16(value, std::uint16_t(p.value));
        break;
    }
    append16(entries, std::uint16_t(8 + value.size()));
    entries.push_back(0); // not a DDL property
    entries.push_back(std::uint8_t(p.kind));
    append16(entries, names.indexOf(p.name));
    append16(entries, std::uint16_t(value.size()));
    entries.insert(entries.end(), value.begin(), value.end());
}

// One block: its name (empty for the table's own) and its entries.
std::vector<std::uint8_t> block(const std::string& name, const std::vector<std::uint8_t>& entries,
                                bool table) {
    // The outer 32-bit length counts a 6-byte head (itself plus the type word: 0 for the table, 1
    // for a column) and the inner part. The inner part's length counts its own 4 bytes, the 16-bit
    // name length, the name and the entries. An unnamed block with one 9-byte Boolean entry has
    // inner 6+0+9 = 15 and outer 21.
    std::vector<std::uint8_t> text;
    TextCodec::appendUtf16(TextCodec::toUtf16(name), text);
    const std::uint32_t inner = std::uint32_t(6 + text.size() + entries.size());
    std::vector<std::uint8_t> out;
    append32(out, 6 + inner);
    append16(out, table ? 0x00 : 0x01);
    append32(out, inner);
    append16(out, std::uint16_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

} // namespace

std::vector<std::uint8_t> propertyBlob(const std::string& tableName, const TableRules& rules,
                                       const std::vector<std::string>& columnNames) {
    NameList names;
    // Required and DefaultValue keep the first two names, as the writer always gave them.
    names.indexOf("Required");
    names.indexOf("DefaultValue");
    std::vector<std::uint8_t> columns;
    // A rule whose column is not in columnNames aborts the whole blob, even if that rule would
    // have added no entry.
    for (const FieldRule& rule : rules.fields) {
        if (std::find(columnNames.begin(), columnNames.end(), rule.column) == columnNames.end())
            throw JetWriterError("table \"" + tableName + "\": rule for no column \"" +
                                 rule.column + "\"");
        std::vector<std::uint8_t> entries;
        // Within a column, Required precedes DefaultValue, which precedes the rule's other
        // properties; the entries keep this order.
        if (rule.required) appendProperty(entries, names, Property::flag("Required", true));
        if (!rule.defaultValue.empty())
            appendProperty(entries, names, Property::textOf("DefaultValue", rule.defaultValue));
        for (const Property& p : rule.properties)
            appendProperty(entries, names, p);
        // Columns whose rules produce no entries get no block at all.
        if (entries.empty()) continue;
        const std::vector<std::uint8_t> b = block(rule.column, entries, false);
        columns.insert(columns.end(), b.begin(), b.end());
    }
    std::vector<std::uint8_t> own;
    for (const Property& p : rules.properties)
        appendProperty(own, names, p);
    // With no entries anywhere the result is empty, so the two preset names alone never produce a
    // blob.
    if (columns.empty() && own.empty()) return {};
    std::vector<std::uint8_t> blob = {'M', 'R', '2', 0};
    const std::vector<std::uint8_t> nameChunk = names.chunk();
    blob.insert(blob.end(), nameChunk.begin(), nameChunk.end());
    // The table's own block comes first, with no name.
    const std::vector<std::uint8_t> table = block("", own, true);
    blob.insert(blob.end(), table.begin(), table.end());
    blob.insert(blob.end(), columns.begin(), columns.end());
    return blob;
}

} // namespace varrowmere::jet
