#pragma once
// What the conversion driver shares with the SQL Preview windows: the statement list and the
// datatype list of the file or table being previewed. Plain models; the windows display them.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere {

// What a statement of the list does in the document. A saved query's statement is checked by
// the engine when it runs in the preview and stored in the document at the file's end.
enum class StatementKind { Definition, Row, Query };

// Statements waiting to be run, items numbered from 1 as the windows address them.
class StatementList {
  public:
    void clear() { items_.clear(); }
    void append(std::string text, StatementKind kind = StatementKind::Definition) {
        items_.push_back({std::move(text), kind, false, false, {}});
    }
    // A saved query's statement under the query's name.
    void appendQuery(std::string name, std::string text) {
        items_.push_back({std::move(text), StatementKind::Query, false, false, std::move(name)});
    }
    int count() const { return static_cast<int>(items_.size()); }
    // Items are numbered from 1. Throws std::out_of_range outside 1..count().
    const std::string& text(int i) const { return at(i).text; }
    void setText(int i, std::string text) { at(i).text = std::move(text); }
    StatementKind kind(int i) const { return at(i).kind; }
    // The saved query's name of a Query item; empty for other items.
    const std::string& queryName(int i) const { return at(i).queryName; }
    bool checked(int i) const { return at(i).checked; }
    void setChecked(int i, bool on) { at(i).checked = on; }
    // True once the statement has run in the document; a run that stopped at a rejected
    // statement goes on after the statements that already ran.
    bool executed(int i) const { return at(i).executed; }
    void setExecuted(int i, bool on) { at(i).executed = on; }
    // The first item that has not run yet; count() + 1 when every item ran.
    int firstPending() const;

  private:
    struct Item {
        std::string text;
        StatementKind kind;
        bool checked;
        bool executed;
        std::string queryName;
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

// How the user left the SQL Preview. Each way of leaving has one meaning, whatever ran in the
// document meanwhile; the window's close box and Escape mean Stop.
enum class PreviewDecision {
    RunAll,    // every listed statement ran ("Execute SQL" to its end): the conversion goes on
    SkipTable, // the shown table is left out of the document (dropped again when part of it
               // ran); the file's other tables still convert. Offered only in a table's own
               // preview; anywhere else the driver takes it as SkipFile.
    SkipFile,  // no document for this file (an earlier file at its path stays); the run goes
               // on with the next file
    Stop,      // the run ends: this file's document is dropped and nothing more is written
};

// Runs statements of the session's list in the document being written, for the preview.
class StatementRunner {
  public:
    virtual ~StatementRunner() = default;
    // Runs item `i` of the statement list and marks it executed. Throws SqlError when the
    // database rejects it, DocumentError when no document can take it.
    virtual void execute(int i) = 0;
    // Runs items first..last (none of which has run) in order, marking each executed, until one
    // fails: it throws as execute() would, and the items from it on stay unrun. Runners that
    // can hand the database a series at once do so; the default runs one item at a time.
    virtual void executeRange(int first, int last) {
        for (int i = first; i <= last; ++i)
            execute(i);
    }
};

struct PreviewSession {
    StatementList statements;
    DatatypeList datatypes;
    // What the shown statements are for, set by the driver before each showing: the Access
    // file, and the table when each table has a preview of its own (empty in a file's preview
    // and in the preview of a file's relationships, where there is no table to skip).
    std::string file;
    std::string table;
    // True while a conversion runs; a second start is refused meanwhile.
    bool running = false;
};

} // namespace varrowmere
