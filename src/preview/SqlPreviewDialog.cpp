#include "SqlPreviewDialog.h"

#include "Clipboard.h"
#include "EditStatementDialog.h"
#include "FindReplaceDialog.h"
#include "MailLink.h"
#include "StatementListModel.h"
#include "StatementListView.h"
#include "TypeMappingDialog.h"
#include "WindowLook.h"
#include "convert/BaseDocument.h"
#include "convert/PreviewSession.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Pointers.h"
#include "platform/qt/Twips.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {

// The line label of running a statement, in the reports of failures other than rejections.
constexpr int RunStatementLine = 112;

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

QHBoxLayout* pair(QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

} // namespace

SqlPreviewDialog::SqlPreviewDialog(PreviewSession& state, Dialogs& dialogs, ErrorReporter report,
                                   QWidget* owner)
    : QDialog(owner), state_(state), dialogs_(dialogs), report_(std::move(report)),
      model_(new StatementListModel(state.statements, this)) {
    buildControls();
    findReplace_ = std::make_unique<FindReplaceDialog>(*model_, dialogs_, report_, this);
    editStatement_ = std::make_unique<EditStatementDialog>(*model_, report_, this);
    typeMapping_ = std::make_unique<TypeMappingDialog>(state_.datatypes, report_, this);
}

SqlPreviewDialog::~SqlPreviewDialog() {
    // The worker (destroyed first) finishes the statement in hand and ends.
    if (run_) run_->stop = true;
}

void SqlPreviewDialog::buildControls() {
    setModal(true);
    backButton_ = makePushButton(tr("< Back"), this);
    skipTableButton_ = makePushButton(tr("Skip Table / Do Not Execute SQL"), this);
    listView_ = new StatementListView(this);
    executeButton_ = makePushButton(tr("Execute SQL"), this);
    findReplaceButton_ = makePushButton(tr("Find and Replace"), this);
    copySqlButton_ = makePushButton(tr("Copy SQL To Clipboard"), this);
    errorFrame_ = new QGroupBox(tr("Error:"), this);
    errorEdit_ = new QPlainTextEdit(errorFrame_);
    jumpToErrorButton_ = makePushButton(tr("Jump To Error Line"), this);
    copyErrorButton_ = makePushButton(tr("Copy Error Message To Clipboard"), this);
    mailErrorButton_ = makePushButton(tr("Email Error Message To Quenlow"), this);
    typeMappingButton_ = makePushButton(tr("View Datatype Conversion"), this);
    progressBar_ = new QProgressBar(this);

    const QFont textFont = captionFont(TextPoints);
    for (QWidget* w : {static_cast<QWidget*>(listView_), static_cast<QWidget*>(errorFrame_),
                       static_cast<QWidget*>(progressBar_)})
        w->setFont(textFont);

    listView_->setModel(model_);
    listView_->setToolTip(tr("Click item to edit it. Move | line to right and out of window to "
                             "reveal full names."));
    // Room for about 70 characters across and 15 statements, in whatever font and scale.
    const QFontMetrics text(textFont);
    listView_->setMinimumSize(text.averageCharWidth() * 72, text.lineSpacing() * 15);
    listView_->setColumnWidth(0, text.averageCharWidth() * 70);
    errorEdit_->setReadOnly(true);
    errorEdit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Five lines of the error text; longer texts scroll.
    errorEdit_->setFixedHeight(text.lineSpacing() * 5 + 2 * errorEdit_->frameWidth() +
                               static_cast<int>(errorEdit_->document()->documentMargin() * 2));
    progressBar_->setRange(0, 100);
    progressBar_->setAlignment(Qt::AlignCenter);
    progressBar_->setTextVisible(true);

    auto* errorLayout = new QVBoxLayout(errorFrame_);
    errorLayout->addWidget(errorEdit_);

    // Top to bottom, as the tab order goes.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pair(backButton_, skipTableButton_));
    layout->addWidget(listView_, 1);
    layout->addWidget(executeButton_);
    layout->addLayout(pair(findReplaceButton_, copySqlButton_));
    layout->addWidget(errorFrame_);
    layout->addLayout(pair(jumpToErrorButton_, copyErrorButton_));
    layout->addLayout(pair(mailErrorButton_, typeMappingButton_));
    layout->addWidget(progressBar_);
    // The window takes the size its controls need and cannot be resized nor maximised.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* order[] = {backButton_,        skipTableButton_, listView_,         executeButton_,
                        findReplaceButton_, copySqlButton_,   errorEdit_,        jumpToErrorButton_,
                        copyErrorButton_,   mailErrorButton_, typeMappingButton_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connectButton(executeButton_, &SqlPreviewDialog::onExecute);
    connectButton(copySqlButton_, &SqlPreviewDialog::onCopySql);
    connectButton(findReplaceButton_, &SqlPreviewDialog::onFindReplace);
    connectButton(copyErrorButton_, &SqlPreviewDialog::onCopyError);
    connectButton(backButton_, &SqlPreviewDialog::onBack);
    connectButton(jumpToErrorButton_, &SqlPreviewDialog::onJumpToError);
    connectButton(typeMappingButton_, &SqlPreviewDialog::onShowTypeMapping);
    connectButton(mailErrorButton_, &SqlPreviewDialog::onMailError);
    connectButton(skipTableButton_, &SqlPreviewDialog::onSkipTable);
    connect(listView_, &StatementListView::rowClicked, this, [this] {
        try {
            onStatementClicked();
        } catch (...) {
            // The row click has no report of its own.
        }
    });

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(ProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showRunProgress(); });
}

void SqlPreviewDialog::connectButton(QPushButton* button, void (SqlPreviewDialog::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] {
        try {
            (this->*handler)();
        } catch (...) {
            // Handlers report their own failures; whatever escapes them stops here.
            try {
                if (report_)
                    report_(currentExceptionText(), windowLocation("SqlPreviewDialog", ""), 0);
            } catch (...) {
            }
        }
    });
}

PreviewDecision SqlPreviewDialog::showModal(StatementRunner& runner) {
    runner_ = &runner;
    decision_ = PreviewDecision::Stop;
    setErrorText(QString());
    setProgress(0, tr("Progress Bar"));
    restoreLook();
    model_->reload();
    listView_->scrollToTop();
    exec();
    runner_ = nullptr;
    return decision_;
}

void SqlPreviewDialog::restoreLook() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "restoreLook"));
    loadWindowLook(trap, this, tr("SQL Preview - ") + applicationTitle());
}

void SqlPreviewDialog::reject() {
    // The close box and Escape: the same as "< Back"; a run in hand stops.
    QDialog::reject();
}

void SqlPreviewDialog::done(int result) {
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
    errorEdit_->setPlainText(text);
}

void SqlPreviewDialog::setRunning(bool on) {
    running_ = on;
    // What does nothing during a run looks so; Back stays: it stops the run and leaves.
    for (QPushButton* button : {executeButton_, skipTableButton_, findReplaceButton_})
        button->setEnabled(!on);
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
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onExecute"));
    if (trap.test(100, [&] { return model_->count() == 0; })) {
        trap.step(102, [&] { information(tr("No SQL to run.")); });
        return;
    }
    if (!runner_) {
        trap.step(RunStatementLine,
                  [] { throw DocumentError("No Base document is open to run SQL in"); });
        return;
    }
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
            std::string description = currentExceptionText();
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

void SqlPreviewDialog::stopRun() {
    if (!running_) return;
    run_->stop = true;
    worker_.waitIdle(); // the statement in hand ends; no other starts
    finishRun();
}

void SqlPreviewDialog::finishRun() {
    Run& run = *run_;
    setRunning(false);
    model_->showRanThrough(state_.statements.firstPending() - 1);
    setProgress(0, QString());
    const std::string location = windowLocation("SqlPreviewDialog", "onExecute");
    for (const std::string& failure : run.failures) {
        try {
            if (report_) report_(failure, location, RunStatementLine);
        } catch (...) {
        }
    }
    if (run.stop) return; // the window is closing
    ErrorTrap trap(report_, location);
    if (run.rejectedRow > 0) {
        failedRow = run.rejectedRow;
        trap.step(114, [&] {
            listView_->selectRow(failedRow);
            listView_->scrollToRow(failedRow);
        });
        setErrorText(QString::fromStdString(run.rejection));
        trap.step(116, [&] { information(tr("Error found.")); });
        return;
    }
    decision_ = PreviewDecision::RunAll;
    trap.step(122, [&] { done(QDialog::Accepted); });
}

void SqlPreviewDialog::onCopySql() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onCopySql"));
    trap.step(100, [&] { listViewToClipboard(*model_); });
    trap.step(102, [&] {
        information(tr("Results have been copied to the clipboard.\r\rClick a text area where "
                       "you normally type and press Ctrl+V to paste the clipboard."));
    });
}

void SqlPreviewDialog::onFindReplace() {
    if (running_) return; // no edits while the statements run
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onFindReplace"));
    trap.step(100, [&] { findReplace_->showModal(); });
}

void SqlPreviewDialog::onCopyError() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onCopyError"));
    if (!trap.test(100, [&] { return !trimSpaces(errorTextValue()).isEmpty(); })) return;
    trap.step(104, [&] { setClipboardText(errorTextValue()); });
    trap.step(106, [&] {
        information(tr("Error message have been copied to the clipboard.\r\rClick a text area "
                       "where you normally type and press Ctrl+V to paste the clipboard."));
    });
}

void SqlPreviewDialog::onBack() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onBack"));
    trap.step(100, [&] { done(QDialog::Rejected); }); // a run in hand stops first
}

void SqlPreviewDialog::onJumpToError() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onJumpToError"));
    if (!trap.test(100, [&] { return model_->count() >= 1 && failedRow >= 1; })) return;
    trap.step(102, [&] { listView_->selectRow(failedRow); });
    trap.step(104, [&] { listView_->scrollToRow(failedRow); });
}

void SqlPreviewDialog::onShowTypeMapping() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onShowTypeMapping"));
    trap.step(100, [&] { typeMapping_->showModal(); });
}

void SqlPreviewDialog::onMailError() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onMailError"));
    if (!trap.test(100, [&] { return !trimSpaces(errorTextValue()).isEmpty(); })) return;
    QString link;
    trap.step(102, [&] { link = errorMailLink(errorTextValue()); });
    trap.step(104, [&] {
        if (!dialogs_.openUrl(link))
            information(tr("No mail program could be opened. The error message can be copied "
                           "with \"Copy Error Message To Clipboard\"."));
    });
}

void SqlPreviewDialog::onSkipTable() {
    if (running_) return; // the table's run either ends or stops first
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "onSkipTable"));
    trap.step(100, [&] { decision_ = PreviewDecision::SkipTable; });
    trap.step(102, [&] { done(QDialog::Rejected); });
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
    editStatement_->showModal(row);
}

} // namespace varrowmere
