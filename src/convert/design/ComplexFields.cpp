/*
 * Builds the row sources that lay out attachment and multi-value fields. joinComplexValues first
 * reads all the value rows of a field into a map from key to joined text. ExpandedRows then
 * replaces each such column of the table's rows with that text followed by its key. A ParentKeys
 * records, through observe on each written row, which primary key holds each complex key, and
 * KeyedValueRows later puts that primary key in front of each value row. Because find knows only
 * observed keys, the table's rows must be written before its value rows are read. KeyedValueRows
 * also keeps a reference to the ParentKeys, so that object must outlive it.
 */
#include "convert/design/ComplexFields.h"

#include "convert/values/Statements.h"

namespace varrowmere {

std::string complexTableName(const std::string& table, const std::string& field) {
    return table + "_" + field;
}

std::string complexKeyName(const std::string& field) {
    return field + "_Key";
}

// Rows with fewer than two values or a non-integer key are skipped. For example, the rows (7,
// "a.txt") and (7, "b.png") give {7: "a.txt; b.png"}.
std::map<int64_t, std::string> joinComplexValues(RowSource& values) {
    std::map<int64_t, std::string> joined;
    for (; !values.atEnd(); values.moveNext()) {
        const Row& row = values.row();
        if (row.size() < 2 || row[0].kind != Value::Kind::Integer) continue;
        std::string& text = joined[row[0].integer];
        if (!text.empty()) text += "; ";
        appendPlainValueText(text, row[1]); // the file's name, or the value
    }
    return joined;
}

ExpandedRows::ExpandedRows(std::unique_ptr<RowSource> rows,
                           std::map<size_t, std::map<int64_t, std::string>> joined)
    : rows_(std::move(rows)), joined_(std::move(joined)) {
    const auto& source = rows_->fields();
    for (size_t i = 0; i < source.size(); ++i) {
        if (!joined_.count(i)) {
            fields_.push_back(source[i]);
            continue;
        }
        // The text field keeps the source field's name and the key field follows it, matching the
        // order in which fill writes them.
        Field text;
        text.name = source[i].name;
        text.type = FieldType::Memo;
        text.definedSize = 536870910;
        fields_.push_back(text);
        Field key;
        key.name = complexKeyName(source[i].name);
        key.type = FieldType::LongInteger;
        key.definedSize = 4;
        fields_.push_back(key);
    }
    // row_ is sized once and overwritten in place. fill runs here so that row() is valid before
    // the first moveNext.
    row_.resize(fields_.size());
    fill();
}

void ExpandedRows::fill() {
    // At the end of the rows nothing is refilled, and row_ keeps the last row's values.
    if (rows_->atEnd()) return;
    const Row& source = rows_->row();
    size_t to = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const auto values = joined_.find(i);
        if (values == joined_.end()) {
            row_[to++] = source[i];
            continue;
        }
        const Value& key = source[i];
        // A key that is not an integer, such as Null, or one with no joined values gives a Null
        // text. The key itself is copied unchanged into the next place.
        const auto text = key.kind == Value::Kind::Integer ? values->second.find(key.integer)
                                                           : values->second.end();
        if (text == values->second.end())
            row_[to].setNull();
        else
            row_[to].setText(text->second);
        row_[to + 1] = key;
        to += 2;
    }
}

void ExpandedRows::moveNext() {
    rows_->moveNext();
    fill();
}

const std::vector<ReadFault>& ExpandedRows::readFaults() const {
    const auto& faults = rows_->readFaults();
    // With no faults, or no expanded field, the source's own list is returned without a copy.
    if (faults.empty() || joined_.empty()) return faults;
    faults_ = faults;
    for (ReadFault& fault : faults_) {
        // A negative field marks a fault tied to no field and is left as it is.
        if (fault.field < 0) continue;
        // Each expanded field before this one takes two places.
        int shift = 0;
        // For example, with fields 1 and 3 expanded, a fault on source field 4 shifts by 2 to 6. A
        // fault on field 3 shifts by 1 to 4, which is that field's text column.
        for (const auto& [index, values] : joined_)
            shift += index < static_cast<size_t>(fault.field);
        fault.field += shift;
    }
    return faults_;
}

ComplexValueTable::ComplexValueTable(std::unique_ptr<RowSource> values, const std::string& field)
    : values_(std::move(values)), fields_(values_->fields()) {
    // The first value column is renamed "field_Key" so that it carries the same name as the
    // parent's key column.
    if (!fields_.empty()) fields_[0].name = complexKeyName(field);
}

ParentKeys::ParentKeys(const std::vector<Field>& fields, const std::vector<std::string>& primaryKey,
                       const std::vector<std::string>& complexFields) {
    // Returns fields.size() when the name is not found.
    auto indexOf = [&](const std::string& name) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == name) return i;
        return fields.size();
    };
    for (const std::string& name : primaryKey) {
        const size_t i = indexOf(name);
        // One missing key column clears everything, so empty() holds and observe records nothing.
        if (i == fields.size()) {
            keyColumns_.clear();
            keyFields_.clear();
            return;
        }
        keyColumns_.push_back(i);
        keyFields_.push_back(fields[i]);
    }
    for (const std::string& field : complexFields) {
        const size_t i = indexOf(complexKeyName(field));
        // A complex field without a "field_Key" column is skipped and never observed.
        if (i != fields.size()) complexKeyColumns_[field] = i;
    }
}

void ParentKeys::observe(const Row& row) {
    if (keyColumns_.empty()) return;
    for (const auto& [field, column] : complexKeyColumns_) {
        const Value& key = row[column];
        if (key.kind != Value::Kind::Integer) continue;
        // When two rows carry the same complex key, the later row's primary key replaces the
        // earlier one.
        Row& values = keys_[field][key.integer];
        values.clear();
        for (size_t i : keyColumns_)
            values.push_back(row[i]);
    }
}

const Row* ParentKeys::find(const std::string& field, int64_t key) const {
    const auto byField = keys_.find(field);
    if (byField == keys_.end()) return nullptr;
    const auto found = byField->second.find(key);
    return found == byField->second.end() ? nullptr : &found->second;
}

KeyedValueRows::KeyedValueRows(std::unique_ptr<RowSource> values, const ParentKeys& keys,
                               std::string field)
    : values_(std::move(values)), keys_(keys), field_(std::move(field)), fields_(keys.keyFields()) {
    for (const Field& f : values_->fields())
        fields_.push_back(f);
    row_.resize(fields_.size());
    fill();
}

const std::vector<ReadFault>& KeyedValueRows::readFaults() const {
    const auto& faults = values_->readFaults();
    if (faults.empty()) return faults;
    faults_ = faults;
    for (ReadFault& fault : faults_)
        if (fault.field >= 0) fault.field += static_cast<int>(keys_.keyFields().size());
    return faults_;
}

void KeyedValueRows::fill() {
    if (values_->atEnd()) return;
    const Row& values = values_->row();
    const size_t keyCount = keys_.keyFields().size();
    // The first value column holds the complex key. If it is missing, not an integer or unknown,
    // the key columns become Null.
    const Row* key = !values.empty() && values[0].kind == Value::Kind::Integer
                         ? keys_.find(field_, values[0].integer)
                         : nullptr;
    for (size_t i = 0; i < keyCount; ++i) {
        if (key)
            row_[i] = (*key)[i];
        else
            row_[i].setNull();
    }
    // Stops at row_'s size in case a value row holds more values than its fields declare.
    for (size_t i = 0; i < values.size() && keyCount + i < row_.size(); ++i)
        row_[keyCount + i] = values[i];
}

void KeyedValueRows::moveNext() {
    values_->moveNext();
    fill();
}

} // namespace varrowmere
