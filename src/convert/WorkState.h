#pragma once
// The state that the conversion driver shares with the SQL Preview windows: the statement list,
// the datatype list and the hand-over flags. Plain models; the windows display them.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere {

class Statement;

// Statements waiting to be run, items numbered from 1 as the windows address them.
class StatementList {
  public:
    void clear() { items_.clear(); }
    void append(std::string text) { items_.push_back({std::move(text), false}); }
    int count() const { return static_cast<int>(items_.size()); }
    // Items are numbered from 1. Throws std::out_of_range outside 1..count().
    const std::string& text(int i) const { return at(i).text; }
    void setText(int i, std::string text) { at(i).text = std::move(text); }
    bool checked(int i) const { return at(i).checked; }
    void setChecked(int i, bool on) { at(i).checked = on; }

  private:
    struct Item {
        std::string text;
        bool checked;
    };
    Item& at(int i);
    const Item& at(int i) const;
    std::vector<Item> items_;
};

// One row per field of every table read: table, field, Access type label, Base type label.
struct DatatypeRow {
    std::string table;
    std::array<std::string, 3> subItems; // 1: field name, 2: Access label, 3: Base label
    std::string marks;                   // "key, autonumber, required" as far as they apply
};

class DatatypeList {
  public:
    void clear() { rows_.clear(); }
    void append(std::string table) { rows_.push_back({std::move(table), {}, {}}); }
    int count() const { return static_cast<int>(rows_.size()); }
    // Rows numbered from 1, sub-items 1..3. Throw std::out_of_range outside those ranges.
    const DatatypeRow& row(int i) const;
    void setSubItem(int i, int k, std::string text);
    // The design marks of row i (key, autonumber, required). Throws std::out_of_range.
    void setMarks(int i, std::string text);

  private:
    std::vector<DatatypeRow> rows_;
};

struct WorkState {
    StatementList statements;
    DatatypeList datatypes;
    bool SQLFormOK = false;
    bool SQLFormCancel = false;
    bool Converting = false;
    // Statement object of the document being written; null outside a file's span.
    Statement* oSQL = nullptr;
};

} // namespace varrowmere
