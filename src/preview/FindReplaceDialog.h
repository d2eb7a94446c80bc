#pragma once
// Find and Replace over the statement list: Find Next / Find Previous select the row of the next
// match in the list (wrapping round), Replace changes the match found and finds the next, Replace
// All changes every match in every row that has not run yet and says how many it changed. Match
// case and whole words are options. Rows that ran stay as the document holds them.

#include <QDialog>
#include <QRegularExpression>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varrowmere {

class StatementListModel;
class StatementListView;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
  public:
    // `view` (may be null) is the list whose selection follows the matches.
    FindReplaceDialog(StatementListModel& list, StatementListView* view, QWidget* owner);

    // Shows the window modally with the last search kept; returns when it has closed.
    void showModal();

    // Each returns whether it found (or changed) something; the status line says what happened.
    bool onFindNext();
    bool onFindPrevious();
    bool onReplace();
    int onReplaceAll();
    void onCancel();

    QLineEdit* findEdit() const { return findEdit_; }
    QLineEdit* replaceEdit() const { return replaceEdit_; }
    QCheckBox* matchCaseCheck() const { return matchCase_; }
    QCheckBox* wholeWordCheck() const { return wholeWord_; }
    QPushButton* findNextButton() const { return findNextButton_; }
    QPushButton* findPreviousButton() const { return findPreviousButton_; }
    QPushButton* replaceButton() const { return replaceButton_; }
    QPushButton* replaceAllButton() const { return replaceAllButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* statusLabel() const { return status_; }

  private:
    QRegularExpression pattern() const;
    bool find(bool forward);
    void showMatch();
    void setStatus(const QString& text);

    StatementListModel& list_;
    StatementListView* view_;
    QLineEdit* findEdit_;
    QLineEdit* replaceEdit_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QPushButton* findNextButton_;
    QPushButton* findPreviousButton_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;
    QPushButton* cancelButton_;
    QLabel* status_;
    int matchRow_ = 0;
    qsizetype matchStart_ = -1;
    qsizetype matchLength_ = 0;
};

} // namespace varrowmere
