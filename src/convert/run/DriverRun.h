#pragma once
// One run of the conversion driver: every file of the host's list, every user table of each
// file. The run has three scopes, each ending in one place where what was thrown becomes an
// outcome: the run (DriverRun.cpp), a file (DriverFile.cpp) and a table (DriverTable.cpp).
// Rows and statements (DriverRows.cpp) lose only what failed: a value, a row's statement, a
// rule of a table.

#include "convert/run/ConversionDriver.h"
#include "convert/run/DesignCarrier.h"
#include "convert/jetsql/QueryCatalog.h"
#include "convert/jetsql/RenamedNames.h"
#include "convert/values/Statements.h"
#include "convert/application/FormDesign.h"

#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varrowmere {

class HoldableValues;
class ParentKeys;
class RowBatch;

class ConversionDriver::Run {
  public:
    Run(ConversionDriver& driver, ConversionHost& host);
    // Converts every file; throws Cancelled when a stop was asked for.
    void start();
    // A run stopped within a file: that file's document is not written, nor counted.
    void dropUnfinishedFile();

  private:
    // Thrown once the failure that ends a file has been reported where it happened (with its
    // table, row and statement): the file scope abandons the document without a second report.
    struct FileAbandoned {};
    // Thrown when the file's preview (or one of its tables') was left with Skip File: the file
    // scope abandons the document and the run goes on with the next file.
    struct FileSkipped {};
    struct Filling;

    // What the summary held when a file started, to take back what a file that is not written
    // had added.
    struct FileTotals {
        int tables = 0;
        long long rowsWritten = 0;
        int errorsReported = 0;
        int tablesDamaged = 0;
        int modulesCarried = 0;
    };
    // The source and document of the file being converted.
    struct FileWork {
        std::unique_ptr<SourceDatabase> database;
        std::vector<TableEntry> tables;
        std::string outputPath;
    };
    // A table made in the document for the table being converted (the table itself, or the
    // values of one of its complex fields), and the item of the preview's list making it.
    struct MadeTable {
        std::string name;       // as the source and the design carrier name it
        std::string quotedName; // as the document names it in SQL
        int item = 0;
    };

    // Run scope (DriverRun.cpp).
    void convertAll();
    bool runCanStart();
    std::unique_ptr<TargetGuard> guardTargets();
    void tellDesignLeftOut();

    // File scope (DriverFile.cpp).
    std::optional<FileOutcome> convertFile(int index);
    void beginFile();
    FileWork openFile();
    std::unique_ptr<SourceDatabase> openSource();
    void reserveTableNames(const std::vector<TableEntry>& tables);
    void openDocument(FileWork& work);
    void convertTables(FileWork& work);
    void previewFile(FileWork& work);
    FileOutcome finishFile(FileWork& work);
    FileOutcome fileFailed(const std::exception_ptr& error);
    FileOutcome abandonFile(FileOutcome outcome);
    std::string unusedOutputPath(const std::string& path);
    void keepEarlierDocument(std::string& path);
    void restore(const FileTotals& before);
    FileTotals totals() const;

    // Table scope (DriverTable.cpp).
    void convertTable(SourceDatabase& database, const std::string& name);
    void fillTable(SourceDatabase& database, const std::string& name, RowSource& rows,
                   const std::vector<std::string>& complexFields);
    void readDesign(SourceDatabase& database, const std::string& name);
    TableSchema describe(const std::string& name, const std::vector<Field>& fields,
                         MappingOptions mapping);
    void carryAfterRows(SourceDatabase& database, const std::string& name,
                        const TableSchema& schema, const std::vector<std::string>& complexFields,
                        ParentKeys& parentKeys);
    void previewTable();
    void skipTable(const PreviewResult& result);
    void madeTable(const TableSchema& schema);
    std::unique_ptr<RowSource> expandComplexFields(SourceDatabase& database,
                                                   const std::string& table,
                                                   std::unique_ptr<RowSource> rows,
                                                   std::vector<std::string>& carried);
    void copyComplexValues(SourceDatabase& database, const std::string& table,
                           const std::string& field, const ParentKeys& parentKeys);
    void reportFieldsNotCarried(const std::string& table, const std::vector<Field>& fields);
    void noteNumbersAsText(const TableSchema& schema);
    void carryRelationships(SourceDatabase& database);
    void listQueries(SourceDatabase& database);
    void carryQueries(SourceDatabase& database);

    // Forms, reports, macros and modules (DriverApplication.cpp).
    void carryApplication(SourceDatabase& database);
    void keepForForm(const TableSchema& schema);
    std::vector<std::string> makeForms(SourceDatabase& database);
    // The file's VBA code into the document's Basic library; tells what was carried and what
    // not. Returns the code project read (empty when modules are left out).
    CodeProject carryModules(SourceDatabase& database);

    // Rows and statements (DriverRows.cpp).
    void copyRows(RowSource& source, const TableSchema& schema, bool watchIdentity = true,
                  ParentKeys* parentKeys = nullptr);
    bool sendRowStatement(InsertBuilder& builder, const Row& row, const TableSchema& schema);
    void reportNulledValues(HoldableValues& holdable);
    void reportCutFractions(const HoldableValues& holdable);
    int32_t reportReadFaults(const RowSource& rows);
    void sendBatch(RowBatch& batch, std::unique_ptr<RowInserter>& inserter, int32_t firstRow);
    bool deliver(const std::string& statement, bool isRow, BrokenRule* broken = nullptr);
    bool runStatement(const std::string& statement, bool isRow, BrokenRule* broken);
    void deliverDesign(const DesignStep& step);
    bool leaveKeyOut(const SqlError& error);
    void reportUnlistedRejections();
    PreviewResult showPreview(bool tablePreview);

    // What the run tells its host.
    void fault(FaultKind kind, const std::string& cause, BrokenRule rule = BrokenRule::None);
    void fault(const std::exception_ptr& error);
    // A note of the current file (and table, when one is being converted), in the engine's
    // words; note(Note) for one whose place is known beyond that.
    void note(NoteKind kind, const std::string& text);
    void note(Note note);
    void tellRows(long long done, long long total, bool tableEnd);
    // Tells the stop token's hook that `stage` is reached, and throws Cancelled once the run's
    // stop has been raised.
    void checkStop(RunStage stage, long long row = 0);
    void reportDesignNotes();

    PreviewSession& state_;
    ConversionEngine& engine_;
    ConversionSummary& summary_;
    ConversionHost& host_;
    StopToken& stop_; // the host's, for this run
    ConversionOptions options_;
    std::unique_ptr<SourceProvider> sources_;
    std::unique_ptr<Office> office_;
    std::unique_ptr<BaseDocument> document_;
    std::string source_;
    DesignCarrier design_;
    std::string table_;                      // the table being converted, for reports
    long long row_ = 0;                      // its row being converted, for reports
    std::string field_;                      // the field of a value that was lost, for reports
    bool tableReadFaults_ = false;           // the source lost values or rows of this table
    const std::string* statement_ = nullptr; // the statement being run, for reports
    bool runEnded_ = false;
    std::unique_ptr<TargetGuard> targets_; // where no document of the run may go
    SqlDialect dialect_ = SqlDialect::Hsqldb;
    NameScope tableNames_;                // the names of the tables in the current document
    std::set<std::string> numbersAsText_; // column names of number fields kept as text
    // The saved queries' statements as they ran in the SQL Preview, by name (edited or not).
    std::map<std::string, std::string> previewedQueries_;
    RenamedNames renamedNames_; // the file's tables and columns renamed in the document
    QueryCatalog queryCatalog_; // the file's tables and fields as the document holds them
    // With a preview per table: the tables made for the table being converted, and how Base is
    // to show it once its preview has run.
    std::vector<MadeTable> madeTables_;
    std::optional<TableAppearance> shownTable_;
    // Something of the current file left out and noted (a table skipped in its preview, a
    // field, value or query not carried): its document holds less than the file.
    bool leftOut_ = false;
    // Hexadecimal text of binary values in the statement list (the preview's list is cleared
    // per file or per table; the count is per run, so a note once shown stays).
    size_t previewBinaryBytes_ = 0;
    std::vector<FormTable> formTables_;   // the file's tables written, for their forms
    std::optional<FileTotals> fileStart_; // totals when the current file started
    long long rejectedInTable_ = 0;       // row faults of the current table
    bool inRow_ = false;                  // a row's statement is being made or run
    const TableSchema* filling_ = nullptr;             // the table whose rows go in, keyed
    std::unique_ptr<RowInserter>* inserter_ = nullptr; // its prepared inserts, if any
    bool prepareAgain_ = false;          // the table changed under its prepared inserts
    std::set<std::string> outputsOfRun_; // documents this run has started
    std::string writtenDocument_;        // the current file's finished document, if any
    size_t readOnlyTold_ = 0;            // design_'s read-only tables told so far
    size_t notCarriedTold_ = 0;          // and its design not carried
    std::chrono::steady_clock::time_point rowsTold_{}; // when rowsDone was last told
    long long rowsAtTold_ = 0;                          // and how many rows it said
    static constexpr long long MaxListedRejections = 100;
};

// The options of the type mapping that the run's options choose.
MappingOptions mappingOptions(const ConversionOptions& options, SqlDialect dialect);

} // namespace varrowmere
