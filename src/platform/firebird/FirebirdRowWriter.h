#pragma once
// The rows of one table through one prepared INSERT, with each value of a row batch bound in
// its own type (no SQL text per row, no length limit of a statement for long texts).

#include "convert/values/RowBatch.h"
#include "convert/values/Statements.h"
#include "platform/firebird/FbClient.h"

#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

class FirebirdDatabase;

class FirebirdRowWriter {
  public:
    // Prepares the INSERT of the schema's transferable columns. Throws SqlError.
    FirebirdRowWriter(FirebirdDatabase& database, const TableSchema& schema);
    ~FirebirdRowWriter();
    FirebirdRowWriter(const FirebirdRowWriter&) = delete;
    FirebirdRowWriter& operator=(const FirebirdRowWriter&) = delete;

    // Inserts row `index` of a batch made for the same schema, each value bound in its own
    // type into the statement's parameters, as the row's statement text would give it: Null as
    // Null, text as cut to the column's length (a long one as a blob), bytes as a blob. Throws
    // std::invalid_argument for a value that does not fit its column, SqlError when the engine
    // refuses the row, DocumentError when the rows cannot be committed or the database's files
    // cannot be written.
    void insert(const RowBatch& batch, size_t index);

  private:
    struct Parameter;
    void bind(Parameter& parameter, const ColumnMapping& column, const Value& value);
    static bool bindNumber(Parameter& parameter, const Value& value);

    FirebirdDatabase& database_;
    std::string sql_;
    firebird::SqlStatement statement_;
    std::vector<Parameter> parameters_;
    std::vector<char> sqlda_;
};

} // namespace varrowmere
