#pragma once
// The statement object of a document: runs each text in the document's database.

#include "convert/run/BaseDocument.h"

#include <string>

namespace varrowmere {

class JdbcConnection;

class HsqldbStatement : public Statement {
  public:
    explicit HsqldbStatement(std::string outputPath) : outputPath_(std::move(outputPath)) {}

    void execute(const std::string& sql) override;
    SeriesOutcome executeSeries(std::span<const std::string_view> texts) override;
    std::unique_ptr<RowInserter> prepareRows(const RowBatch& shape) override;
    std::vector<std::string> columnValues(const std::string& sql) override;
    void checkQuery(const std::string& sql) override;

    // The connection statements run on; nullptr once the document is finished.
    void attach(JdbcConnection* connection) { connection_ = connection; }

  private:
    std::string outputPath_;
    JdbcConnection* connection_ = nullptr;
};

} // namespace varrowmere
