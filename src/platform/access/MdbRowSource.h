#pragma once
// The rows of one table, read page by page straight from the file: one row in memory at a
// time, however large the table.

#include "JetColumn.h"
#include "MdbHandles.h"
#include "RowLayout.h"
#include "ValueDecoder.h"
#include "convert/SourceDatabase.h"

#include <string>
#include <vector>

namespace varrowmere {

// Where a row lies on its page; `moved` when it holds only where the row now lives.
struct RowPlace {
    size_t start = 0;
    size_t end = 0;
    bool moved = false;
};

class MdbRowSource : public RowSource {
  public:
    // Reads the table's definition and positions on the first row. When the table has date
    // fields or calculated Decimals, a first pass over them finds which dates hold a time of
    // day and how many digits the Decimals have. Throws SourceError.
    // `entry` is the catalog entry that `table` was read from; the row source keeps both.
    // `properties` is the table's property blob (LvProp), which names the kinds of the results
    // of calculated fields.
    MdbRowSource(SharedMdbHandle mdb, std::unique_ptr<MdbCatalogEntry> entry, MdbTableDefPtr table,
                 std::string path, bool jet3, const std::string& properties = {});

    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return recordCount_; }
    bool atEnd() const override { return atEnd_; }
    const Row& row() const override { return row_; }
    void moveNext() override;
    const std::vector<ReadFault>& readFaults() const override { return faults_; }

    const std::vector<JetColumn>& columns() const { return columns_; }
    // Replaces what the engine is told about column `i` (a complex column once its value table
    // is known).
    void describeColumn(size_t i, const Field& field);
    // Ends without comparing the rows found with the count the definition records: Access does
    // not keep that count up to date for some of its own tables (MSysQueries).
    void acceptAnyRowCount() { countChecked_ = false; }

  private:
    void rewind();
    // Finds the next row that is not deleted; false after the last one. A row that cannot be
    // found is passed over with a fault.
    bool nextStoredRow();
    // Replaces the current row, a reference to where it now lives, with that row; false (and a
    // fault) when it cannot be found.
    bool followMovedRow();
    void skipRow(const std::string& why);
    // Moves to the table's next data page through its usage map; false after the last one.
    // A page that cannot be read is damage, not the end of the table.
    bool nextDataPage();
    // Decodes the current row; a value that cannot be read becomes Null with a fault. False
    // (and a fault) when the row's bytes cannot be a row of the table.
    bool decodeRow(bool surveyOnly);
    void surveyColumns();
    [[noreturn]] void fail(const std::string& why) const;

    SharedMdbHandle mdb_;
    std::unique_ptr<MdbCatalogEntry> entry_;
    MdbTableDefPtr table_;
    std::string path_;
    std::vector<JetColumn> columns_;
    std::vector<Field> fields_;
    RowLayout layout_;
    ValueDecoder decoder_;
    int64_t recordCount_ = 0;
    long long storedRow_ = 0; // stored rows met since the last rewind, passed-over ones included
    std::vector<ReadFault> faults_;
    uint64_t pageCount_ = 0;
    bool atEnd_ = true;
    bool countChecked_ = true;
    Row row_;

    bool onPage_ = false;
    unsigned long page_ = 0;
    unsigned nextRowOnPage_ = 0;
    const uint8_t* rowBytes_ = nullptr;
    size_t rowLength_ = 0;
    std::vector<uint8_t> movedRow_;
};

} // namespace varrowmere
