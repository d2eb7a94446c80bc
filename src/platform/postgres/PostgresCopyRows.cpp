/*
 * Builds one COPY ... FROM STDIN from a batch's shape and sends each batch as COPY text lines: a
 * tab between values, \N for null and a newline after each row. When the whole batch is refused,
 * every row is sent by its own COPY, and the indexes of the refused rows are returned.
 */
#include "platform/postgres/PostgresCopyRows.h"

#include "convert/values/SqlText.h"
#include "platform/postgres/PgConnection.h"
#include "platform/postgres/PostgresStatement.h"

namespace varrowmere {

namespace {

// Digits for bytea's hexadecimal form, picked by a byte's high and low four bits.
constexpr char Hex[] = "0123456789abcdef";

// Text as COPY's text format reads it: backslash, tab, newline and carriage return escaped.
void appendEscaped(std::string& out, std::string_view text) {
    // Only these four characters mean something to COPY inside a value; every other byte, UTF-8
    // included, passes unchanged.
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
        // The column's name from the schema is used when it is given and not empty; otherwise the
        // field's name is used.
        sql::appendIdentifier(copyStatement_, schema.columnNames.size() > column &&
                                                      !schema.columnNames[column].empty()
                                                  ? schema.columnNames[column]
                                                  : schema.fields[column].name);
    }
    copyStatement_ += ") FROM STDIN";
}

void PostgresCopyRows::appendRow(std::string& out, const RowBatch& batch, size_t index) {
    for (size_t p = 0; p < batch.parameters(); ++p) {
        if (p) out += '\t';
        const Value& value = batch.value(index, p);
        if (value.isNull()) {
            out += "\\N";
            continue;
        }
        switch (batch.column(p).form) {
        case ValueForm::Boolean:
            out += value.integer == 0 ? 'f' : 't'; // Access keeps True as -1
            break;
        case ValueForm::Binary:
            // COPY turns the doubled backslash into one, so the bytes 0A FF are read as \x0aff and
            // stored as those two bytes.
            out += "\\\\x"; // bytea's hexadecimal form, its backslash escaped for COPY
            for (const char c : value.text) {
                out += Hex[static_cast<unsigned char>(c) >> 4];
                out += Hex[static_cast<unsigned char>(c) & 15];
            }
            break;
        case ValueForm::Date:
            sql::appendDateText(out, value.date);
            break;
        case ValueForm::Timestamp:
            sql::appendTimestampText(out, value.date);
            break;
        case ValueForm::Number:
            appendNumberText(out, value);
            break;
        default:
            appendEscaped(out, value.text);
            break;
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
    // runGuarded returns false when the COPY is refused; each row is then tried alone.
    if (statement_.runGuarded([&] { connection_.copyIn(copyStatement_, data_); })) return rejected;
    // One of the rows is refused: each row alone, the refused ones named.
    for (size_t i = 0; i < batch.rows(); ++i) {
        data_.clear();
        appendRow(data_, batch, i);
        // For a batch of 3 rows in which only row 1 is refused, this returns {1}.
        if (!statement_.runGuarded([&] { connection_.copyIn(copyStatement_, data_); }))
            rejected.push_back(i);
    }
    return rejected;
}

} // namespace varrowmere
