#include "ConversionDriver.h"

#include "DesignCarrier.h"
#include "ErrorTrap.h"
#include "Paths.h"
#include "Product.h"
#include "SqlText.h"
#include "Statements.h"

#include <cmath>
#include <stdexcept>

namespace varrowmere {

namespace {
constexpr std::string_view NoFiles = "No files added.";
constexpr std::string_view NoFolder = "Folder does not exist. Please select another folder.";
constexpr std::string_view Done = "Done.";
} // namespace

// One press of "Start Converting". Each step carries its line label; a step that throws is
// reported once with that label and the run goes on with the next step. Where going on step
// by step would repeat the same failure without end (a source or document that cannot be
// opened, rows that cannot be read, an engine that cannot start), the file, the table or the
// run is abandoned after one report.
class ConversionDriver::Run {
  public:
    Run(ConversionDriver& driver, ConversionHost& host)
        : state_(driver.state_), engine_(driver.engine_), summary_(driver.summary_), host_(host),
          trap_([this](const std::string& description, const std::string& location,
                       int line) { report(description, location, line); },
                windowLocation("MainWindow", "onStart")) {}

    void start() {
        summary_ = {};
        if (trap_.test(100, [&] { return state_.running; })) return;
        trap_.step(102, [&] { state_.running = true; });
        convertAll();
        summary_.readOnlyTables = design_.readOnlyTables();
        summary_.notCarried = design_.notCarried();
        trap_.step(458, [&] { state_.running = false; });
    }

  private:
    void convertAll() {
        if (trap_.test(108, [&] { return host_.fileCount() == 0; })) {
            trap_.step(456, [&] { host_.showMessage(std::string(NoFiles)); });
            return;
        }
        options_ = host_.options();
        if (trap_.test(110, [&] {
                return !options_.saveBesideSource && engine_.isFolder &&
                       !engine_.isFolder(options_.outputFolder);
            })) {
            trap_.step(454, [&] { host_.showMessage(std::string(NoFolder)); });
            return;
        }
        trap_.step(112, [&] { host_.setBusy(true); });
        trap_.step(114, [&] { sources_ = engine_.openSources(); });
        dialect_ =
            options_.engine == DocumentEngine::Firebird ? SqlDialect::Firebird : SqlDialect::Hsqldb;
        trap_.step(120, [&] { office_ = engine_.openOffice(options_.engine); });

        int files = 0;
        trap_.step(132, [&] { files = host_.fileCount(); });
        for (int i = 1; i <= files && !runEnded_; ++i)
            convertFile(i);

        trap_.step(440, [&] { office_.reset(); });
        trap_.step(444, [&] { sources_.reset(); });
        trap_.step(446, [&] { host_.showMessage(std::string(Done)); });
        trap_.step(448, [&] { host_.setProgressValue(0); });
        trap_.step(450, [&] { host_.setProgressText({}); });
        trap_.step(452, [&] { host_.setBusy(false); });
    }

    void convertFile(int index) {
        if (host_.stopRequested()) throw Cancelled{};
        trap_.step(134, [&] { state_.statements.clear(); });
        trap_.step(136, [&] { state_.datatypes.clear(); });
        trap_.step(138, [&] { host_.processEvents(); });
        trap_.step(140, [&] {
            const double share = static_cast<double>(index) / host_.fileCount() * 100;
            host_.setProgressValue(static_cast<int>(std::nearbyint(share)));
        });
        source_.clear();
        // An entry removed from the list during the run is reported once and passed over.
        if (!trap_.step(142, [&] { source_ = host_.fileAt(index); })) {
            ++summary_.filesFailed;
            return;
        }
        std::string outputPath;
        // With neither save option selected the chosen folder is used, as with the first.
        trap_.step(146, [&] {
            outputPath = outputPathFor(source_, options_.outputFolder, options_.saveBesideSource);
        });
        trap_.step(152, [&] { host_.setProgressText(fileProgressText(source_)); });

        bool documentOpen = trap_.step(154, [&] {
            try {
                if (!office_) throw EngineError("The database engine is not available.");
                document_ = office_->createDocument(outputPath);
            } catch (const EngineError&) {
                runEnded_ = true; // no later document could be written either
                throw;
            }
        });
        if (!documentOpen || runEnded_) {
            ++summary_.filesFailed;
            trap_.step(436, [&] { host_.setProgressText({}); });
            return;
        }

        const int errorsBefore = summary_.errorsReported;
        std::unique_ptr<SourceDatabase> database;
        const bool sourceOpen = trap_.step(176, [&] {
            if (!sources_) throw SourceError("The Access reader is not available.");
            database = sources_->open(source_);
        });
        std::vector<TableEntry> tables;
        if (sourceOpen) trap_.step(178, [&] { tables = database->tables(); });
        // Names that fit the engine stay as they are; only longer ones give way.
        tableNames_ = NameScope();
        for (const TableEntry& table : tables)
            if (table.name.size() <= FirebirdNameBytes) tableNames_.reserve(table.name);

        bool abandon = false;
        // Keys, autonumbers and relationships are carried in HSQLDB's statements only so far:
        // Firebird documents get the tables and rows.
        ConversionOptions designOptions = options_;
        if (dialect_ == SqlDialect::Firebird)
            designOptions.carryDesign = designOptions.addKeyColumns = false;
        design_.beginFile(designOptions, source_);
        bool tablesEnded = false;
        for (const TableEntry& table : tables) {
            if (trap_.test(182, [&] { return table.type == "TABLE"; })) {
                if (!convertTable(*database, table.name)) {
                    tablesEnded = true;
                    break;
                }
            }
        }
        if (!tablesEnded && sourceOpen) carryRelationships(*database);

        if (trap_.test(376, [&] { return options_.preview && options_.previewPerFile; })) {
            PreviewDecision decision = PreviewDecision::Stop;
            trap_.step(382, [&] { decision = showPreview(); });
            abandon = decision != PreviewDecision::RunAll;
        }

        if (abandon) {
            trap_.step(386, [&] { tables.clear(); });
            trap_.step(390, [&] { database.reset(); });
            trap_.step(394, [&] { document_->abandon(); });
            trap_.step(406, [&] { document_.reset(); });
            trap_.step(408, [&] { host_.setProgressText({}); });
            runEnded_ = true;
            return;
        }
        trap_.step(410, [&] { tables.clear(); });
        trap_.step(414, [&] { database.reset(); });
        const bool finished = trap_.step(418, [&] { document_->finish(); });
        trap_.step(434, [&] { document_.reset(); });
        trap_.step(436, [&] { host_.setProgressText({}); });
        if (finished && sourceOpen && summary_.errorsReported == errorsBefore)
            ++summary_.filesWritten;
        else
            ++summary_.filesFailed;
    }

    // Returns false when the rest of the file's tables is not to be read.
    bool convertTable(SourceDatabase& database, const std::string& name) {
        std::unique_ptr<RowSource> rows;
        table_ = name;
        row_ = 0;
        struct LeaveTable {
            Run& run;
            ~LeaveTable() { run.table_.clear(), run.row_ = 0; }
        } leaveTable{*this};
        if (!trap_.step(184, [&] { rows = database.openTable(name); })) return true;
        ++summary_.tables;

        std::string quotedName;
        trap_.step(186, [&] { quotedName = sql::quotedIdentifier(name); });
        trap_.step(190, [&] { host_.setProgressText(tableProgressText(quotedName, source_)); });
        if (trap_.test(192, [&] { return options_.previewPerTable; })) {
            trap_.step(194, [&] { state_.statements.clear(); });
            trap_.step(196, [&] { state_.datatypes.clear(); });
        }

        // A design that cannot be read leaves the table to be converted without it.
        if (!trap_.step(197, [&] { design_.readTable(database, name); })) design_.clearTable();
        TableSchema schema;
        const int firstDatatype = state_.datatypes.count() + 1;
        trap_.step(198, [&] {
            schema = describeTable(name, rows->fields(), state_.datatypes, &trap_,
                                   options_.accessNumberTypes, dialect_, &tableNames_);
        });
        summary_.notes.insert(summary_.notes.end(), schema.notes.begin(), schema.notes.end());
        trap_.step(199, [&] { design_.markDatatypes(state_.datatypes, firstDatatype, schema); });
        const bool hasColumns = trap_.step(262, [&] {
            if (!schema.hasColumns())
                throw std::invalid_argument(
                    "Table " + name + " has no field that can be transferred; it is skipped.");
        });
        if (hasColumns) {
            std::string create = design_.createTableStatement(schema);
            if (dialect_ == SqlDialect::Firebird) create = createTableStatement(schema);
            deliver(264, create, false);
            copyRows(*rows, schema);
            // Indexes and field rules come after the rows: a rule the stored rows break is
            // rejected on its own and costs no row.
            std::vector<std::string> after;
            trap_.step(361, [&] { after = design_.afterRows(schema); });
            for (const std::string& statement : after)
                deliver(264, statement, false);
        }
        trap_.step(362, [&] { rows.reset(); });
        if (trap_.test(366, [&] { return options_.preview && options_.previewPerTable; })) {
            PreviewDecision decision = PreviewDecision::Stop;
            trap_.step(370, [&] { decision = showPreview(); });
            if (decision == PreviewDecision::Stop) return false;
        }
        return true;
    }

    void copyRows(RowSource& rows, const TableSchema& schema) {
        InsertBuilder builder(schema);
        design_.beginRows(schema);
        // An engine that takes rows as values gets them so; where it cannot prepare the table's
        // rows (its creation was refused), each row's statement runs and is reported instead.
        std::unique_ptr<RowWriter> writer;
        if (!options_.preview && document_) {
            try {
                writer = document_->rowWriter(schema);
            } catch (const std::exception&) {
                writer.reset();
            }
        }
        int32_t recordCount = 0;
        trap_.step(290, [&] { recordCount = static_cast<int32_t>(rows.recordCount()); });
        int32_t rowNumber = 0;
        while (!rows.atEnd()) {
            if (host_.stopRequested()) throw Cancelled{};
            row_ = ++rowNumber;
            host_.setRowProgress(rowNumber - 1, recordCount);
            trap_.step(298, [&] {
                host_.setProgressText(
                    rowProgressText(rowNumber, recordCount, schema.quotedName, source_));
            });
            // A value that cannot be written has been reported; its row is not run.
            design_.observe(rows.row());
            if (!builder.build(rows.row(), &trap_))
                ++summary_.statementsRejected;
            else if (writer ? insert(*writer, rows.row(), builder.text())
                            : deliver(346, builder.text(), true))
                ++summary_.rowsWritten;
            // Rows that cannot be read end the table: its remaining rows are skipped.
            if (!trap_.step(360, [&] { rows.moveNext(); })) break;
        }
    }

    // Hands a row to the document's row writer; a refused row is reported with its statement.
    bool insert(RowWriter& writer, const Row& row, const std::string& statement) {
        statement_ = &statement;
        const bool ran = trap_.step(358, [&] { writer.insert(row, statement); });
        statement_ = nullptr;
        if (!ran) ++summary_.statementsRejected;
        return ran;
    }

    // The foreign keys of the file's enforced relationships, once every table is filled: a last
    // group of statements (with a preview of its own when each table has one; leaving it
    // ends the file as leaving a table's preview does).
    void carryRelationships(SourceDatabase& database) {
        std::vector<std::string> statements;
        table_.clear();
        trap_.step(374, [&] { statements = design_.relationshipStatements(database); });
        if (statements.empty()) return;
        const bool ownPreview = options_.preview && options_.previewPerTable;
        if (ownPreview) {
            state_.statements.clear();
            state_.datatypes.clear();
        }
        for (const std::string& statement : statements)
            deliver(264, statement, false);
        if (ownPreview) trap_.step(370, [&] { showPreview(); });
    }

    // Appends the statement to the preview's list, or runs it in the document. Returns true
    // when it ran.
    bool deliver(int line, const std::string& statement, bool isRow) {
        if (options_.preview) {
            trap_.step(line + 2, [&] {
                state_.statements.append(statement,
                                         isRow ? StatementKind::Row : StatementKind::Definition);
            });
            return false;
        }
        const int executeLine = isRow ? 358 : 270;
        statement_ = &statement;
        const bool ran = trap_.step(executeLine, [&] {
            if (!document_) throw DocumentError("No document is open.");
            document_->statement().execute(statement);
        });
        statement_ = nullptr;
        if (!ran) ++summary_.statementsRejected;
        return ran;
    }

    // Shows the preview with this file's document as the place its statements run.
    PreviewDecision showPreview() {
        struct Runner : StatementRunner {
            Run& run;
            explicit Runner(Run& r) : run(r) {}
            void execute(int i) override {
                StatementList& list = run.state_.statements;
                if (!run.document_) throw DocumentError("No document is open.");
                try {
                    run.document_->statement().execute(list.text(i));
                } catch (const SqlError&) {
                    ++run.summary_.statementsRejected;
                    throw;
                }
                list.setExecuted(i, true);
                if (list.kind(i) == StatementKind::Row) ++run.summary_.rowsWritten;
            }
        } runner(*this);
        return host_.showPreview(runner);
    }

    void report(const std::string& description, const std::string& location, int line) {
        ++summary_.errorsReported;
        Fault fault;
        fault.cause = description;
        fault.file = source_;
        fault.table = table_;
        fault.row = row_;
        if (statement_) fault.statement = *statement_;
        fault.location = location;
        fault.line = line;
        host_.reportError(fault);
    }

    PreviewSession& state_;
    ConversionEngine& engine_;
    ConversionSummary& summary_;
    ConversionHost& host_;
    ErrorTrap trap_;
    ConversionOptions options_;
    std::unique_ptr<SourceProvider> sources_;
    std::unique_ptr<Office> office_;
    std::unique_ptr<BaseDocument> document_;
    std::string source_;
    DesignCarrier design_;
    std::string table_;                      // the table being converted, for reports
    long long row_ = 0;                      // its row being converted, for reports
    const std::string* statement_ = nullptr; // the statement being run, for reports
    bool runEnded_ = false;
    SqlDialect dialect_ = SqlDialect::Hsqldb;
    NameScope tableNames_; // the names of the tables in the current document
};

void ConversionDriver::run(ConversionHost& host) {
    Run run(*this, host);
    try {
        run.start();
    } catch (const Cancelled&) {
        state_.running = false;
        throw;
    }
}

std::string helpText() {
    std::string text = "Make sure the MS Access file is not password protected before using.";
    text += "\r\rThis software transfers text-based and numeric fields but does not handle binary "
            "/ pictures fields.";
    text += "\r\n\r\nUse SQL Preview if your tables contains less than 32767 rows.";
    text += "\r\n\r\nQuestions? Please contact Team Quenlow at ";
    text += ContactPage;
    return text;
}

} // namespace varrowmere
