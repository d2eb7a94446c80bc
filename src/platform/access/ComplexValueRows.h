#pragma once
// The values of one attachment or multi-value field, read from the hidden table Access keeps
// them in: one row per value, with the key that the parent table's rows hold in the field.

#include "TableRows.h"

#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

// Where a complex column's values are and what they are.
struct ComplexColumn {
    ComplexKind kind = ComplexKind::None;
    std::string valueTable;   // the hidden table's name
    int keyColumn = -1;       // its column holding the parent rows' keys
    std::vector<int> columns; // attachments: FileName, FileType, FileData; else the value
    std::string problem;      // why the values cannot be carried; empty when they can
};

// Decides from the hidden table's columns what kind of complex column it serves.
ComplexColumn describeComplexColumn(const std::vector<JetColumn>& valueTableColumns,
                                    std::string valueTable);

class ComplexValueRows : public RowSource {
  public:
    // `values` reads the hidden table; `path` and `field` name them in errors.
    ComplexValueRows(std::unique_ptr<TableRows> values, ComplexColumn column, std::string path,
                     std::string field);

    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return values_->recordCount(); }
    bool atEnd() const override { return values_->atEnd(); }
    const Row& row() const override { return row_; }
    void moveNext() override;
    // The hidden table's faults; a lost value is not tied to a field of these rows.
    const std::vector<ReadFault>& readFaults() const override;

  private:
    void fill();

    std::unique_ptr<TableRows> values_;
    mutable std::vector<ReadFault> faults_;
    ComplexColumn column_;
    std::string path_;
    std::string field_;
    std::vector<Field> fields_;
    Row row_;
};

} // namespace varrowmere
