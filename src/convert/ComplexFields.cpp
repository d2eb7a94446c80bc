/*
 * Gives each attachment or multi-value field of a table one text per key, the key's values in
 * reading order joined by "; ". ExpandedRows swaps each such field for a Memo text column and a
 * LongInteger key column, filling both from the joined map as each row is read. ComplexValueTable
 * renames the first column of a field's value rows to the same key name.
 */
#include "ComplexFields.h"

#include "Statements.h"

namespace varrowmere {

std::string complexTableName(const std::string& table, const std::string& field) {
    return table + "_" + field;
}

std::string complexKeyName(const std::string& field) {
    return field + "_Key";
}

// Rows with fewer than two values or a non-integer key are passed over; key 7 with values "a.pdf"
// and "b.png" gives "a.pdf; b.png".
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
    // Fields A, B (B complex) become A, B as Memo, then B_Key: one more field per joined field.
    const auto& source = rows_->fields();
    for (size_t i = 0; i < source.size(); ++i) {
        if (!joined_.count(i)) {
            fields_.push_back(source[i]);
            continue;
        }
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
    row_.resize(fields_.size());
    fill();
}

void ExpandedRows::fill() {
    // At the end the last row's values stay in row_.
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
        // A non-integer key (a Null, say) or one with no values gives Null text, and the key is
        // still copied.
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

ComplexValueTable::ComplexValueTable(std::unique_ptr<RowSource> values, const std::string& field)
    : values_(std::move(values)), fields_(values_->fields()) {
    if (!fields_.empty()) fields_[0].name = complexKeyName(field);
}

} // namespace varrowmere
