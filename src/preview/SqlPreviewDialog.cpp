#include "SqlPreviewDialog.h"

#include "Clipboard.h"
#include "EditStatementDialog.h"
#include "FindReplaceDialog.h"
#include "MailLink.h"
#include "StatementListModel.h"
#include "StatementListView.h"
#include "TypeMappingDialog.h"
#include "WindowLook.h"
#include "convert/run/BaseDocument.h"
#include "convert/run/Outcome.h"
#include "convert/values/PreviewSession.h"
#include "convert/run/StopToken.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/FitOnScreen.h"
#include "platform/qt/Pointers.h"
#include "platform/qt/SettingsStore.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {

// The database rejected the statement; the engine itself still works.
bool isRejectedStatement(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SqlError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Text with the spaces at both ends removed (other white space stays).
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretchFirst = false) {
    auto* layout = new QHBoxLayout;
    if (stretchFirst) layout->addStretch(1);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    if (!stretchFirst) layout->addStretch(1);
    return layout;
}

// The error as the window shows it: the engine's message, without the name of the Java exception
// class that carried it ("java.sql.SQLException: ").
QString withoutExceptionClass(const QString& text) {
    static const QRegularExpression prefix(
        QStringLiteral("^\\s*(?:[a-z_][a-z0-9_]*\\.)+[A-Z][A-Za-z0-9_$]*(?:Exception|Error):\\s*"));
    QString shown = text;
    return shown.remove(prefix);
}

const QString GeometryKey = QStringLiteral("SqlPreviewDialog");

} // namespace

SqlPreviewDialog::SqlPreviewDialog(PreviewSession& state, Dialogs& dialogs, QWidget* owner)
    : QDialog(owner), state_(state), dialogs_(dialogs),
      model_(new StatementListModel(state.statements, this)) {
    setObjectName(QStringLiteral("sqlPreview"));
    buildControls();
    findReplace_ = std::make_unique<FindReplaceDialog>(*model_, listView_, this);
    editStatement_ = std::make_unique<EditStatementDialog>(*model_, this);
    typeMapping_ = std::make_unique<TypeMappingDialog>(state_.datatypes, this);
}

SqlPreviewDialog::~SqlPreviewDialog() {
    // The worker (destroyed first) finishes the statement in hand and ends.
    if (run_) run_->stop = true;
}

void SqlPreviewDialog::buildControls() {
    setModal(true);
    stopButton_ = makePushButton(tr("&Stop Converting"), this);
    stopButton_->setToolTip(tr("Ends the conversion: no document is written for this file, nor "
                               "for the files after it"));
    skipFileButton_ = makePushButton(tr("Skip Fi&le"), this);
    skipFileButton_->setToolTip(tr("Writes no document for this file and goes on with the next "
                                   "file"));
    skipTableButton_ = makePushButton(tr("Skip T&able"), this);
    skipTableButton_->setToolTip(tr("Leaves this table out of the document (what of it ran is "
                                    "taken out again) and goes on with the next table"));
    listView_ = new StatementListView(this);
    executeButton_ = makePushButton(tr("&Execute SQL"), this);
    findReplaceButton_ = makePushButton(tr("&Find and Replace…"), this);
    copySqlButton_ = makePushButton(tr("&Copy SQL"), this);
    copySqlButton_->setToolTip(tr("Copies the ticked statements, or all of them when none is "
                                  "ticked"));
    errorFrame_ = new QGroupBox(tr("Error"), this);
    errorEdit_ = new QPlainTextEdit(errorFrame_);
    jumpToErrorButton_ = makePushButton(tr("&Jump to Error"), this);
    copyErrorButton_ = makePushButton(tr("Copy E&rror"), this);
    mailErrorButton_ = makePushButton(tr("&Mail Error…"), this);
    typeMappingButton_ = makePushButton(tr("Field &Types…"), this);
    typeMappingButton_->setToolTip(tr("Shows each field's Access type beside its column's"));
    progressBar_ = new QProgressBar(this);

    listView_->setModel(model_);
    listView_->setToolTip(QString());
    const QFontMetrics text(listView_->font());
    listView_->setMinimumSize(text.averageCharWidth() * 30, text.lineSpacing() * 5);
    errorEdit_->setReadOnly(true);
    errorEdit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Two to four lines of the error text; longer texts scroll.
    errorEdit_->setMinimumHeight(text.lineSpacing() * 2 + 2 * errorEdit_->frameWidth() +
                                 static_cast<int>(errorEdit_->document()->documentMargin() * 2));
    errorEdit_->setMaximumHeight(text.lineSpacing() * 4);
    progressBar_->setRange(0, 100);
    progressBar_->setAlignment(Qt::AlignCenter);
    progressBar_->setTextVisible(true);

    auto* errorLayout = new QVBoxLayout(errorFrame_);
    errorLayout->addWidget(errorEdit_);
    errorLayout->addLayout(row({jumpToErrorButton_, copyErrorButton_, mailErrorButton_}));

    // Top to bottom, as the tab order goes.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row({findReplaceButton_, copySqlButton_, typeMappingButton_}));
    layout->addWidget(listView_, 1);
    layout->addWidget(errorFrame_);
    layout->addWidget(progressBar_);
    layout->addLayout(row({stopButton_, skipFileButton_, skipTableButton_, executeButton_}, true));
    resize(text.averageCharWidth() * 100, text.lineSpacing() * 32);
    executeButton_->setDefault(false);

    QWidget* order[] = {listView_,   findReplaceButton_, copySqlButton_,   typeMappingButton_,
                        errorEdit_,  jumpToErrorButton_, copyErrorButton_, mailErrorButton_,
                        stopButton_, skipFileButton_,    skipTableButton_, executeButton_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connectControls();

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(ProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showRunProgress(); });
}

// What each button and the list do.
void SqlPreviewDialog::connectControls() {
    connectButton(executeButton_, &SqlPreviewDialog::onExecuteOrStop);
    connectButton(copySqlButton_, &SqlPreviewDialog::onCopySql);
    connectButton(findReplaceButton_, &SqlPreviewDialog::onFindReplace);
    connectButton(copyErrorButton_, &SqlPreviewDialog::onCopyError);
    connectButton(stopButton_, &SqlPreviewDialog::onStopConverting);
    connectButton(skipFileButton_, &SqlPreviewDialog::onSkipFile);
    connectButton(jumpToErrorButton_, &SqlPreviewDialog::onJumpToError);
    connectButton(typeMappingButton_, &SqlPreviewDialog::onShowTypeMapping);
    connectButton(mailErrorButton_, &SqlPreviewDialog::onMailError);
    connectButton(skipTableButton_, &SqlPreviewDialog::onSkipTable);
    connect(listView_, &StatementListView::rowActivated, this, [this] {
        try {
            onStatementClicked();
        } catch (const std::exception& error) {
            reportFailure(tr("Editing a statement"), QString::fromStdString(error.what()));
        }
    });
}

void SqlPreviewDialog::reportFailure(const QString& action, const QString& cause) {
    const QString summary = tr("%1 failed: %2").arg(action, cause);
    QString details = summary;
    if (!file_.isEmpty()) details += QLatin1Char('\n') + tr("File: %1").arg(file_);
    if (!table_.isEmpty()) details += QLatin1Char('\n') + tr("Table: %1").arg(table_);
    dialogs_.errorReport(this, summary, details);
}

void SqlPreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (listView_->columnWidth(0) < listView_->viewport()->width()) listView_->fitColumn();
}

void SqlPreviewDialog::connectButton(QPushButton* button, void (SqlPreviewDialog::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
        try {
            (this->*handler)();
        } catch (const Cancelled&) {
            // The window is closing.
        } catch (const std::exception& error) {
            reportFailure(button->text().remove(QLatin1Char('&')),
                          QString::fromStdString(error.what()));
        }
    });
}

PreviewDecision SqlPreviewDialog::showModal(StatementRunner& runner) {
    runner_ = &runner;
    decision_ = PreviewDecision::Stop;
    file_ = QString::fromStdString(state_.file);
    table_ = QString::fromStdString(state_.table);
    // Only a table shown alone can be left out on its own.
    skipTableButton_->setVisible(!table_.isEmpty());
    setErrorText(QString());
    setProgress(0, QString());
    restoreLook();
    model_->reload();
    listView_->fitColumn();
    listView_->scrollToTop();
    if (model_->count() > 0) listView_->selectRow(1);
    listView_->setFocus();
    exec();
    runner_ = nullptr;
    return decision_;
}

void SqlPreviewDialog::restoreLook() {
    const QString file = QFileInfo(file_).fileName();
    QString subject = file;
    if (!table_.isEmpty())
        subject =
            file.isEmpty() ? tr("table %1").arg(table_) : tr("table %1 of %2").arg(table_, file);
    loadWindowLook(this, subject.isEmpty()
                             ? tr("SQL Preview – %1").arg(applicationTitle())
                             : tr("SQL Preview: %1 – %2").arg(subject, applicationTitle()));
    if (!geometryRestored_) {
        // The size and place the person left it at; the first time, over the main window.
        geometryRestored_ = true;
        const QByteArray geometry = SettingsStore().readGeometry(GeometryKey);
        if (geometry.isEmpty() || !restoreGeometry(geometry)) {
            placeOverOwner(*this);
            return;
        }
    }
    fitOnScreen(*this);
}

void SqlPreviewDialog::reject() {
    // The close box and Escape: Stop Converting, as Escape in the main window stops a run.
    leave(PreviewDecision::Stop);
}

// Leaves the window with `decision`; a run in hand stops first (the statements that ran stay
// ran, and the driver knows which).
void SqlPreviewDialog::leave(PreviewDecision decision) {
    decision_ = decision;
    done(decision == PreviewDecision::RunAll ? QDialog::Accepted : QDialog::Rejected);
}

void SqlPreviewDialog::done(int result) {
    SettingsStore().writeGeometry(GeometryKey, saveGeometry());
    stopRun();
    QDialog::done(result);
    model_->discard();
}

void SqlPreviewDialog::setProgress(int value, const QString& text) {
    progressBar_->setValue(value);
    progressBar_->setFormat(text);
}

void SqlPreviewDialog::information(const QString& text) {
    dialogs_.information(this, applicationTitle(), text);
}

void SqlPreviewDialog::setErrorText(const QString& text) {
    errorText_ = text;
    errorEdit_->setPlainText(withoutExceptionClass(text));
}

void SqlPreviewDialog::setRunning(bool on) {
    running_ = on;
    // What does nothing during a run looks so; Stop Converting stays: it stops the run and
    // leaves. Skipping waits until the run has stopped (Stop SQL), with the list at rest.
    for (QPushButton* button : {skipFileButton_, skipTableButton_, findReplaceButton_})
        button->setEnabled(!on);
    executeButton_->setText(on ? tr("Sto&p SQL") : tr("&Execute SQL"));
    executeButton_->setToolTip(on ? tr("Stops after the statements in hand; Execute SQL goes on "
                                       "from there")
                                  : QString());
    showBusyPointer(*this, on);
    if (on)
        progressTimer_->start();
    else
        progressTimer_->stop();
}

void SqlPreviewDialog::showRunProgress() {
    if (!run_ || !running_) return;
    const int row = run_->row.load(std::memory_order_relaxed);
    const int rows = run_->rows;
    setProgress(static_cast<int>(100LL * row / std::max(rows, 1)),
                tr("Please wait.. Processing row: %1 of %2").arg(row).arg(rows));
    model_->showRanThrough(row - 1);
}

void SqlPreviewDialog::onExecute() {
    if (running_) return; // a second run waits until this one has ended
    if (model_->count() == 0) {
        information(tr("No SQL to run."));
        return;
    }
    if (!runner_) throw DocumentError("No Base document is open to run SQL in");
    // Rows that ran in an earlier run of this showing stay as they ran: the run resumes at the
    // first row that has not run.
    const int first = state_.statements.firstPending();
    run_ = std::make_unique<Run>();
    run_->rows = model_->count();
    run_->row = first;
    setErrorText(QString());
    setRunning(true);
    showRunProgress();
    Run* run = run_.get();
    worker_.post([this, run, first] {
        runStatements(*run, first);
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (running_ && run_.get() == run) finishRun();
            },
            Qt::QueuedConnection);
    });
}

// On the worker thread. Touches only the run, the statement list's rows (no other thread
// changes them during a run) and the runner.
void SqlPreviewDialog::runStatements(Run& run, int first) {
    StatementList& list = state_.statements;
    int i = first;
    while (i <= run.rows) {
        if (run.stop.load(std::memory_order_relaxed)) return;
        run.row.store(i, std::memory_order_relaxed);
        if (list.executed(i)) {
            ++i;
            continue;
        }
        // The items from i that have not run go to the runner as one series (at most
        // SeriesItems, so that a stop is seen soon and progress moves).
        int last = i;
        while (last < run.rows && last - i + 1 < SeriesItems && !list.executed(last + 1))
            ++last;
        try {
            runner_->executeRange(i, last);
            i = last + 1;
        } catch (const Cancelled&) {
            return;
        } catch (...) {
            // The series stopped at its first item that has not run.
            int failed = i;
            while (failed < last && list.executed(failed))
                ++failed;
            std::string description = causeOf(std::current_exception());
            if (isRejectedStatement(std::current_exception())) {
                run.rejectedRow = failed;
                run.rejection = std::move(description);
                return;
            }
            // Anything else is reported and the run goes on after it.
            run.failures.push_back(std::move(description));
            i = failed + 1;
        }
    }
}

void SqlPreviewDialog::onExecuteOrStop() {
    if (running_)
        onStopStatements();
    else
        onExecute();
}

void SqlPreviewDialog::onStopStatements() {
    if (!running_) return;
    run_->stop = true; // the worker ends after the series in hand and reports back
    executeButton_->setEnabled(false);
}

// The window is closing: the run stops and its thread is idle before the list goes.
void SqlPreviewDialog::stopRun() {
    if (!running_) return;
    run_->leaving = true;
    run_->stop = true;
    worker_.waitIdle(); // the statement in hand ends; no other starts
    finishRun();
}

void SqlPreviewDialog::finishRun() {
    Run& run = *run_;
    setRunning(false);
    executeButton_->setEnabled(true);
    const int ranThrough = state_.statements.firstPending() - 1;
    model_->showRanThrough(ranThrough);
    setProgress(0, QString());
    for (const std::string& failure : run.failures)
        reportFailure(tr("Running a statement"), QString::fromStdString(failure));
    if (run.leaving) return;
    if (run.rejectedRow > 0) {
        failedRow = run.rejectedRow;
        listView_->selectRow(failedRow);
        listView_->scrollToRow(failedRow);
        listView_->setFocus();
        setErrorText(QString::fromStdString(run.rejection));
        dialogs_.warning(this, applicationTitle(),
                         tr("The database rejected statement %1. Its message is shown under the "
                            "list; mend the statement (double-click it) and run again.")
                             .arg(failedRow));
        return;
    }
    if (run.stop) {
        // Stop SQL: the window stays; the bar says where the next run starts.
        setProgress(static_cast<int>(100LL * ranThrough / std::max(run.rows, 1)),
                    tr("Stopped after row %1 of %2; Execute SQL goes on from there.")
                        .arg(ranThrough)
                        .arg(run.rows));
        return;
    }
    leave(PreviewDecision::RunAll);
}

void SqlPreviewDialog::onCopySql() {
    listViewToClipboard(*model_);
    information(tr("The statements have been copied to the clipboard."));
}

void SqlPreviewDialog::onFindReplace() {
    if (running_) return; // no edits while the statements run
    findReplace_->showModal();
    listView_->fitColumn();
}

void SqlPreviewDialog::onCopyError() {
    if (trimSpaces(errorTextValue()).isEmpty()) return;
    setClipboardText(errorTextValue());
    information(tr("The error message has been copied to the clipboard."));
}

void SqlPreviewDialog::onStopConverting() {
    leave(PreviewDecision::Stop); // a run in hand stops first
}

void SqlPreviewDialog::onSkipFile() {
    if (running_) return; // the run stops first (Stop SQL)
    leave(PreviewDecision::SkipFile);
}

void SqlPreviewDialog::onJumpToError() {
    if (model_->count() < 1 || failedRow < 1) return;
    listView_->selectRow(failedRow);
    listView_->scrollToRow(failedRow);
    listView_->setFocus();
}

void SqlPreviewDialog::onShowTypeMapping() {
    typeMapping_->showModal();
}

void SqlPreviewDialog::onMailError() {
    if (trimSpaces(errorTextValue()).isEmpty()) return;
    if (!dialogs_.openUrl(errorMailLink(errorTextValue())))
        information(tr("No mail program could be opened. The error message can be copied with "
                       "\"Copy Error\"."));
}

void SqlPreviewDialog::onSkipTable() {
    // The run stops first (Stop SQL); outside a table's own preview there is no table to skip.
    if (running_ || table_.isEmpty()) return;
    leave(PreviewDecision::SkipTable);
}

void SqlPreviewDialog::onStatementClicked() {
    if (running_) return; // no edits while the statements run
    const int row = listView_->selectedRow();
    if (row == 0) return;
    if (model_->ran(row)) {
        // The document holds the row as it ran; an edit would no longer say what it holds.
        information(
            tr("Row %1 has already run in the document and can no longer be changed.").arg(row));
        return;
    }
    const std::string before = model_->text(row);
    editStatement_->showModal(row);
    // The mended statement is no longer the one the database refused: its error goes.
    if (row == failedRow && model_->text(row) != before) setErrorText(QString());
    listView_->fitColumn();
    listView_->setFocus();
}

} // namespace varrowmere
