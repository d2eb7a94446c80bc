/*
 * Implements RowBatch. The constructor picks the transferable columns and builds the prepared
 * INSERT with one '?' per column. add appends each value's plain text and its byte length to the
 * shared buffers, and statementText walks those buffers back to rebuild one row's literal INSERT.
 */
#include "RowBatch.h"

namespace varrowmere {

namespace {

RowBatch::ParameterKind kindOf(ValueForm form) {
    switch (form) {
    case ValueForm::Date:
        return RowBatch::ParameterKind::Date;
    case ValueForm::Timestamp:
        return RowBatch::ParameterKind::Timestamp;
    case ValueForm::Text:
    case ValueForm::Memo:
        return RowBatch::ParameterKind::Text;
    case ValueForm::Binary:
        return RowBatch::ParameterKind::Binary;
    default:
        return RowBatch::ParameterKind::Number; // numbers, and -1 / 0 for Yes/No
    }
}

} // namespace

RowBatch::RowBatch(const TableSchema& schema) : schema_(schema), prefix_(insertPrefix(schema)) {
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        columns_.push_back(i);
        kinds_.push_back(kindOf(schema.columns[i].form));
    }
    // With two transferable columns the prefix is followed by "?, ? )".
    parameterised_ = prefix_;
    for (size_t i = 0; i < columns_.size(); ++i)
        parameterised_.append(i == 0 ? "?" : ", ?");
    parameterised_.append(" )");
}

void RowBatch::add(const Row& row) {
    // The sizes before the row are kept, so a throw partway through the row cuts both buffers back
    // and leaves no half row.
    const size_t textSize = text_.size();
    const size_t lengthCount = lengths_.size();
    try {
        for (size_t column : columns_) {
            const size_t before = text_.size();
            if (appendValuePlain(text_, schema_.columns[column], row[column], schema_.dialect))
                lengths_.push_back(static_cast<int32_t>(text_.size() - before));
            else
                lengths_.push_back(-1);
        }
    } catch (...) {
        text_.resize(textSize);
        lengths_.resize(lengthCount);
        throw;
    }
    // The row's start and count are recorded only after every value has been appended.
    rowStarts_.push_back(textSize);
    ++rows_;
}

void RowBatch::clear() {
    text_.clear();
    lengths_.clear();
    rowStarts_.clear();
    rows_ = 0;
}

std::string RowBatch::statementText(size_t index) const {
    std::string out = prefix_;
    size_t at = rowStarts_.at(index);
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) out.append(", ");
        // Lengths lie row after row, so with 3 parameters, row 2's second value is entry 2 * 3 + 1
        // = 7.
        const int32_t length = lengths_[index * columns_.size() + i];
        std::optional<std::string_view> plain;
        // A length of -1 is Null and takes no bytes, so the offset moves only for present values.
        if (length >= 0) {
            plain = std::string_view(text_).substr(at, static_cast<size_t>(length));
            at += static_cast<size_t>(length);
        }
        appendLiteral(out, schema_.columns[columns_[i]].form, plain, schema_.dialect);
    }
    out.append(" )");
    return out;
}

} // namespace varrowmere
