#include "platform/firebird/FirebirdRowWriter.h"

#include "convert/values/SqlText.h"
#include "platform/firebird/FirebirdDatabase.h"
#include "platform/firebird/FirebirdValues.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace varrowmere {

using namespace firebird;

namespace {

constexpr short UnicodeCharset = 4; // UTF8
// The longest text a VARCHAR parameter carries. A text column's value is sent as one whether
// the column is a VARCHAR or a BLOB SUB_TYPE TEXT: the engine writes the blob itself, which
// saves three calls per value (create, write, close); longer texts go as blobs made here.
constexpr size_t MaxVaryingBytes = 32765;

} // namespace

// One parameter's value buffers; sqldata points into the one that the value's type uses.
struct FirebirdRowWriter::Parameter {
    short nullFlag = 0;
    bool integerNumber = false; // a Number bound as BIGINT rather than DOUBLE PRECISION
    short scale = 0;            // its scale: a Currency as ten-thousandths
    bool exactDecimal = false;  // the column is NUMERIC with a scale (see the constructor)
    bool decimalText = false;   // a Number bound as its text
    int64_t integer = 0;
    double real = 0;
    char boolean = 0;
    ISC_DATE date = 0;
    ISC_TIMESTAMP timestamp{};
    ISC_QUAD blobId{};
    bool inBlob = false; // a text column's value went into blobId rather than varying
    std::string varying; // 2-byte length, then the bytes
    std::string text;    // scratch

    // Points `var` at the buffer of the type this parameter's value is sent in; the engine
    // converts it to the column's.
    void describe(XSQLVAR& var, const ColumnMapping& column);
};

void FirebirdRowWriter::Parameter::describe(XSQLVAR& var, const ColumnMapping& column) {
    var.sqlscale = 0;
    var.sqlsubtype = 0;
    if (nullFlag < 0) {
        var.sqltype = SQL_TEXT | 1;
        var.sqllen = 0;
        var.sqldata = varying.data();
        return;
    }
    if (column.form == ValueForm::Binary || inBlob) {
        var.sqltype = SQL_BLOB | 1;
        var.sqlsubtype = column.form == ValueForm::Binary ? 0 : 1;
        var.sqllen = sizeof(ISC_QUAD);
        var.sqldata = reinterpret_cast<char*>(&blobId);
        return;
    }
    switch (decimalText ? ValueForm::Text : column.form) {
    case ValueForm::Number:
        if (integerNumber) {
            var.sqltype = SQL_INT64 | 1;
            var.sqlscale = scale;
            var.sqllen = sizeof(int64_t);
            var.sqldata = reinterpret_cast<char*>(&integer);
        } else {
            var.sqltype = SQL_DOUBLE | 1;
            var.sqllen = sizeof(double);
            var.sqldata = reinterpret_cast<char*>(&real);
        }
        break;
    case ValueForm::Boolean:
        var.sqltype = SQL_BOOLEAN | 1;
        var.sqllen = 1;
        var.sqldata = &boolean;
        break;
    case ValueForm::Date:
        var.sqltype = SQL_TYPE_DATE | 1;
        var.sqllen = sizeof(ISC_DATE);
        var.sqldata = reinterpret_cast<char*>(&date);
        break;
    case ValueForm::Timestamp:
        var.sqltype = SQL_TIMESTAMP | 1;
        var.sqllen = sizeof(ISC_TIMESTAMP);
        var.sqldata = reinterpret_cast<char*>(&timestamp);
        break;
    default:
        var.sqltype = SQL_VARYING | 1;
        var.sqlsubtype = UnicodeCharset;
        var.sqllen = static_cast<ISC_SHORT>(varying.size() - 2);
        var.sqldata = varying.data();
        break;
    }
}

FirebirdRowWriter::FirebirdRowWriter(FirebirdDatabase& database, const TableSchema& schema)
    : database_(database) {
    std::string columns, marks;
    size_t parameters = 0;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        if (!schema.columns[i].transferable()) continue;
        if (!columns.empty()) columns += ", ", marks += ", ";
        sql::appendIdentifier(columns, schema.columnNames.size() > i ? schema.columnNames[i]
                                                                     : schema.fields[i].name);
        marks += "?";
        ++parameters;
    }
    sql_ = "INSERT INTO " + schema.quotedName + " (" + columns + ") VALUES (" + marks + ")";
    statement_.allocate(database.attachment(), sql_);
    Status status;
    isc_dsql_prepare(status.get(), database.rowTransaction().get(), statement_.get(), 0,
                     sql_.c_str(), SQL_DIALECT_V6, nullptr);
    checkStatement(status, sql_);
    parameters_.resize(parameters);
    sqlda_.assign(XSQLDA_LENGTH(parameters_.size()), 0);
    XSQLDA* sqlda = reinterpret_cast<XSQLDA*>(sqlda_.data());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = sqlda->sqld = static_cast<ISC_SHORT>(parameters_.size());
    // Which parameters go into exact decimal columns (NUMERIC(p,s), s > 0): a fraction bound
    // as a double would reach them rounded twice, so theirs go as text, which the engine reads
    // exactly as it reads the literal.
    if (!parameters_.empty()) {
        Status describe;
        isc_dsql_describe_bind(describe.get(), statement_.get(), SQL_DIALECT_V6, sqlda);
        checkStatement(describe, sql_);
        for (size_t p = 0; p < parameters_.size(); ++p)
            parameters_[p].exactDecimal = sqlda->sqlvar[p].sqlscale < 0;
    }
}

FirebirdRowWriter::~FirebirdRowWriter() = default;

void FirebirdRowWriter::insert(const RowBatch& batch, size_t index) {
    XSQLDA* sqlda = reinterpret_cast<XSQLDA*>(sqlda_.data());
    Transaction& transaction = database_.rowTransaction();
    for (size_t p = 0; p < parameters_.size(); ++p) {
        const Value& value = batch.value(index, p);
        Parameter& parameter = parameters_[p];
        if (value.isNull()) {
            parameter.nullFlag = -1;
            parameter.varying.assign(2, '\0');
        } else {
            bind(parameter, batch.column(p), value);
        }
        sqlda->sqlvar[p].sqlind = &parameter.nullFlag;
    }
    for (size_t p = 0; p < parameters_.size(); ++p)
        parameters_[p].describe(sqlda->sqlvar[p], batch.column(p));
    Status status;
    clearFloatingPointFlags();
    isc_dsql_execute(status.get(), transaction.get(), statement_.get(), SQL_DIALECT_V6, sqlda);
    checkStatement(status, sql_);
    database_.rowWritten();
}

void FirebirdRowWriter::bind(Parameter& parameter, const ColumnMapping& column,
                             const Value& value) {
    parameter.nullFlag = 0;
    parameter.integerNumber = false;
    parameter.scale = 0;
    parameter.inBlob = false;
    parameter.decimalText = false;
    switch (column.form) {
    case ValueForm::Number:
        if (bindNumber(parameter, value)) return;
        break; // an exact decimal's fraction, bound as its text below
    case ValueForm::Boolean:
        // Yes/No, or a number: 0 for No, anything else for Yes.
        parameter.boolean = value.integer == 0 ? 0 : 1;
        return;
    case ValueForm::Date:
        parameter.date = encodeDate(value.date);
        return;
    case ValueForm::Timestamp:
        parameter.timestamp.timestamp_date = encodeDate(value.date);
        parameter.timestamp.timestamp_time = encodeTime(value.date);
        return;
    case ValueForm::Binary: // the bytes themselves
        parameter.blobId =
            writeBlob(database_.attachment(), database_.rowTransaction(), value.text, sql_);
        return;
    default:
        break;
    }
    // Text, already cut to the column's length, or a number's exact text.
    const std::string_view text = parameter.decimalText ? parameter.text : value.text;
    if (text.size() > MaxVaryingBytes) {
        if (!column.blob && column.form != ValueForm::Memo)
            throw std::invalid_argument("Text too long for a VARCHAR column");
        parameter.blobId =
            writeBlob(database_.attachment(), database_.rowTransaction(), text, sql_);
        parameter.inBlob = true;
        return;
    }
    parameter.varying.resize(2 + text.size());
    const auto length = static_cast<uint16_t>(text.size());
    std::memcpy(parameter.varying.data(), &length, 2);
    std::memcpy(parameter.varying.data() + 2, text.data(), text.size());
}

// Whole numbers as BIGINT (a Currency in an exact column as ten-thousandths, scale -4), others
// as the double their literal reads as; an exact decimal column's fraction as its literal's
// text (false), which the engine reads exactly, where a double would reach it rounded twice.
bool FirebirdRowWriter::bindNumber(Parameter& parameter, const Value& value) {
    if (value.kind == Value::Kind::Integer ||
        (value.kind == Value::Kind::Currency && parameter.exactDecimal)) {
        parameter.integerNumber = true;
        parameter.integer = value.integer;
        parameter.scale = value.kind == Value::Kind::Currency ? -4 : 0;
        return true;
    }
    parameter.text.clear();
    appendNumberText(parameter.text, value);
    const NumberLiteral literal = readNumberLiteral(parameter.text);
    if (literal.whole) {
        parameter.integerNumber = true;
        parameter.integer = literal.integer;
        return true;
    }
    parameter.real = literal.real;
    if (!std::isfinite(parameter.real))
        throw std::invalid_argument("\"" + parameter.text + "\" is not a finite number");
    if (!parameter.exactDecimal) return true;
    parameter.decimalText = true;
    return false;
}

} // namespace varrowmere
