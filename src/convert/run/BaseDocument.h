#pragma once
// The conversion engine's view of a Base document: a database file at an output path with a
// statement object that runs SQL in it. Implemented on HSQLDB in platform/office and on
// Firebird in platform/firebird.

#include "convert/design/TableAppearance.h"
#include "convert/application/BasicLibrary.h"
#include "convert/application/FormDesign.h"
#include "convert/run/StopToken.h"
#include "convert/values/Value.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

// The rule of a table that a rejected statement would break, as the engine tells by its own
// error codes: a value already in a primary key or unique constraint, a Null in a column that
// must have a value, a reference to a row that is not there, a check. None for every other
// rejection (a statement the engine does not understand, a value it cannot take).
enum class BrokenRule { None, Duplicate, Null, MissingReference, Check };

// The database rejected a statement; later statements still run. what() is the engine's own text
// with the statement, brokenRule() the rule it breaks by the engine's error codes. A failure of
// the engine itself (its files, its memory, its connection) is a DocumentError, in every engine.
class SqlError : public std::runtime_error {
  public:
    explicit SqlError(const std::string& text, BrokenRule rule = BrokenRule::None)
        : std::runtime_error(text), rule_(rule) {}
    explicit SqlError(const char* text) : SqlError(std::string(text)) {}
    BrokenRule brokenRule() const { return rule_; }

  private:
    BrokenRule rule_;
};

// Anything else: the engine cannot start, the document cannot be written, the disk is full.
class DocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The database engine itself cannot start (no Java, no HSQLDB jar, the JVM refuses to start):
// no document of the run can be written.
class EngineError : public DocumentError {
  public:
    using DocumentError::DocumentError;
};

// No document is written at the path a file's document would have (the path is one of the
// run's sources, or holds a file that is not a Base document): that file is refused.
class TargetRefused : public DocumentError {
  public:
    using DocumentError::DocumentError;
};

class RowBatch;

// Inserts the rows of one table's batches (see RowBatch) without statement text.
class RowInserter {
  public:
    virtual ~RowInserter() = default;
    // Inserts the batch's rows in order, with auto-commit. Returns the indices of the rows the
    // database rejected, ascending; every other row is in the table. Throws DocumentError.
    virtual std::vector<size_t> insert(const RowBatch& batch) = 0;
};

// Runs SQL text in a document's database.
class Statement {
  public:
    virtual ~Statement() = default;
    // Runs the text unchanged, once, with auto-commit. Throws SqlError or DocumentError.
    virtual void execute(const std::string& sql) = 0;
    // How far a series of statements ran (see executeSeries).
    struct SeriesOutcome {
        size_t ran = 0;             // the statements that ran, from the first
        std::exception_ptr failure; // why the next did not (SqlError or DocumentError)
    };
    // Runs the texts in order, each once with auto-commit, until one fails: the statements
    // before it are in the database, the failing one and those after it are not. Engines that
    // can take a series in one call do so; the default runs them one by one.
    virtual SeriesOutcome executeSeries(std::span<const std::string_view> texts) {
        SeriesOutcome outcome;
        for (const std::string_view text : texts) {
            try {
                execute(std::string(text));
            } catch (...) {
                outcome.failure = std::current_exception();
                break;
            }
            ++outcome.ran;
        }
        return outcome;
    }
    // Prepares to insert batches shaped like `shape` (same table and columns). nullptr when
    // this statement object takes rows only as statement text. Throws SqlError or
    // DocumentError.
    virtual std::unique_ptr<RowInserter> prepareRows(const RowBatch& shape) {
        (void)shape;
        return nullptr;
    }
    // Runs a query of one column and returns its values as text, Null left out. Throws
    // SqlError or DocumentError.
    virtual std::vector<std::string> columnValues(const std::string& sql) {
        throw DocumentError("This document cannot read the result of: " + sql);
    }
    // Has the engine read and plan a query without running it (a prepared statement, closed at
    // once): a query whose syntax, names, types or functions the engine refuses throws
    // SqlError, as running it would, at a cost that does not grow with the rows. Engines that
    // cannot prepare alone run the query and read its rows. Throws SqlError or DocumentError.
    virtual void checkQuery(const std::string& sql) { columnValues(sql); }
};

// A query stored in the document for Base to run: its name and its statement, with named
// parameters (:Name) that Base asks for.
struct BaseQuery {
    std::string name;
    std::string command;
    // Base reads the statement with its own SQL parser (needed to ask for parameters); off,
    // Base hands the statement to the engine as it is ("Run SQL command directly"), which
    // runs statements Base's parser does not read (unions, grouping by joined texts).
    bool escapeProcessing = true;
    // The columns shown in a data style of the document (ColumnAppearance::dataStyleName): the
    // formats of the fields they show. By the column's name in the query's result.
    std::vector<std::pair<std::string, std::string>> columnStyles;
};

class BaseDocument {
  public:
    virtual ~BaseDocument() = default;
    // Valid from creation to finish()/abandon().
    virtual Statement& statement() = 0;
    // Normal file end: commits the database into the document at its output path, replacing
    // a file there in one step (the path holds the old file or the whole new one).
    virtual void finish() = 0;
    // The file was left unfinished: nothing is written, a file at the output path stays as it
    // was. Dropping a document neither finished nor abandoned does the same.
    virtual void abandon() = 0;
    // Stores a query in the document when it is finished, after those added before.
    void addQuery(BaseQuery query) { queries_.push_back(std::move(query)); }
    const std::vector<BaseQuery>& queries() const { return queries_; }
    // How Base shows the columns of a table written into the document (help texts, formats,
    // widths, hidden columns); kept for the document's content.xml, written at finish().
    void addTableAppearance(TableAppearance table) { tables_.push_back(std::move(table)); }
    const std::vector<TableAppearance>& tables() const { return tables_; }
    // A Base form stored in the document when it is finished (see FormDesign).
    void addForm(FormDesign form) { forms_.push_back(std::move(form)); }
    const std::vector<FormDesign>& forms() const { return forms_; }
    // The Basic library stored in the document when it is finished (see BasicLibrary); none
    // while it is empty.
    void setBasicLibrary(BasicLibrary library) { basic_ = std::move(library); }
    const BasicLibrary& basicLibrary() const { return basic_; }

  private:
    std::vector<BaseQuery> queries_;
    std::vector<TableAppearance> tables_;
    std::vector<FormDesign> forms_;
    BasicLibrary basic_;
};

// Run-wide office objects: one per conversion run.
class Office {
  public:
    // `stop`: the run's stop token, which the documents' long work heeds (it must outlive the
    // office). Without one the office has a token of its own that nothing raises.
    explicit Office(StopToken* stop = nullptr) : stop_(stop ? stop : &ownStop_) {}
    virtual ~Office() = default;
    Office(const Office&) = delete;
    Office& operator=(const Office&) = delete;
    // Starts a document for `outputPath`. Nothing is written there before finish(); an existing
    // file is replaced only then. Throws DocumentError.
    virtual std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) = 0;
    StopToken& stopToken() { return *stop_; }

  private:
    StopToken ownStop_;
    StopToken* stop_;
};

} // namespace varrowmere
