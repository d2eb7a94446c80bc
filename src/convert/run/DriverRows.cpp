// Rows and statements of a run: each failure costs what failed and no more. A value the
// document cannot take goes as Null, a rejected row is that row alone, a rule the stored rows
// break is left out of its table.

#include "convert/run/DriverRun.h"

#include "convert/design/ComplexFields.h"
#include "convert/values/HoldableValues.h"
#include "convert/design/PrefetchedRows.h"
#include "convert/values/RowBatch.h"

#include <chrono>
#include <utility>

namespace varrowmere {

namespace {
// Rows done are told at most this often, or after this many rows, and at each table's end.
constexpr auto RowsInterval = std::chrono::milliseconds(100);
constexpr long long RowsStep = 1000;
// Rows sent to the document at once: few enough that a batch's texts and bytes stay small.
constexpr size_t BatchRows = 1000;
constexpr size_t BatchBytes = size_t(1) << 20;

bool addToBatch(RowBatch& batch, const Row& row) {
    try {
        batch.add(row);
        return true;
    } catch (const std::exception&) {
        return false; // a value that does not fit: the statement path reports it
    }
}

// While rows go in, only the key can be broken this way: its values repeat, or one is Null.
// A row refused for another rule (a check) is that row's fault alone.
bool breaksKey(BrokenRule rule) {
    return rule == BrokenRule::Duplicate || rule == BrokenRule::Null;
}

// Sets a flag for as long as it lives.
struct Raised {
    bool& flag;
    explicit Raised(bool& f) : flag(f) { flag = true; }
    ~Raised() { flag = false; }
};
} // namespace

// The table the rows go into, for a key that a row breaks (see leaveKeyOut).
struct ConversionDriver::Run::Filling {
    Run& run;
    Filling(Run& r, const TableSchema* schema, std::unique_ptr<RowInserter>* inserter) : run(r) {
        run.filling_ = schema;
        run.inserter_ = inserter;
        run.prepareAgain_ = false;
    }
    ~Filling() { run.filling_ = nullptr, run.inserter_ = nullptr; }
};

// `watchIdentity`: the rows are the table whose design was read last, and its identity
// column's largest value is watched (not for the value tables of complex fields).
// `parentKeys`, when given, notes the key of every row built.
void ConversionDriver::Run::copyRows(RowSource& source, const TableSchema& schema,
                                     bool watchIdentity, ParentKeys* parentKeys) {
    // The file is decoded on a thread of its own while the rows go into the document; nothing
    // else reads the file until this returns.
    PrefetchedRows rows(source);
    InsertBuilder builder(schema);
    HoldableValues holdable(schema);
    if (watchIdentity) design_.beginRows(schema);
    // Without the preview, rows go to the document as batches of values where it takes them;
    // statement text is made only for a row that is rejected or cannot be batched.
    RowBatch batch(schema);
    std::unique_ptr<RowInserter> inserter;
    auto prepare = [&] {
        if (options_.preview != PreviewMode::Off || !document_) return;
        try {
            inserter = document_->statement().prepareRows(batch);
        } catch (const std::exception&) {
            // The table was not created, say: every row's statement reports why.
        }
    };
    prepare();
    const Filling filling{*this, watchIdentity ? &schema : nullptr, &inserter};
    const auto recordCount = static_cast<int32_t>(rows.recordCount());
    int32_t rowNumber = 0;
    int32_t batchStart = 1; // row number of the batch's first row
    tableReadFaults_ = false;
    bool tableEnded = false; // the source could not read further
    while (!rows.atEnd()) {
        rowNumber += reportReadFaults(rows);
        checkStop(RunStage::Row, rowNumber + 1);
        row_ = ++rowNumber;
        tellRows(rowNumber - 1, recordCount, false);
        if (std::exchange(prepareAgain_, false)) prepare();
        const Row& row = holdable.holdable(rows.row());
        reportNulledValues(holdable);
        if (watchIdentity) design_.observe(row);
        if (parentKeys) parentKeys->observe(row);
        if (inserter && addToBatch(batch, row)) {
            if (batch.rows() == 1) batchStart = rowNumber;
            if (batch.rows() >= BatchRows || batch.valueBytes() >= BatchBytes)
                sendBatch(batch, inserter, batchStart);
        } else {
            // The rows before it go first, so the table keeps the source's order.
            if (inserter) sendBatch(batch, inserter, batchStart);
            sendRowStatement(builder, row, schema);
        }
        try {
            rows.moveNext();
        } catch (const SourceError& e) {
            // A table the source cannot read further (its definition or page map is damaged)
            // ends here and counts as damaged; the rows read so far are kept.
            fault(FaultKind::TableDamaged, e.what());
            tableEnded = true;
            break;
        }
    }
    if (rows.atEnd()) reportReadFaults(rows); // those after the last row, or before the end
    if (tableEnded && !tableReadFaults_) ++summary_.tablesDamaged;
    if (inserter) sendBatch(batch, inserter, batchStart);
    tellRows(rowNumber, recordCount, true);
    reportCutFractions(holdable);
}

// Tells the host how far the table's rows are, when it has not been told for a while.
void ConversionDriver::Run::tellRows(long long done, long long total, bool tableEnd) {
    const auto now = std::chrono::steady_clock::now();
    if (!tableEnd && done != 0 && done - rowsAtTold_ < RowsStep && now - rowsTold_ < RowsInterval)
        return;
    rowsTold_ = now;
    rowsAtTold_ = done;
    host_.rowsDone(done, total, previewBinaryBytes_);
}

// One row as statement text. A value the column cannot take goes as Null and is reported with
// its field; the rest of the row is written.
bool ConversionDriver::Run::sendRowStatement(InsertBuilder& builder, const Row& row,
                                             const TableSchema& schema) {
    const Raised inRow(inRow_);
    std::vector<LostValue> lost;
    builder.build(row, &lost);
    for (const LostValue& value : lost) {
        field_ = schema.fields[value.field].name;
        fault(FaultKind::ValueLost, value.cause);
    }
    field_.clear();
    if (options_.preview != PreviewMode::Off) previewBinaryBytes_ += builder.binaryTextSize();
    const bool ran = deliver(builder.text(), true);
    if (ran) ++summary_.rowsWritten;
    return ran;
}

// Values of the row just read that go as Null (the first of a table one by one), and at the
// table's end the rest of them and the fractions cut, as notes: the file holds these values
// whole, the document's engine has no room for them.
void ConversionDriver::Run::reportNulledValues(HoldableValues& holdable) {
    for (const std::string& text : holdable.rowNotes(row_)) {
        Note record{NoteKind::ValueChanged, source_, text, table_};
        record.row = row_;
        note(record);
    }
}

void ConversionDriver::Run::reportCutFractions(const HoldableValues& holdable) {
    for (const std::string& text : holdable.tableNotes())
        note(NoteKind::ValueChanged, text);
}

// Reports what the source could not read on its way to its current row, each lost value or
// row with its row number and field; the table counts as damaged once. Returns how many rows
// were passed over, which the rows after them count too.
int32_t ConversionDriver::Run::reportReadFaults(const RowSource& rows) {
    const std::vector<ReadFault>& faults = rows.readFaults();
    if (faults.empty()) return 0;
    if (!tableReadFaults_) ++summary_.tablesDamaged;
    tableReadFaults_ = true;
    const long long current = row_;
    int32_t skipped = 0;
    for (const ReadFault& lost : faults) {
        row_ = lost.row;
        field_ = lost.field >= 0 && static_cast<size_t>(lost.field) < rows.fields().size()
                     ? rows.fields()[static_cast<size_t>(lost.field)].name
                     : std::string();
        const bool wholeRow = lost.loss == ReadFault::Loss::Row;
        const std::string what =
            field_.empty() ? std::string("a value") : "field \"" + field_ + "\"";
        fault(wholeRow ? FaultKind::TableDamaged : FaultKind::ValueLost,
              wholeRow ? lost.cause + "; the row is left out"
                       : what + ": " + lost.cause + "; the value is left empty (Null)");
        skipped += wholeRow;
    }
    row_ = current;
    field_.clear();
    return skipped;
}

// Runs the batch's rows in the document. A rejected row is run once more as its statement
// text, so that it is reported with the statement, as a row sent as text would be.
void ConversionDriver::Run::sendBatch(RowBatch& batch, std::unique_ptr<RowInserter>& inserter,
                                      int32_t firstRow) {
    if (batch.rows() == 0) return;
    const long long currentRow = row_;
    row_ = firstRow;
    std::vector<size_t> rejected;
    try {
        rejected = inserter->insert(batch); // a DocumentError ends the file
    } catch (const SqlError&) {
        // Not a row's fault: the batch's rows count as rejected, and later rows go as
        // statement text, each reported if it fails too.
        fault(std::current_exception());
        summary_.statementsRejected += static_cast<int>(batch.rows());
        inserter.reset();
        batch.clear();
        row_ = currentRow;
        return;
    }
    summary_.rowsWritten += static_cast<long long>(batch.rows() - rejected.size());
    {
        const Raised inRow(inRow_);
        for (const size_t index : rejected) {
            row_ = firstRow + static_cast<long long>(index);
            if (deliver(batch.statementText(index), true)) ++summary_.rowsWritten;
        }
    }
    batch.clear();
    row_ = currentRow;
}

// Appends the statement to the preview's list, or runs it in the document. Returns true when
// it ran. With `broken`, a statement refused for a rule the rows break is not reported: the
// rule is put there instead. A document that fails ends the file (FileAbandoned).
bool ConversionDriver::Run::deliver(const std::string& statement, bool isRow, BrokenRule* broken) {
    // Keys, indexes and relationships after the rows: a stop is heard between them.
    checkStop(RunStage::Statement);
    if (options_.preview != PreviewMode::Off) {
        state_.statements.append(statement, isRow ? StatementKind::Row : StatementKind::Definition);
        return false;
    }
    statement_ = &statement;
    struct Forget {
        const std::string*& statement;
        ~Forget() { statement = nullptr; }
    } forget{statement_};
    try {
        return runStatement(statement, isRow, broken);
    } catch (const SqlError&) {
        fault(std::current_exception());
        ++summary_.statementsRejected;
        return false;
    } catch (const DocumentError&) {
        fault(std::current_exception()); // disk full, folder gone: every later statement too
        throw FileAbandoned{};
    }
}

// Runs one statement. A row refused because it breaks the table's key takes the key out of
// the table (see DesignCarrier::leaveKeyOut) and runs again.
bool ConversionDriver::Run::runStatement(const std::string& statement, bool isRow,
                                         BrokenRule* broken) {
    if (!document_) throw DocumentError("No document is open.");
    try {
        document_->statement().execute(statement);
        return true;
    } catch (const SqlError& error) {
        if (isRow && breaksKey(error.brokenRule()) && leaveKeyOut(error)) {
            document_->statement().execute(statement);
            return true;
        }
        if (!broken || error.brokenRule() == BrokenRule::None) throw;
        *broken = error.brokenRule();
        return false;
    }
}

// A design step after the rows or at the file's end. Refused because the stored rows break its
// rule, the rule is left out and named among what was not carried; refused for any other
// reason, it is reported.
void ConversionDriver::Run::deliverDesign(const DesignStep& step) {
    BrokenRule broken = BrokenRule::None;
    if (deliver(step.statement, false, step.givesRule() ? &broken : nullptr) ||
        options_.preview != PreviewMode::Off)
        return;
    if (broken == BrokenRule::None || !design_.ruleBroken(step, broken)) {
        design_.refused(step);
        return;
    }
    if (!step.undo.empty()) deliver(step.undo, false);
}

// A row of the table being filled breaks its key: the key is taken out of the table, which
// keeps the rows so far. False when the table holds no key while its rows go in.
bool ConversionDriver::Run::leaveKeyOut(const SqlError& error) {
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

// Row faults of one table (values that cannot be written, statements the engine rejects)
// beyond the first MaxListedRejections are counted, then reported as one fault at the
// table's end.
void ConversionDriver::Run::reportUnlistedRejections() {
    if (rejectedInTable_ <= MaxListedRejections) return;
    const long long more = rejectedInTable_ - MaxListedRejections;
    rejectedInTable_ = 0;
    row_ = 0;
    fault(FaultKind::StatementRejected,
          std::to_string(more) + " more rows of this table failed (only the first " +
              std::to_string(MaxListedRejections) + " are reported one by one)");
}

// Shows the preview with this file's document as the place its statements run: the preview of
// a file, of the table being converted (`tablePreview`), or of a file's relationships. Returns
// when its statements all ran (RunAll) or, in a table's preview, the table was skipped; what
// ran there then counts as if the run had run it. Skip File ends the file without a document
// (FileSkipped; Skip Table anywhere but in a table's preview too) and Stop ends the run
// (Cancelled): this file's document is dropped either way.
PreviewResult ConversionDriver::Run::showPreview(bool tablePreview) {
    state_.file = source_;
    state_.table = tablePreview ? table_ : std::string();
    PreviewRun run(state_.statements, document_ ? &document_->statement() : nullptr);
    const PreviewResult result = host_.showPreview(run);
    summary_.statementsRejected += result.statementsRejected;
    switch (result.decision) {
    case PreviewDecision::RunAll: break;
    case PreviewDecision::SkipTable:
        if (tablePreview) return result; // its rows are not in the document
        throw FileSkipped{};
    case PreviewDecision::SkipFile: throw FileSkipped{};
    case PreviewDecision::Stop: throw Cancelled{};
    }
    summary_.rowsWritten += result.rowsRun;
    for (const auto& [name, text] : result.queriesRun)
        previewedQueries_[name] = text;
    return result;
}

} // namespace varrowmere
