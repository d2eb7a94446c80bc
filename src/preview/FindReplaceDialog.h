#pragma once
// Find and Replace: replaces the first occurrence of a text, letter case ignored, in every row
// of the statement list that has not run yet, then closes.

#include "convert/ErrorTrap.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace varrowmere {

class Dialogs;
class StatementListModel;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
  public:
    FindReplaceDialog(StatementListModel& list, Dialogs& dialogs, ErrorReporter report,
                      QWidget* owner);

    // Loads the window with both boxes empty and shows it modally; returns when it has closed.
    void showModal();

    void onCancel();
    void onReplace();

    QLineEdit* findEdit() const { return findEdit_; }
    QLineEdit* replaceEdit() const { return replaceEdit_; }
    QPushButton* replaceButton() const { return replaceButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

  private:
    StatementListModel& list_;
    Dialogs& dialogs_;
    ErrorReporter report_;
    QLabel* findLabel_;
    QLineEdit* findEdit_;
    QLabel* replaceLabel_;
    QLineEdit* replaceEdit_;
    QPushButton* replaceButton_;
    QPushButton* cancelButton_;
};

} // namespace varrowmere
