#pragma once
// The SQL Preview window: the statements of one file or one table, one per row, to review, edit,
// run (Execute SQL) or leave. The way the window is left is returned to the conversion driver
// as a PreviewDecision. Created once and reused; its statement list is discarded whenever it
// closes.

#include "WindowPointer.h"
#include "convert/ErrorTrap.h"
#include "convert/PreviewSession.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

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
    SqlPreviewDialog(PreviewSession& state, Dialogs& dialogs, ErrorReporter report, QWidget* owner);
    ~SqlPreviewDialog() override;

    // Shows the statement list modally; returns how the window was left. Execute SQL runs the
    // statements through `runner`.
    PreviewDecision showModal(StatementRunner& runner);
    // How the window was last left (Stop until a button decides otherwise).
    PreviewDecision decision() const { return decision_; }

    // Row (from 1) whose statement failed in the last run; 0 when none. Lives as long as the
    // window object, across showings.
    int ErrorLine = 0;
    // True while Execute SQL runs; closing, a second run and edits are held off meanwhile.
    bool running() const { return running_; }

    void Form_Load();
    void PushButton1_Click(); // "Execute SQL"
    void PushButton2_Click(); // "Copy SQL To Clipboard"
    void PushButton3_Click(); // "Find and Replace"
    void PushButton4_Click(); // "Copy Error Message To Clipboard"
    void PushButton5_Click(); // "< Back"
    void PushButton6_Click(); // "Jump To Error Line"
    void PushButton7_Click(); // "View Datatype Conversion"
    void PushButton8_Click(); // "Email Error Message To Quenlow"
    void PushButton9_Click(); // "Skip Table / Do Not Execute SQL"
    void ListView1_Click();   // opens Edit Line for the selected row

    StatementListView* listView() const { return listView1_; }
    StatementListModel& statements() const { return *model_; }
    QPlainTextEdit* errorText() const { return text1_; }
    // The error text: the description of the last rejected statement, exactly as the database
    // gave it (the box shows it read-only).
    const QString& errorTextValue() const { return errorText_; }
    void setErrorText(const QString& text);
    QGroupBox* errorFrame() const { return frame2_; }
    QProgressBar* progressBar() const { return progressBar1_; }
    // PushButton1 to PushButton9.
    QPushButton* pushButton(int number) const;
    WindowPointer& pointer() { return *pointer_; }
    FindReplaceDialog& findReplace() { return *findReplace_; }
    EditStatementDialog& editStatement() { return *editStatement_; }
    TypeMappingDialog& typeMapping() { return *typeMapping_; }

  protected:
    void reject() override;
    void done(int result) override;

  private:
    void buildControls();
    void setProgress(double value, const QString& text);
    void information(const QString& text);

    PreviewSession& state_;
    Dialogs& dialogs_;
    ErrorReporter report_;
    WindowPointer* pointer_;
    StatementListModel* model_;
    StatementListView* listView1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QPushButton* buttons_[9] = {};
    std::unique_ptr<FindReplaceDialog> findReplace_;
    std::unique_ptr<EditStatementDialog> editStatement_;
    std::unique_ptr<TypeMappingDialog> typeMapping_;
    QString errorText_;
    StatementRunner* runner_ = nullptr; // set while the window is shown
    PreviewDecision decision_ = PreviewDecision::Stop;
    bool running_ = false;
};

} // namespace varrowmere
