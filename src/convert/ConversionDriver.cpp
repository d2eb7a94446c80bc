#include "ConversionDriver.h"

#include "ComplexFields.h"
#include "DesignCarrier.h"
#include "ErrorTrap.h"
#include "HoldableValues.h"
#include "Paths.h"
#include "PrefetchedRows.h"
#include "Product.h"
#include "QueryCarrier.h"
#include "RowBatch.h"
#include "SqlText.h"
#include "StatementListRunner.h"
#include "StopRequest.h"
#include "Statements.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <stdexcept>

namespace varrowmere {

namespace {
constexpr std::string_view NoFiles = "No files added.";
constexpr std::string_view NoFolder = "Folder does not exist. Please select another folder.";
constexpr std::string_view Done = "Done.";
// Beyond this much hexadecimal text of binary values the preview list is slow to show, and the
// progress text says why.
constexpr size_t LargePreviewBinary = 10u << 20;

MappingOptions mappingOptions(const ConversionOptions& options, SqlDialect dialect) {
    return {
        .carryBinary = options.carryBinary, .textMapping = options.textMapping, .dialect = dialect};
}

std::string largePreviewNote(size_t bytes) {
    return " (the statement list holds " + std::to_string(bytes >> 20) +
           " MB of binary values; showing it takes a while)";
}
// The row at which a test build can hold a run (StopRequest::holdAt): a batch is in the engine.
constexpr int32_t StageHoldRow = 1500;
// Rows sent to the document at once: few enough that a batch's text stays small.
constexpr size_t BatchRows = 1000;
constexpr size_t BatchBytes = size_t(1) << 20;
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
        dialect_ = dialectOf(options_.engine);
        trap_.step(120, [&] { office_ = engine_.openOffice(options_); });
        trap_.step(122, [&] { targets_ = guardTargets(); });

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
        fileStart_.reset(); // the files before are whole
        if (host_.stopRequested()) throw Cancelled{};
        if (!host_.claimFile(index)) return; // another run at the same time converts it
        trap_.step(134, [&] { state_.statements.clear(); });
        previewBinaryBytes_ = 0;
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

        // The source is opened before any document exists: a file that cannot be read (not an
        // Access database, a password, damage) leaves whatever is at the output path as it was.
        const FileTotals before = totals();
        fileStart_ = before;
        std::unique_ptr<SourceDatabase> database;
        const bool sourceOpen = trap_.step(176, [&] {
            if (!sources_) throw SourceError("The Access reader is not available.");
            try {
                database = sources_->open(source_);
            } catch (const DamagedSourceError&) {
                ++summary_.filesDamaged;
                throw;
            }
        });
        std::vector<TableEntry> tables;
        if (sourceOpen) trap_.step(178, [&] { tables = database->tables(); });
        StopRequest::holdAt("reading");
        // Names that fit the engine stay as they are; only longer ones give way.
        tableNames_ = NameScope();
        for (const TableEntry& table : tables)
            if ((nameBytes(dialect_) == 0 || table.name.size() <= nameBytes(dialect_)) &&
                !hasSupplementaryCharacter(table.name))
                tableNames_.reserve(table.name);
        if (!sourceOpen) {
            ++summary_.filesFailed;
            trap_.step(436, [&] { host_.setProgressText({}); });
            return;
        }

        if (host_.stopRequested()) throw Cancelled{};
        outputPath = unusedOutputPath(outputPath);
        // A document never replaces an Access file of the run, nor a file that is not one.
        const bool targetFree = trap_.step(153, [&] {
            const std::string why = targets_ ? targets_->refusal(outputPath) : std::string();
            if (!why.empty()) throw TargetRefused(why);
        });
        if (!targetFree) {
            ++summary_.filesFailed;
            trap_.step(436, [&] { host_.setProgressText({}); });
            return;
        }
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
        outputsOfRun_.insert(outputPath);

        engineFailed_ = false;
        const int damagedBefore = summary_.tablesDamaged;
        bool abandon = false;
        design_.beginFile(options_, source_, dialect_);
        bool tablesEnded = false;
        for (const TableEntry& table : tables) {
            if (trap_.test(182, [&] { return table.type == "TABLE"; })) {
                if (!convertTable(*database, table.name)) {
                    tablesEnded = true;
                    break;
                }
            }
        }
        if (summary_.tablesDamaged > damagedBefore) ++summary_.filesDamaged;
        if (!tablesEnded && !engineFailed_) carryRelationships(*database);

        if (!engineFailed_ &&
            trap_.test(376, [&] { return options_.preview && options_.previewPerFile; })) {
            PreviewDecision decision = PreviewDecision::Stop;
            if (options_.carryQueries) listQueries(*database);
            trap_.step(382, [&] { decision = showPreview(); });
            abandon = decision != PreviewDecision::RunAll;
        }

        if (abandon || engineFailed_) {
            // Nothing of this file is written: an earlier document at its path stays whole.
            trap_.step(386, [&] { tables.clear(); });
            trap_.step(390, [&] { database.reset(); });
            trap_.step(394, [&] { document_->abandon(); });
            trap_.step(406, [&] { document_.reset(); });
            trap_.step(408, [&] { host_.setProgressText({}); });
            restore(before);
            ++summary_.filesFailed;
            if (abandon) runEnded_ = true;
            return;
        }
        trap_.step(410, [&] { tables.clear(); });
        if (options_.carryQueries) carryQueries(*database);
        numbersAsText_.clear();
        renamedNames_ = {};
        trap_.step(414, [&] { database.reset(); });
        if (host_.stopRequested()) throw Cancelled{};
        const bool finished = trap_.step(418, [&] { document_->finish(); });
        trap_.step(434, [&] { document_.reset(); });
        trap_.step(436, [&] { host_.setProgressText({}); });
        if (!finished) restore(before);
        if (finished && summary_.errorsReported == before.errorsReported)
            ++summary_.filesWritten;
        else
            ++summary_.filesFailed;
    }

    // What the summary held when a file started, to take back what a file that is not written
    // had added.
    struct FileTotals {
        int tables;
        long long rowsWritten;
        int errorsReported;
    };
    FileTotals totals() const {
        return {summary_.tables, summary_.rowsWritten, summary_.errorsReported};
    }

  public:
    // A run stopped within a file: that file's document is not written, nor counted.
    void dropUnfinishedFile() {
        if (fileStart_) restore(*fileStart_);
        fileStart_.reset();
    }

  private:
    // The guard of the documents' paths, with every file of the list as a source.
    std::unique_ptr<TargetGuard> guardTargets() {
        if (!engine_.guardTargets) return nullptr;
        std::vector<std::string> sources;
        const int files = host_.fileCount();
        for (int i = 1; i <= files; ++i) {
            try {
                sources.push_back(host_.fileAt(i));
            } catch (const std::out_of_range&) {
                // Removed from the list meanwhile: not converted either.
            }
        }
        return engine_.guardTargets(sources);
    }

    void restore(const FileTotals& before) {
        summary_.tables = before.tables;
        summary_.rowsWritten = before.rowsWritten;
    }

    // `path`, or when an earlier file of this run already wrote there, "NAME (2).odb",
    // "NAME (3).odb"... beside it: a document of the run is never replaced by a later one.
    std::string unusedOutputPath(const std::string& path) {
        if (!outputsOfRun_.count(path)) return path;
        const auto slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        std::string extension;
        if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
            extension = name.substr(dot);
            name.erase(dot);
        }
        std::string candidate;
        for (int n = 2;; ++n) {
            candidate = folder + name + " (" + std::to_string(n) + ")" + extension;
            if (!outputsOfRun_.count(candidate)) break;
        }
        ++summary_.documentsRenamed;
        trap_.step(148, [&] {
            host_.reportNote(source_ + ": " + path +
                             " was already written in this run; this "
                             "file's document is " +
                             candidate);
        });
        return candidate;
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
        rejectedInTable_ = 0;
        if (!trap_.step(184, [&] { rows = database.openTable(name); })) {
            // A table in the catalog that cannot be opened is damage: the file says it is there.
            ++summary_.tablesDamaged;
            return true;
        }
        ++summary_.tables;
        std::vector<std::string> complexFields;
        if (options_.carryBinary)
            rows = expandComplexFields(database, name, std::move(rows), complexFields);

        std::string quotedName;
        trap_.step(186, [&] { quotedName = sql::quotedIdentifier(name); });
        trap_.step(190, [&] { host_.setProgressText(tableProgressText(quotedName, source_)); });
        if (trap_.test(192, [&] { return options_.previewPerTable; })) {
            trap_.step(194, [&] { state_.statements.clear(); });
            previewBinaryBytes_ = 0;
            trap_.step(196, [&] { state_.datatypes.clear(); });
        }

        // A design that cannot be read leaves the table to be converted without it.
        if (!trap_.step(197, [&] { design_.readTable(database, name); })) design_.clearTable();
        TableSchema schema;
        const int firstDatatype = state_.datatypes.count() + 1;
        trap_.step(198, [&] {
            schema = describeTable(name, rows->fields(), state_.datatypes, &trap_,
                                   mappingOptions(options_, dialect_), &tableNames_);
        });
        for (const std::string& note : schema.notes)
            trap_.step(198, [&] { host_.reportNote(source_ + ": " + note); });
        noteNumbersAsText(schema);
        trap_.step(199, [&] { design_.markDatatypes(state_.datatypes, firstDatatype, schema); });
        reportFieldsNotCarried(name, rows->fields());
        const bool hasColumns = trap_.step(262, [&] {
            if (!schema.hasColumns())
                throw std::invalid_argument(
                    "Table " + name + " has no field that can be transferred; it is skipped.");
        });
        // A table the document refuses to create is reported once and not counted as carried;
        // its rows are not tried, since every one would be refused too.
        if (hasColumns && !deliver(264, design_.createTableStatement(schema), false) &&
            !options_.preview && !engineFailed_) {
            --summary_.tables;
            reportDesignNotes();
        } else if (hasColumns) {
            reportDesignNotes();
            // With its own primary key, the table's key goes with its complex fields' values.
            ParentKeys parentKeys;
            if (!complexFields.empty() && design_.primaryKeyCarried())
                parentKeys = ParentKeys(schema.fields, design_.design().primaryKey, complexFields);
            if (!engineFailed_) copyRows(*rows, schema, true, &parentKeys);
            reportUnlistedRejections();
            // Indexes and field rules come after the rows: a rule the stored rows break is
            // left out on its own and costs no row.
            std::vector<std::string> after;
            if (!engineFailed_) trap_.step(361, [&] { after = design_.afterRows(schema); });
            reportDesignNotes();
            StopRequest::holdAt("keys");
            for (const std::string& statement : after)
                if (!engineFailed_) deliverDesign(statement);
            trap_.step(361, [&] {
                TableAppearance appearance = design_.appearance(schema);
                if (document_) document_->addTableAppearance(std::move(appearance));
            });
            for (const std::string& field : complexFields)
                if (!engineFailed_) copyComplexValues(database, name, field, parentKeys);
        }
        trap_.step(362, [&] { rows.reset(); });
        if (engineFailed_) return false;
        if (trap_.test(366, [&] { return options_.preview && options_.previewPerTable; })) {
            PreviewDecision decision = PreviewDecision::Stop;
            trap_.step(370, [&] { decision = showPreview(); });
            if (decision == PreviewDecision::Stop) return false;
        }
        return true;
    }

    // `watchIdentity`: the rows are the table whose design was read last, and its identity
    // column's largest value is watched (not for the value tables of complex fields).
    // `parentKeys`, when given, notes the key of every row built.
    void copyRows(RowSource& source, const TableSchema& schema, bool watchIdentity = true,
                  ParentKeys* parentKeys = nullptr) {
        // The file is decoded on a thread of its own while the rows go into the document;
        // nothing else reads the file until this returns.
        PrefetchedRows rows(source);
        InsertBuilder builder(schema);
        HoldableValues holdable(schema);
        if (watchIdentity) design_.beginRows(schema);
        // Without the preview, rows go to the document as batches of values where it takes
        // them; statement text is made only for a row that is rejected or cannot be batched.
        RowBatch batch(schema);
        std::unique_ptr<RowInserter> inserter;
        auto prepare = [&] {
            if (options_.preview || !document_) return;
            try {
                inserter = document_->statement().prepareRows(batch);
            } catch (const std::exception&) {
                // The table was not created, say: every row's statement reports why.
            }
        };
        prepare();
        // The table the rows go into, for a key that a row breaks (see leaveKeyOut).
        struct Filling {
            Run& run;
            Filling(Run& r, const TableSchema* schema, std::unique_ptr<RowInserter>* inserter)
                : run(r) {
                run.filling_ = schema;
                run.inserter_ = inserter;
                run.prepareAgain_ = false;
            }
            ~Filling() { run.filling_ = nullptr, run.inserter_ = nullptr; }
        } filling{*this, watchIdentity ? &schema : nullptr, &inserter};
        int32_t recordCount = 0;
        trap_.step(290, [&] { recordCount = static_cast<int32_t>(rows.recordCount()); });
        int32_t rowNumber = 0;
        int32_t batchStart = 1; // row number of the batch's first row
        tableReadFaults_ = false;
        bool tableEnded = false; // the source could not read further
        while (!rows.atEnd()) {
            if (host_.stopRequested()) throw Cancelled{};
            rowNumber += reportReadFaults(rows);
            row_ = ++rowNumber;
            if (rowNumber == StageHoldRow) StopRequest::holdAt("rows");
            host_.setRowProgress(rowNumber - 1, recordCount);
            trap_.step(298, [&] {
                std::string text =
                    rowProgressText(rowNumber, recordCount, schema.quotedName, source_);
                if (previewBinaryBytes_ > LargePreviewBinary)
                    text += largePreviewNote(previewBinaryBytes_);
                host_.setProgressText(text);
            });
            if (std::exchange(prepareAgain_, false)) prepare();
            const Row& row = holdable.holdable(rows.row());
            reportNulledValues(holdable);
            if (watchIdentity) design_.observe(row);
            if (inserter && addToBatch(batch, row)) {
                if (parentKeys) parentKeys->observe(row);
                if (batch.rows() == 1) batchStart = rowNumber;
                if (batch.rows() >= BatchRows || batch.text().size() >= BatchBytes)
                    sendBatch(batch, inserter, batchStart);
            } else {
                // The rows before it go first, so the table keeps the source's order.
                if (inserter) sendBatch(batch, inserter, batchStart);
                // A value that cannot be written has been reported; its row is not run.
                if (!engineFailed_) {
                    inRow_ = true;
                    if (!builder.build(row, &trap_)) {
                        ++summary_.statementsRejected;
                    } else {
                        if (parentKeys) parentKeys->observe(row);
                        if (options_.preview) previewBinaryBytes_ += builder.binaryTextSize();
                        if (deliver(346, builder.text(), true)) ++summary_.rowsWritten;
                    }
                    inRow_ = false;
                }
            }
            if (engineFailed_) break;
            // A table the source cannot read further (its definition or page map is damaged)
            // ends here and counts as damaged; the rows read so far are kept.
            if (!trap_.step(360, [&] { rows.moveNext(); })) {
                tableEnded = true;
                break;
            }
        }
        if (rows.atEnd()) reportReadFaults(rows); // those after the last row, or before the end
        if (tableEnded && !tableReadFaults_) ++summary_.tablesDamaged;
        if (inserter && !engineFailed_) sendBatch(batch, inserter, batchStart);
        reportCutFractions(holdable);
    }

    // Values of the row just read that go as Null (the first of a table one by one), and at
    // the table's end the rest of them and the fractions cut, as notes: the file holds these
    // values whole, the document's engine has no room for them.
    void reportNulledValues(HoldableValues& holdable) {
        for (const std::string& note : holdable.rowNotes(row_))
            host_.reportNote(source_ + ": " + note);
    }
    void reportCutFractions(const HoldableValues& holdable) {
        for (const std::string& note : holdable.tableNotes())
            host_.reportNote(source_ + ": " + note);
    }

    // Reports what the source could not read on its way to its current row, each lost value
    // or row with its row number and field; the table counts as damaged once. Returns how
    // many rows were passed over, which the rows after them count too.
    int32_t reportReadFaults(const RowSource& rows) {
        const std::vector<ReadFault>& faults = rows.readFaults();
        if (faults.empty()) return 0;
        if (!tableReadFaults_) ++summary_.tablesDamaged;
        tableReadFaults_ = true;
        const long long current = row_;
        int32_t skipped = 0;
        for (const ReadFault& fault : faults) {
            row_ = fault.row;
            field_ = fault.field >= 0 && static_cast<size_t>(fault.field) < rows.fields().size()
                         ? rows.fields()[static_cast<size_t>(fault.field)].name
                         : std::string();
            const std::string text =
                fault.loss == ReadFault::Loss::Row
                    ? fault.cause + "; the row is left out"
                    : (field_.empty() ? std::string("a value") : "field \"" + field_ + "\"") +
                          ": " + fault.cause + "; the value is left empty (Null)";
            trap_.step(360, [&] { throw SourceError(text); });
            skipped += fault.loss == ReadFault::Loss::Row;
        }
        row_ = current;
        field_.clear();
        return skipped;
    }

    static bool addToBatch(RowBatch& batch, const Row& row) {
        try {
            batch.add(row);
            return true;
        } catch (const std::exception&) {
            return false; // a value that does not fit: the statement path reports it
        }
    }

    // Runs the batch's rows in the document. A rejected row is run once more as its statement
    // text, so that it is reported with the statement, as a row sent as text would be.
    void sendBatch(RowBatch& batch, std::unique_ptr<RowInserter>& inserter, int32_t firstRow) {
        if (batch.rows() == 0) return;
        const long long currentRow = row_;
        std::vector<size_t> rejected;
        row_ = firstRow;
        const bool ran = trap_.step(358, [&] {
            try {
                rejected = inserter->insert(batch);
            } catch (const DocumentError&) {
                engineFailed_ = true; // disk full, folder gone: the file ends here
                throw;
            }
        });
        if (!ran) {
            // Not a row's fault: unless the document itself failed, the batch's rows count as
            // rejected, and later rows go as statement text, each reported if it fails too.
            if (!engineFailed_) summary_.statementsRejected += static_cast<int>(batch.rows());
            inserter.reset();
        } else {
            summary_.rowsWritten += static_cast<long long>(batch.rows() - rejected.size());
            inRow_ = true;
            for (const size_t index : rejected) {
                if (engineFailed_) break;
                row_ = firstRow + static_cast<long long>(index);
                if (deliver(346, batch.statementText(index), true)) ++summary_.rowsWritten;
            }
            inRow_ = false;
        }
        batch.clear();
        row_ = currentRow;
    }

    // With attachment or multi-value fields, the table's rows with each such field expanded
    // into the text of its values and its key (see ComplexFields.h); `carried` names the
    // fields whose values will follow in tables of their own.
    std::unique_ptr<RowSource> expandComplexFields(SourceDatabase& database,
                                                   const std::string& table,
                                                   std::unique_ptr<RowSource> rows,
                                                   std::vector<std::string>& carried) {
        std::map<size_t, std::map<int64_t, std::string>> joined;
        const std::vector<Field>& fields = rows->fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].readable() || fields[i].complex == ComplexKind::None) continue;
            trap_.step(184, [&] {
                auto values = database.openComplexValues(table, fields[i].name);
                joined[i] = joinComplexValues(*values);
                carried.push_back(fields[i].name);
            });
        }
        if (joined.empty()) return rows;
        return std::make_unique<ExpandedRows>(std::move(rows), std::move(joined));
    }

    // The table "T_field" of a complex field's values; with the keys of the table's rows, the
    // key of the row each value belongs to comes first, and a foreign key to the table follows
    // with the file's relationships.
    void copyComplexValues(SourceDatabase& database, const std::string& table,
                           const std::string& field, const ParentKeys& parentKeys) {
        std::unique_ptr<RowSource> values;
        bool keyed = false;
        if (!trap_.step(184, [&] {
                values = std::make_unique<ComplexValueTable>(
                    database.openComplexValues(table, field), field);
                keyed =
                    !parentKeys.empty() && !sharesName(parentKeys.keyFields(), values->fields());
                if (keyed)
                    values = std::make_unique<KeyedValueRows>(std::move(values), parentKeys, field);
            }))
            return;
        const std::string name = complexTableName(table, field);
        TableSchema schema;
        if (!trap_.step(198, [&] {
                MappingOptions mapping = mappingOptions(options_, dialect_);
                mapping.carryBinary = true; // the files of attachments
                schema = describeTable(name, values->fields(), state_.datatypes, &trap_, mapping,
                                       &tableNames_);
            }))
            return;
        for (const std::string& note : schema.notes)
            trap_.step(198, [&] { host_.reportNote(source_ + ": " + note); });
        deliver(264, createTableStatement(schema), false);
        rejectedInTable_ = 0;
        if (!engineFailed_) copyRows(*values, schema, false);
        reportUnlistedRejections();
        if (keyed) {
            std::vector<std::string> key;
            for (const Field& f : parentKeys.keyFields())
                key.push_back(f.name);
            design_.addDependentTable(schema, key, table);
        }
    }

    // Constraint and index names the engine needed shortened, as the run's notes.
    void reportDesignNotes() {
        for (const std::string& note : design_.takeNotes())
            trap_.step(198, [&] { host_.reportNote(source_ + ": " + note); });
    }

    static bool sharesName(const std::vector<Field>& a, const std::vector<Field>& b) {
        for (const Field& x : a)
            for (const Field& y : b)
                if (x.name == y.name) return true;
        return false;
    }

    void reportFieldsNotCarried(const std::string& table, const std::vector<Field>& fields) {
        for (const Field& field : fields) {
            if (field.readable()) continue;
            std::string text = source_ + ": table \"" + table + "\", field \"" + field.name +
                               "\": not transferred, " + field.problem;
            host_.reportFieldNotCarried(text);
            summary_.fieldsNotCarried.push_back(std::move(text));
        }
    }

    // The foreign keys of the file's enforced relationships, once every table is filled: a last
    // group of statements (with a preview of its own when each table has one; leaving it
    // ends the file as leaving a table's preview does).
    void carryRelationships(SourceDatabase& database) {
        std::vector<std::string> statements;
        table_.clear();
        trap_.step(374, [&] { statements = design_.relationshipStatements(database); });
        trap_.step(374, [&] {
            for (std::string& statement : design_.dependentTableStatements())
                statements.push_back(std::move(statement));
        });
        reportDesignNotes();
        if (statements.empty()) return;
        const bool ownPreview = options_.preview && options_.previewPerTable;
        if (ownPreview) {
            state_.statements.clear();
            state_.datatypes.clear();
        }
        for (const std::string& statement : statements)
            if (!engineFailed_) deliverDesign(statement);
        if (ownPreview) trap_.step(370, [&] { showPreview(); });
    }

    // Number fields whose columns hold their numbers as text: queries compute with them as
    // numbers.
    void noteNumbersAsText(const TableSchema& schema) {
        for (size_t i = 0; i < schema.fields.size() && i < schema.columns.size(); ++i) {
            const FieldType type = schema.fields[i].type;
            const bool number = type == FieldType::Integer || type == FieldType::LongInteger ||
                                type == FieldType::Single || type == FieldType::Double ||
                                type == FieldType::Currency || type == FieldType::Byte ||
                                type == FieldType::LargeNumber || type == FieldType::Decimal;
            if (number && schema.columns[i].form == ValueForm::Text)
                numbersAsText_.insert(schema.fields[i].name);
        }
        // Queries name the table and its columns as the source does.
        renamedNames_.addTable(schema.name, schema.documentName);
        for (size_t i = 0; i < schema.fields.size() && i < schema.columnNames.size(); ++i)
            if (!schema.columnNames[i].empty())
                renamedNames_.addColumn(schema.name, schema.fields[i].name, schema.columnNames[i]);
    }

    // The file's saved queries in the preview's list, after the file's other statements: each
    // can be read and edited there; the text that ran there is the one stored.
    void listQueries(SourceDatabase& database) {
        previewedQueries_.clear();
        std::vector<SavedQuery> queries;
        if (!trap_.step(412, [&] { queries = database.savedQueries(); }) || queries.empty())
            return;
        const QueryCarrier carrier(dialect_, numbersAsText_, renamedNames_);
        trap_.step(412, [&] {
            for (auto& [name, text] : carrier.translations(queries, document_->statement()))
                state_.statements.appendQuery(name, text);
        });
    }

    // The file's saved queries, once its tables hold their rows: those the engine runs are
    // stored in the document (as the preview's list holds them when it listed them), every
    // other one is said in the run's notes.
    void carryQueries(SourceDatabase& database) {
        std::vector<SavedQuery> queries;
        if (!trap_.step(412, [&] { queries = database.savedQueries(); }) || queries.empty())
            return;
        QueryCarrier carrier(dialect_, numbersAsText_, renamedNames_);
        carrier.setEditedTexts(std::exchange(previewedQueries_, {}));
        std::vector<QueryOutcome> outcomes;
        table_.clear();
        if (!trap_.step(412, [&] { outcomes = carrier.carry(queries, *document_); })) return;
        for (const std::string& note : carrier.notes(outcomes))
            trap_.step(412, [&] { host_.reportNote(source_ + ": " + note); });
        // The datatype view lists each query with its kind and whether it was carried.
        for (const QueryOutcome& o : outcomes) {
            trap_.step(412, [&] {
                state_.datatypes.append(o.name);
                const int row = state_.datatypes.count();
                state_.datatypes.setSubItem(row, 1, "(saved query)");
                state_.datatypes.setSubItem(row, 2, std::string("Query: ") + queryKindName(o.kind));
                state_.datatypes.setSubItem(row, 3, o.carried ? "Base query" : "Not carried");
            });
        }
    }

    // Appends the statement to the preview's list, or runs it in the document. Returns true
    // when it ran. A row refused because it breaks the table's key takes the key out of the
    // table (see DesignCarrier::leaveKeyOut) and runs again. With `broken`, a statement refused
    // for a rule the rows break is not reported: the rule is put there instead.
    bool deliver(int line, const std::string& statement, bool isRow,
                 BrokenRule* broken = nullptr) {
        // Keys, indexes and relationships after the rows: a stop is heard between them.
        if (host_.stopRequested()) throw Cancelled{};
        if (options_.preview) {
            trap_.step(line + 2, [&] {
                state_.statements.append(statement,
                                         isRow ? StatementKind::Row : StatementKind::Definition);
            });
            return false;
        }
        const int executeLine = isRow ? 358 : 270;
        statement_ = &statement;
        bool refusedForRule = false;
        const bool ran = trap_.step(executeLine, [&] {
            if (!document_) throw DocumentError("No document is open.");
            try {
                document_->statement().execute(statement);
            } catch (const SqlError& error) {
                if (isRow && breaksKey(error.brokenRule()) && leaveKeyOut(error)) {
                    document_->statement().execute(statement);
                    return;
                }
                if (broken && error.brokenRule() != BrokenRule::None) {
                    *broken = error.brokenRule();
                    refusedForRule = true;
                    return;
                }
                throw;
            } catch (const DocumentError&) {
                engineFailed_ = true; // disk full, folder gone: every later statement fails too
                throw;
            }
        });
        statement_ = nullptr;
        if (!ran && !engineFailed_) ++summary_.statementsRejected;
        return ran && !refusedForRule;
    }

    // A design statement after the rows or at the file's end. Refused because the stored rows
    // break its rule, the rule is left out and named among what was not carried; refused for
    // any other reason, it is reported.
    void deliverDesign(const std::string& statement) {
        BrokenRule broken = BrokenRule::None;
        if (deliver(264, statement, false, design_.givesRule(statement) ? &broken : nullptr) ||
            options_.preview)
            return;
        if (broken == BrokenRule::None || !design_.ruleBroken(statement, broken)) {
            design_.refused(statement);
            return;
        }
        const std::string undo = design_.undoOf(statement);
        if (!undo.empty()) deliver(264, undo, false);
    }

    // While rows go in, only the key can be broken this way: its values repeat, or one is Null.
    // A row refused for another rule (a check) is that row's fault alone.
    static bool breaksKey(BrokenRule rule) {
        return rule == BrokenRule::Duplicate || rule == BrokenRule::Null;
    }

    // A row of the table being filled breaks its key: the key is taken out of the table, which
    // keeps the rows so far. False when the table holds no key while its rows go in.
    bool leaveKeyOut(const SqlError& error) {
        if (!filling_ || !design_.keyHeldDuringRows()) return false;
        // Prepared inserts hold on to the table as it was: they are made anew.
        if (inserter_ && *inserter_) {
            inserter_->reset();
            prepareAgain_ = true;
        }
        for (const std::string& statement : design_.leaveKeyOut(*filling_, error.brokenRule()))
            document_->statement().execute(statement);
        return true;
    }

    // Shows the preview with this file's document as the place its statements run.
    PreviewDecision showPreview() {
        struct Runner : StatementListRunner {
            Run& run;
            explicit Runner(Run& r)
                : StatementListRunner(r.state_.statements,
                                      r.document_ ? &r.document_->statement() : nullptr),
                  run(r) {}
            void ran(int i) override {
                const StatementList& list = run.state_.statements;
                if (list.kind(i) == StatementKind::Row) ++run.summary_.rowsWritten;
                if (list.kind(i) == StatementKind::Query)
                    run.previewedQueries_[list.queryName(i)] = list.text(i);
            }
            void rejected() override { ++run.summary_.statementsRejected; }
        } runner(*this);
        return host_.showPreview(runner);
    }

    // Row faults of one table (values that cannot be written, statements the engine rejects)
    // beyond the first MaxListedRejections are counted, then reported as one line at the
    // table's end.
    void reportUnlistedRejections() {
        if (rejectedInTable_ <= MaxListedRejections) return;
        const long long more = rejectedInTable_ - MaxListedRejections;
        rejectedInTable_ = 0;
        row_ = 0;
        trap_.step(363, [&] {
            throw SqlError(std::to_string(more) +
                           " more rows of this table failed (only the "
                           "first " +
                           std::to_string(MaxListedRejections) + " are reported one by one)");
        });
    }

    void report(const std::string& description, const std::string& location, int line) {
        // What fails once a stop has been asked for fails because of it: not a fault.
        if (host_.stopRequested()) throw Cancelled{};
        if (inRow_ && ++rejectedInTable_ > MaxListedRejections) return;
        ++summary_.errorsReported;
        Fault fault;
        fault.cause = description;
        fault.file = source_;
        fault.table = table_;
        fault.row = row_;
        fault.field = field_;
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
    std::string field_;                      // the field of a value the source lost, for reports
    bool tableReadFaults_ = false;           // the source lost values or rows of this table
    const std::string* statement_ = nullptr; // the statement being run, for reports
    bool runEnded_ = false;
    std::unique_ptr<TargetGuard> targets_; // where no document of the run may go
    SqlDialect dialect_ = SqlDialect::Hsqldb;
    NameScope tableNames_; // the names of the tables in the current document
    std::set<std::string> numbersAsText_; // column names of number fields kept as text
    // The saved queries' statements as they ran in the SQL Preview, by name (edited or not).
    std::map<std::string, std::string> previewedQueries_;
    RenamedNames renamedNames_;          // the file's tables and columns renamed in the document
    // Hexadecimal text of binary values in the statement list (the preview's list is cleared
    // per file or per table; the count is per run, so a note once shown stays).
    size_t previewBinaryBytes_ = 0;
    std::optional<FileTotals> fileStart_; // totals when the current file started
    bool engineFailed_ = false;           // the file's document cannot take more statements
    long long rejectedInTable_ = 0;       // row faults of the current table
    bool inRow_ = false;                  // a row's statement is being made or run
    const TableSchema* filling_ = nullptr;           // the table whose rows go in, keyed
    std::unique_ptr<RowInserter>* inserter_ = nullptr; // its prepared inserts, if any
    bool prepareAgain_ = false; // the table changed under its prepared inserts
    std::set<std::string> outputsOfRun_;  // documents this run has started
    static constexpr long long MaxListedRejections = 100;
};

void ConversionDriver::run(ConversionHost& host) {
    Run run(*this, host);
    try {
        run.start();
    } catch (const Cancelled&) {
        run.dropUnfinishedFile();
        state_.running = false;
        throw;
    }
}

} // namespace varrowmere
