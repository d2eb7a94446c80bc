/*
 * Runs each statement on the attached JdbcConnection. Every method first checks that a connection
 * is attached and throws through PackagedDocument::throwFinished once the document has detached it
 * with attach(nullptr). executeSeries uses the base Statement's implementation when the connection
 * does not take series.
 */
#include "platform/office/HsqldbStatement.h"

#include "platform/odb/PackagedDocument.h"
#include "platform/office/JdbcConnection.h"

namespace varrowmere {

namespace {
[[noreturn]] void finished(const std::string& outputPath) {
    PackagedDocument::throwFinished(outputPath);
}
} // namespace

void HsqldbStatement::execute(const std::string& sql) {
    if (!connection_) finished(outputPath_);
    connection_->execute(sql);
}

Statement::SeriesOutcome HsqldbStatement::executeSeries(std::span<const std::string_view> texts) {
    if (!connection_) finished(outputPath_);
    if (!connection_->takesSeries()) return Statement::executeSeries(texts);
    return connection_->executeSeries(texts);
}

std::vector<std::string> HsqldbStatement::columnValues(const std::string& sql) {
    if (!connection_) finished(outputPath_);
    std::vector<std::string> values;
    // Only the first column is kept, and rows that are empty or whose first value is null are
    // skipped.
    for (const TextRow& row : connection_->query(sql))
        if (!row.empty() && row[0]) values.push_back(*row[0]);
    return values;
}

void HsqldbStatement::checkQuery(const std::string& sql) {
    if (!connection_) finished(outputPath_);
    connection_->checkQuery(sql);
}

std::unique_ptr<RowInserter> HsqldbStatement::prepareRows(const RowBatch& shape) {
    if (!connection_) finished(outputPath_);
    return connection_->prepareRows(shape);
}

} // namespace varrowmere
