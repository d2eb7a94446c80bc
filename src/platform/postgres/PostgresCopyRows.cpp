#include "platform/postgres/PostgresCopyRows.h"

#include "convert/SqlText.h"
#include "platform/postgres/PgConnection.h"
#include "platform/postgres/PostgresStatement.h"

namespace varrowmere {

namespace {

constexpr char Hex[] = "0123456789abcdef";

// Text as COPY's text format reads it: backslash, tab, newline and carriage return escaped.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

} // namespace

PostgresCopyRows::PostgresCopyRows(PgConnection& connection, PostgresStatement& statement,
                                   const RowBatch& shape)
    : connection_(connection), statement_(statement) {
    const TableSchema& schema = shape.schema();
    copyStatement_ = "COPY " + schema.quotedName + "(";
    for (size_t p = 0; p < shape.columns().size(); ++p) {
        const size_t column = shape.columns()[p];
        if (p) copyStatement_ += ", ";
        sql::appendIdentifier(copyStatement_, schema.columnNames.size() > column &&
                                                      !schema.columnNames[column].empty()
                                                  ? schema.columnNames[column]
                                                  : schema.fields[column].name);
    }
    copyStatement_ += ") FROM STDIN";
}

void PostgresCopyRows::appendRow(std::string& out, const RowBatch& batch, size_t index) {
    const size_t parameters = batch.parameters();
    size_t at = batch.rowStart(index);
    for (size_t p = 0; p < parameters; ++p) {
        if (p) out += '\t';
        const int32_t length = batch.lengths()[index * parameters + p];
        if (length < 0) {
            out += "\\N";
            continue;
        }
        const std::string_view value(batch.text().data() + at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
        const ColumnMapping& column = batch.schema().columns[batch.columns()[p]];
        if (column.form == ValueForm::Boolean) {
            out += value == "0" ? 'f' : 't'; // Access keeps True as -1
        } else if (batch.parameterKinds()[p] == RowBatch::ParameterKind::Binary) {
            out += "\\\\x"; // bytea's hexadecimal form, its backslash escaped for COPY
            for (const char c : value) {
                out += Hex[static_cast<unsigned char>(c) >> 4];
                out += Hex[static_cast<unsigned char>(c) & 15];
            }
        } else {
            appendEscaped(out, value);
        }
    }
    out += '\n';
}

std::vector<size_t> PostgresCopyRows::insert(const RowBatch& batch) {
    std::vector<size_t> rejected;
    if (batch.rows() == 0) return rejected;
    data_.clear();
    for (size_t i = 0; i < batch.rows(); ++i)
        appendRow(data_, batch, i);
    if (statement_.runGuarded([&] { connection_.copyIn(copyStatement_, data_); })) return rejected;
    // One of the rows is refused: each row alone, the refused ones named.
    for (size_t i = 0; i < batch.rows(); ++i) {
        data_.clear();
        appendRow(data_, batch, i);
        if (!statement_.runGuarded([&] { connection_.copyIn(copyStatement_, data_); }))
            rejected.push_back(i);
    }
    return rejected;
}

} // namespace varrowmere
