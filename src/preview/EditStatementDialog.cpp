/*
 * A modal dialog that rewrites the text of one statement-list row. showModal loads the row's text
 * into the editor, selects all of it and blocks in exec until OK or Cancel closes the window.
 * editedRow carries the row from showModal to onOk, which writes the text back only when it has
 * changed. The event filter selects the whole text again each time the editor gains focus.
 */
#include "EditStatementDialog.h"

#include "StatementListModel.h"
#include "WindowLook.h"
#include "platform/qt/RememberedSize.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace varrowmere {

EditStatementDialog::EditStatementDialog(StatementListModel& list, QWidget* owner)
    : QDialog(owner), list_(list), statementEdit_(new QPlainTextEdit(this)),
      okButton_(makePushButton(tr("OK"), this)), cancelButton_(makePushButton(tr("Cancel"), this)) {
    setModal(true);
    setObjectName(QStringLiteral("editStatement"));
    const QFontMetrics text(statementEdit_->font());
    // Sizes come from the editor's font: at least 30 average characters by 4 lines, starting at 80
    // by 14.
    statementEdit_->setMinimumSize(text.averageCharWidth() * 30, text.lineSpacing() * 4);
    resize(text.averageCharWidth() * 80, text.lineSpacing() * 14);
    okButton_->setDefault(true);
    // Long statements wrap at word boundaries and scroll vertically.
    statementEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    statementEdit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves focus out of the editor instead of typing a tab character, so the tab order set
    // below applies.
    statementEdit_->setTabChangesFocus(true);
    statementEdit_->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statementEdit_, 1);
    layout->addLayout(buttons);

    setTabOrder(statementEdit_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { onOk(); });
}

void EditStatementDialog::showModal(int row) {
    loadWindowLook(this, tr("Edit statement %1 – %2").arg(row).arg(applicationTitle()));
    // Set before exec so that onOk writes back to this row; rows are numbered from 1.
    editedRow = row;
    statementEdit_->setPlainText(QString::fromStdString(list_.text(row)));
    statementEdit_->setFocus();
    selectAll(); // the focus may arrive before the window is shown, without an event
    placeAtRememberedSize(*this);
    exec();
}

void EditStatementDialog::selectAll() {
    QTextCursor cursor = statementEdit_->textCursor();
    cursor.select(QTextCursor::Document);
    statementEdit_->setTextCursor(cursor);
}

bool EditStatementDialog::eventFilter(QObject* watched, QEvent* event) {
    // Tabbing back into the editor selects all its text again; the event still goes on to
    // QDialog's own filter.
    if (watched == statementEdit_ && event->type() == QEvent::FocusIn) selectAll();
    return QDialog::eventFilter(watched, event);
}

void EditStatementDialog::onOk() {
    const std::string text = statementEdit_->toPlainText().toStdString();
    // An unchanged OK leaves the row untouched, so a caller comparing the text before and after
    // sees no edit.
    if (text != list_.text(editedRow)) list_.setText(editedRow, text);
    done(QDialog::Accepted);
}

void EditStatementDialog::onCancel() {
    done(QDialog::Rejected);
}

} // namespace varrowmere
