#pragma once
// Find and Replace: replaces the first occurrence of a text, letter case ignored, in every row
// of the statement list, then closes.

#include "WindowPointer.h"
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

    void Form_Load();
    void PushButton1_Click(); // "Cancel"
    void PushButton2_Click(); // "Replace"

    QLineEdit* text1() const { return text1_; }
    QLineEdit* text2() const { return text2_; }
    QPushButton* pushButton1() const { return pushButton1_; }
    QPushButton* pushButton2() const { return pushButton2_; }
    WindowPointer& pointer() { return *pointer_; }

  protected:
    void reject() override;

  private:
    StatementListModel& list_;
    Dialogs& dialogs_;
    ErrorReporter report_;
    WindowPointer* pointer_;
    QLabel* label2_;
    QLineEdit* text1_;
    QLabel* label6_;
    QLineEdit* text2_;
    QPushButton* pushButton2_;
    QPushButton* pushButton1_;
    bool replacing_ = false;
};

} // namespace varrowmere
