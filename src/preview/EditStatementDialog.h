#pragma once
// Edit Line: rewrites one row of the statement list. The SQL Preview window sets ListLine and
// the edit text, then shows the window; "OK" writes the text back into that row.

#include "WindowPointer.h"
#include "convert/ErrorTrap.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace varrowmere {

class StatementListModel;

class EditStatementDialog : public QDialog {
    Q_OBJECT
  public:
    EditStatementDialog(StatementListModel& list, ErrorReporter report, QWidget* owner);

    // The row being edited, numbered from 1. Kept after the window closes.
    int ListLine = 0;

    void Form_Load();
    // Shows the window modally as loaded and filled; returns when it has closed.
    void showModal();

    void PushButton1_Click(); // "Cancel"
    void PushButton2_Click(); // "OK"

    QPlainTextEdit* text1() const { return text1_; }
    QPushButton* pushButton1() const { return pushButton1_; }
    QPushButton* pushButton2() const { return pushButton2_; }
    WindowPointer& pointer() { return *pointer_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Text1_GotFocus();
    StatementListModel& list_;
    ErrorReporter report_;
    WindowPointer* pointer_;
    QPlainTextEdit* text1_;
    QPushButton* pushButton2_;
    QPushButton* pushButton1_;
};

} // namespace varrowmere
