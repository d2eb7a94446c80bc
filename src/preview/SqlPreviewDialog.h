#pragma once
// The SQL Preview window: the statements of one file or one table, one per row, to review, edit,
// run (Execute SQL) or leave. The way the window is left is returned to the conversion driver
// as a PreviewDecision, one per button: Execute SQL run to its end (RunAll), Skip Table (only
// in a table's own preview), Skip File, and Stop Converting, which the close box and Escape
// mean too. Created once and reused; its statement list is discarded whenever it closes.
//
// Execute SQL runs the statements on a worker thread (the driver's thread waits in showModal
// meanwhile) and resumes after the rows that already ran: a run stopped by a rejected statement
// goes on, once that row is mended, at the first row that has not run, so no row runs twice.
// While it runs the button is "Stop SQL": the run stops after the statements in hand and the
// window stays; Execute SQL goes on from there.
// Rows that ran are shown greyed and can no longer be edited: the document holds them as they
// ran, and the list keeps saying so.

#include "StatementWorker.h"
#include "convert/values/PreviewSession.h"

#include <QDialog>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace varrowmere {

class Dialogs;
class FindReplaceDialog;
class EditStatementDialog;
class TypeMappingDialog;
class StatementListModel;
class StatementListView;

class SqlPreviewDialog : public QDialog {
    Q_OBJECT
  public:
    SqlPreviewDialog(PreviewSession& state, Dialogs& dialogs, QWidget* owner);
    ~SqlPreviewDialog() override;

    // Shows the statement list modally; returns how the window was left. Execute SQL runs the
    // statements through `runner`, from a worker thread.
    PreviewDecision showModal(StatementRunner& runner);
    // How the window was last left (Stop until a button decides otherwise). What the statements
    // are for (the session's file, and its table in a table's own preview) is named in the
    // window's title; Skip Table is shown only with a table.
    PreviewDecision decision() const { return decision_; }

    // Row (from 1) whose statement was rejected in the last run; 0 when none. Lives as long as
    // the window object, across showings.
    int failedRow = 0;
    // True while Execute SQL runs. Skip Table, Skip File, a second run and edits are held off
    // (their controls disabled; Execute SQL is Stop SQL meanwhile); Stop Converting and the
    // close box stop the run and leave.
    bool running() const { return running_; }

    void onExecute();
    // Stop SQL: the run ends after the statements in hand; the window stays open.
    void onStopStatements();
    void onExecuteOrStop(); // the Execute SQL button: Stop SQL while a run is in hand
    void onCopySql();
    void onFindReplace();
    void onCopyError();
    void onStopConverting();
    void onSkipFile();
    void onJumpToError();
    void onShowTypeMapping();
    void onMailError();
    void onSkipTable();
    void onStatementClicked(); // opens Edit Line for the selected row (double-click or Enter)

    StatementListView* listView() const { return listView_; }
    StatementListModel& statements() const { return *model_; }
    QPlainTextEdit* errorText() const { return errorEdit_; }
    // The error text: the description of the last rejected statement, exactly as the database
    // gave it (copied and mailed so). The box shows it read-only without the name of the
    // exception class that carried it.
    const QString& errorTextValue() const { return errorText_; }
    void setErrorText(const QString& text);
    QGroupBox* errorFrame() const { return errorFrame_; }
    QProgressBar* progressBar() const { return progressBar_; }

    QPushButton* stopButton() const { return stopButton_; }
    QPushButton* skipFileButton() const { return skipFileButton_; }
    QPushButton* skipTableButton() const { return skipTableButton_; }
    QPushButton* executeButton() const { return executeButton_; }
    QPushButton* findReplaceButton() const { return findReplaceButton_; }
    QPushButton* copySqlButton() const { return copySqlButton_; }
    QPushButton* jumpToErrorButton() const { return jumpToErrorButton_; }
    QPushButton* copyErrorButton() const { return copyErrorButton_; }
    QPushButton* mailErrorButton() const { return mailErrorButton_; }
    QPushButton* typeMappingButton() const { return typeMappingButton_; }

    FindReplaceDialog& findReplace() { return *findReplace_; }
    EditStatementDialog& editStatement() { return *editStatement_; }
    TypeMappingDialog& typeMapping() { return *typeMapping_; }

    // How often a run's progress is shown, at most.
    static constexpr int ProgressIntervalMs = 250;
    // Statements handed to the runner at once during Execute SQL.
    static constexpr int SeriesItems = 500;

  protected:
    void reject() override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // What one Execute SQL run shares between the worker thread and the window.
    struct Run {
        std::atomic<bool> stop{false}; // the worker starts no further statement
        bool leaving = false;          // the window is closing (on the window's thread)
        std::atomic<int> row{0}; // the row being run
        int rows = 0;
        // Written by the worker, read by the window once the run has ended.
        int rejectedRow = 0;
        std::string rejection;
        std::vector<std::string> failures; // other failures, in row order
    };

    void buildControls();
    void connectControls();
    void restoreLook();
    void setProgress(int value, const QString& text);
    void showRunProgress();
    void setRunning(bool on);
    void runStatements(Run& run, int first);
    void finishRun();
    void stopRun();
    void leave(PreviewDecision decision);
    void information(const QString& text);
    void reportFailure(const QString& action, const QString& cause);
    // Connects a button to a handler; nothing the handler throws leaves the slot.
    void connectButton(QPushButton* button, void (SqlPreviewDialog::*handler)());

    PreviewSession& state_;
    Dialogs& dialogs_;
    QString file_;
    QString table_;
    bool geometryRestored_ = false;
    StatementListModel* model_;
    QPushButton* stopButton_ = nullptr;
    QPushButton* skipFileButton_ = nullptr;
    QPushButton* skipTableButton_ = nullptr;
    StatementListView* listView_ = nullptr;
    QPushButton* executeButton_ = nullptr;
    QPushButton* findReplaceButton_ = nullptr;
    QPushButton* copySqlButton_ = nullptr;
    QGroupBox* errorFrame_ = nullptr;
    QPlainTextEdit* errorEdit_ = nullptr;
    QPushButton* jumpToErrorButton_ = nullptr;
    QPushButton* copyErrorButton_ = nullptr;
    QPushButton* mailErrorButton_ = nullptr;
    QPushButton* typeMappingButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    std::unique_ptr<FindReplaceDialog> findReplace_;
    std::unique_ptr<EditStatementDialog> editStatement_;
    std::unique_ptr<TypeMappingDialog> typeMapping_;
    QString errorText_;
    StatementRunner* runner_ = nullptr; // set while the window is shown
    PreviewDecision decision_ = PreviewDecision::Stop;
    bool running_ = false;
    std::unique_ptr<Run> run_;
    // Last member: destroyed first, so its thread has ended before anything it uses goes.
    StatementWorker worker_;
};

} // namespace varrowmere
