#pragma once
// Attachment and multi-value fields in a Base document. Each such field of a table T becomes a
// table of its own, "T_field", one row per value (the key, then the file's name, type and bytes,
// or the value), and two fields of T: "field", a text of the row's values (file names for
// attachments) joined by "; ", so that a plain view of T still shows them, and "field_Key",
// the key that links the row to its rows in "T_field".

#include "convert/design/SourceDatabase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

// "T_field".
std::string complexTableName(const std::string& table, const std::string& field);
// "field_Key".
std::string complexKeyName(const std::string& field);

// The values of one complex field, joined per key ("a.txt; b.png"). Reads every value row.
std::map<int64_t, std::string> joinComplexValues(RowSource& values);

// A table's rows with each complex field expanded into its text and key fields. Complex fields
// without joined values (`joined` has no entry for them) are left as they are.
class ExpandedRows : public RowSource {
  public:
    ExpandedRows(std::unique_ptr<RowSource> rows,
                 std::map<size_t, std::map<int64_t, std::string>> joined);

    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return rows_->recordCount(); }
    bool atEnd() const override { return rows_->atEnd(); }
    const Row& row() const override { return row_; }
    void moveNext() override;
    // The table's faults, their fields numbered as here.
    const std::vector<ReadFault>& readFaults() const override;

  private:
    void fill();

    std::unique_ptr<RowSource> rows_;
    std::map<size_t, std::map<int64_t, std::string>> joined_; // by field index
    std::vector<Field> fields_;
    Row row_;
    mutable std::vector<ReadFault> faults_;
};

// The value rows of a complex field with the key field named "field_Key".
class ComplexValueTable : public RowSource {
  public:
    ComplexValueTable(std::unique_ptr<RowSource> values, const std::string& field);

    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return values_->recordCount(); }
    bool atEnd() const override { return values_->atEnd(); }
    const Row& row() const override { return values_->row(); }
    void moveNext() override { values_->moveNext(); }
    const std::vector<ReadFault>& readFaults() const override { return values_->readFaults(); }

  private:
    std::unique_ptr<RowSource> values_;
    std::vector<Field> fields_;
};

// The primary key of a table's rows by the keys of its complex fields, gathered while the
// table's rows are written, so that the rows of "T_field" can name the row they belong to.
class ParentKeys {
  public:
    ParentKeys() = default;
    // `fields`: the table's fields with its complex fields expanded; `primaryKey`: the names of
    // its key columns, in key order; `complexFields`: the fields whose values follow. Empty when
    // a key column is not among the fields.
    ParentKeys(const std::vector<Field>& fields, const std::vector<std::string>& primaryKey,
               const std::vector<std::string>& complexFields);

    bool empty() const { return keyColumns_.empty(); }
    // The key columns as fields of the table.
    const std::vector<Field>& keyFields() const { return keyFields_; }
    // Notes the key of a row written to the table.
    void observe(const Row& row);
    // The key of the row that holds `key` in complex field `field`; nullptr when none does.
    const Row* find(const std::string& field, int64_t key) const;

  private:
    std::vector<size_t> keyColumns_;
    std::vector<Field> keyFields_;
    std::map<std::string, size_t> complexKeyColumns_; // field name → its "field_Key" column
    std::map<std::string, std::map<int64_t, Row>> keys_;
};

// The value rows of a complex field (a ComplexValueTable) with the key of the row they belong to
// in front, in the key columns' own names; Null where no row of the table holds their key.
class KeyedValueRows : public RowSource {
  public:
    KeyedValueRows(std::unique_ptr<RowSource> values, const ParentKeys& keys, std::string field);

    const std::vector<Field>& fields() const override { return fields_; }
    int64_t recordCount() const override { return values_->recordCount(); }
    bool atEnd() const override { return values_->atEnd(); }
    const Row& row() const override { return row_; }
    void moveNext() override;
    // The value rows' faults, their fields numbered as here.
    const std::vector<ReadFault>& readFaults() const override;

  private:
    void fill();

    std::unique_ptr<RowSource> values_;
    mutable std::vector<ReadFault> faults_;
    const ParentKeys& keys_;
    std::string field_;
    std::vector<Field> fields_;
    Row row_;
};

} // namespace varrowmere
