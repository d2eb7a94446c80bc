#pragma once
// Carries the design of a file's tables through one conversion: reads each table's design
// before its statements are built, watches the rows for the identity column's largest value,
// gives the statements that run after the rows and, at the end of the file, the foreign keys
// between the tables written.

#include "convert/run/BaseDocument.h"
#include "convert/run/ConversionHost.h"
#include "convert/design/DesignStatements.h"
#include "convert/values/PreviewSession.h"
#include "convert/design/SourceDatabase.h"
#include "convert/values/Statements.h"
#include "convert/design/TableAppearance.h"
#include "convert/design/TableDesign.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varrowmere {

class DesignCarrier {
  public:
    // Starts a file whose document takes statements in `dialect`: forgets the names and
    // tables of the last one.
    void beginFile(const ConversionOptions& options, const std::string& sourcePath,
                   SqlDialect dialect);

    // Reads the design of a table about to be converted. Throws SourceError; the table is then
    // converted without its design.
    void readTable(SourceDatabase& database, const std::string& name);
    // No design known for the next table (reading it failed, or design is not carried).
    void clearTable() { design_ = {}; }
    const TableDesign& design() const { return design_; }

    // The CREATE TABLE statement: with the table's primary key (an autonumber key as identity
    // column; a key added after the rows has its columns NOT NULL here), or an added identity
    // key column first when the table has none and key columns are to be added.
    std::string createTableStatement(const TableSchema& schema);
    // Marks the datatype rows of the table (rows firstRow.. of the list) with key, autonumber
    // and required.
    void markDatatypes(DatatypeList& datatypes, int firstRow, const TableSchema& schema) const;

    // Before the rows: finds the identity column. observe() then sees every row built.
    void beginRows(const TableSchema& schema);
    void observe(const Row& row) {
        if (!identity_) return;
        const Value& v = row[*identity_];
        if (v.kind == Value::Kind::Integer && v.integer > maxIdentity_) maxIdentity_ = v.integer;
    }

    // How Base shows the columns of the table just filled: descriptions (captions where there
    // is none), display formats, widths and hidden columns. Formats Base cannot show are
    // named in notCarried().
    TableAppearance appearance(const TableSchema& schema);

    // The design steps of the table just filled; records the table as written.
    std::vector<DesignStep> afterRows(const TableSchema& schema);
    // One of them was refused by the database: a primary key that could not be added after the
    // rows (rows that break it) leaves the table without one, read-only in Base.
    void refused(const DesignStep& step);
    // A design step (after the rows, or a relationship) refused because the stored rows break
    // `rule`: its rule is left out and named among what was not carried (the step's undo, if
    // any, then takes it out of the table). False when the step gives no such rule or the
    // engine named none (a failure to report).
    bool ruleBroken(const DesignStep& step, BrokenRule rule);

    // Whether the table of the last CREATE TABLE holds its primary key while its rows go in
    // (HSQLDB's key, or the NOT NULL of the key's columns where the key comes after the rows),
    // so that a row can be refused for breaking it.
    bool keyHeldDuringRows() const { return keyCarried_; }
    // A row was refused because it breaks the key (`rule`): the statements that take the key
    // out of the table so far filled, keeping its rows; from then on the table has no key of
    // its own (read-only in Base) and the key is named among what was not carried.
    std::vector<std::string> leaveKeyOut(const TableSchema& schema, BrokenRule rule);

    // The foreign keys of enforced relationships between tables written in this file. Throws
    // SourceError when the relationships cannot be read.
    std::vector<DesignStep> relationshipStatements(SourceDatabase& database);
    // Whether the table of the last CREATE TABLE has its own primary key.
    bool primaryKeyCarried() const { return keyCarried_; }
    // A table of this file holding rows that belong to the rows of a table written before
    // (the values of an attachment or multi-value field): its fields `columns` refer to the
    // primary key of `parent` (fields of the same names); deleting or renumbering a parent row
    // takes its rows along.
    void addDependentTable(const TableSchema& table, const std::vector<std::string>& columns,
                           const std::string& parent);
    // Their foreign keys, once every table of the file is filled.
    std::vector<DesignStep> dependentTableStatements();
    // The table `name` (source name) is left out of the document after all: it is no longer
    // named among the file's read-only tables or its design not carried, and each enforced
    // relationship naming it is named among what was not carried instead of being given.
    void skipTable(const std::string& name);

    // Constraint and index names shortened for the engine since the last call, one sentence
    // each for the run's notes.
    std::vector<std::string> takeNotes() { return std::exchange(renamed_, {}); }

    // A file that is not written after all: what was said of its tables (the entries of
    // readOnlyTables() and notCarried() after the first `readOnly` and `notCarried`) goes.
    void forgetSince(size_t readOnly, size_t notCarried) {
        if (readOnly_.size() > readOnly) readOnly_.resize(readOnly);
        if (notCarried_.size() > notCarried) notCarried_.resize(notCarried);
    }

    // Tables of the file left without a primary key (ReadOnlyTable notes), in order.
    const std::vector<Note>& readOnlyTables() const { return readOnly_; }
    // What was read but not carried (DesignNotCarried notes: "table.field: why").
    const std::vector<Note>& notCarried() const { return notCarried_; }

  private:
    // A table written into the document: its name there and each transferred field's column.
    struct WrittenTable {
        std::string name;
        std::map<std::string, std::string> columns;
    };
    void recordTable(const TableSchema& schema);
    // The relationship in the document's names; nullopt when a table or field of it is not
    // in the document.
    std::optional<Relationship> inDocument(const Relationship& relationship) const;
    void keepNotes(const DesignNotes& notes, const std::string& table = {});
    // The notes of this file: design not carried (`detail` naming the table first where it
    // concerns one), and a table without a primary key.
    Note notCarried(std::string detail, const std::string& table = {},
                    const std::string& field = {}) const;
    Note readOnly(const std::string& table) const;

    ConversionOptions options_;
    std::string sourcePath_;
    TableDesign design_;
    DocumentNames names_;
    std::map<std::string, WrittenTable> written_; // by source name
    std::vector<std::string> renamed_;
    std::vector<Relationship> dependents_;
    std::set<std::string> skipped_; // tables of the file left out, by source name
    // The designs of the file's tables that have lookup fields, by source name.
    std::map<std::string, TableDesign> lookups_;
    std::optional<size_t> identity_;
    int64_t maxIdentity_ = 0;
    size_t dataStyles_ = 0;    // data styles named in the file's document so far
    bool keyCarried_ = false;  // the table's own primary key is in CREATE TABLE
    bool keyAdded_ = false;    // an identity key column was added
    // The table (source name) whose primary key is added after its rows, until that step ran
    // or was refused; empty when none is.
    std::string keyTable_;
    std::vector<Note> readOnly_;
    std::vector<Note> notCarried_;
};

} // namespace varrowmere
