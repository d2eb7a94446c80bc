#pragma once
// Edit Line: rewrites one row of the statement list. The SQL Preview window shows it for a row;
// "OK" writes the text back into that row.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace varrowmere {

class StatementListModel;

class EditStatementDialog : public QDialog {
    Q_OBJECT
  public:
    EditStatementDialog(StatementListModel& list, QWidget* owner);

    // The row being edited, numbered from 1. Kept after the window closes.
    int editedRow = 0;

    // Shows row `row` of the list, all of its text selected, modally; returns when the window
    // has closed.
    void showModal(int row);

    void onCancel();
    void onOk();

    QPlainTextEdit* statementEdit() const { return statementEdit_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectAll();
    StatementListModel& list_;
    QPlainTextEdit* statementEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace varrowmere
