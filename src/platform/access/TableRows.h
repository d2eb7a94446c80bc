#pragma once
// The rows of one table, read page by page straight from the file: one row in memory at a
// time, however large the table.

#include "JetColumn.h"
#include "JetFile.h"
#include "RowLayout.h"
#include "TableDefinition.h"
#include "ValueDecoder.h"
#include "convert/design/SourceDatabase.h"

#include <string>
#include <vector>

namespace varrowmere {

class TableRows : public RowSource {
  public:
    // Reads the table's page map and positions on the first row. When the table has date
    // fields or calculated Decimals, a first pass over them finds which dates hold a time of
    // day and how many digits the Decimals have. Throws SourceError.
    // `properties` is the table's property blob (LvProp), which names the kinds of the results
    // of calculated fields.
    TableRows(SharedJetFile file, std::string name, TableDefinition definition,
              const std::string& properties = {});

    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return definition_.rowCount; }
    bool atEnd() const override { return atEnd_; }
    const Row& row() const override { return row_; }
    void moveNext() override;
    const std::vector<ReadFault>& readFaults() const override { return faults_; }

    const std::vector<JetColumn>& columns() const { return columns_; }
    const TableDefinition& definition() const { return definition_; }
    // Replaces what the engine is told about column `i` (a complex column once its value table
    // is known).
    void describeColumn(size_t i, const Field& field);

  private:
    void rewind();
    // Finds the next row that is not deleted; false after the last one. A row that cannot be
    // found is passed over with a fault.
    bool nextStoredRow();
    // Replaces the current row, a reference to where it now lives, with that row; false (and a
    // fault) when it cannot be found.
    bool followMovedRow();
    void skipRow(const std::string& why);
    // Moves to the table's next data page; false after the last one. A page that cannot be
    // read is damage, not the end of the table.
    bool nextDataPage();
    // Decodes the current row; a value that cannot be read becomes Null with a fault. False
    // (and a fault) when the row's bytes cannot be a row of the table.
    bool decodeRow(bool surveyOnly);
    void surveyColumns();
    [[noreturn]] void fail(const std::string& why) const;

    SharedJetFile file_;
    std::string name_;
    TableDefinition definition_;
    std::vector<uint32_t> dataPages_;
    std::vector<JetColumn> columns_;
    std::vector<Field> fields_;
    RowLayout layout_;
    ValueDecoder decoder_;
    long long storedRow_ = 0; // stored rows met since the last rewind, passed-over ones included
    std::vector<ReadFault> faults_;
    bool atEnd_ = true;
    Row row_;

    size_t nextPage_ = 0; // index into dataPages_ of the page after the current one
    bool onPage_ = false;
    std::vector<uint8_t> page_;
    unsigned nextRowOnPage_ = 0;
    const uint8_t* rowBytes_ = nullptr;
    size_t rowLength_ = 0;
    std::vector<uint8_t> movedPage_;
};

} // namespace varrowmere
