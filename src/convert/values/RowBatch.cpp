#include "convert/values/RowBatch.h"

namespace varrowmere {

RowBatch::RowBatch(const TableSchema& schema) : schema_(schema), prefix_(insertPrefix(schema)) {
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        columns_.push_back(i);
        mappings_.push_back(schema.columns[i]);
        mappings_.back().unwrapOle = false; // the batch holds what the wrapper held
    }
    parameterised_ = prefix_;
    for (size_t i = 0; i < columns_.size(); ++i)
        parameterised_.append(i == 0 ? "?" : ", ?");
    parameterised_.append(" )");
}

void RowBatch::add(const Row& row) {
    const size_t first = rows_ * columns_.size();
    if (values_.size() < first + columns_.size()) values_.resize(first + columns_.size());
    size_t bytes = 0;
    for (size_t p = 0; p < columns_.size(); ++p) {
        Value& slot = values_[first + p];
        // A value that does not fit leaves the slots as they were filled: they lie beyond
        // rows_ and are filled anew by the next row.
        parameterValue(slot, schema_.columns[columns_[p]], row[columns_[p]], schema_.dialect);
        if (slot.kind == Value::Kind::Text || slot.kind == Value::Kind::Binary ||
            slot.kind == Value::Kind::Decimal)
            bytes += slot.text.size();
    }
    valueBytes_ += bytes;
    ++rows_;
}

void RowBatch::clear() {
    rows_ = 0;
    valueBytes_ = 0;
}

std::string RowBatch::statementText(size_t index) const {
    if (index >= rows_) throw std::out_of_range("RowBatch::statementText");
    std::string out = prefix_;
    for (size_t p = 0; p < columns_.size(); ++p) {
        if (p > 0) out.append(", ");
        appendValueText(out, mappings_[p], value(index, p), schema_.dialect);
    }
    out.append(" )");
    return out;
}

} // namespace varrowmere
