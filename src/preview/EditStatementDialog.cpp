#include "EditStatementDialog.h"

#include "StatementListModel.h"
#include "WindowLook.h"
#include "platform/qt/Twips.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace varrowmere {

EditStatementDialog::EditStatementDialog(StatementListModel& list, ErrorReporter report,
                                         QWidget* owner)
    : QDialog(owner), list_(list), report_(std::move(report)),
      statementEdit_(new QPlainTextEdit(this)), okButton_(makePushButton(tr("OK"), this)),
      cancelButton_(makePushButton(tr("Cancel"), this)) {
    setModal(true);
    const QFont textFont = captionFont(TextPoints);
    statementEdit_->setFont(textFont);
    const QFontMetrics text(textFont);
    statementEdit_->setMinimumSize(text.averageCharWidth() * 72, text.lineSpacing() * 8);
    // Long statements wrap at word boundaries and scroll vertically.
    statementEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    statementEdit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    statementEdit_->setTabChangesFocus(true);
    statementEdit_->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton_, 1);
    buttons->addWidget(cancelButton_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statementEdit_, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(statementEdit_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { onOk(); });
}

void EditStatementDialog::showModal(int row) {
    ErrorTrap trap(report_, windowLocation("EditStatementDialog", "showModal"));
    loadWindowLook(trap, this, tr("Edit Line - ") + applicationTitle());
    editedRow = row;
    if (!trap.step(110,
                   [&] { statementEdit_->setPlainText(QString::fromStdString(list_.text(row))); }))
        return;
    statementEdit_->setFocus();
    selectAll(); // the focus may arrive before the window is shown, without an event
    exec();
}

void EditStatementDialog::selectAll() {
    QTextCursor cursor = statementEdit_->textCursor();
    cursor.select(QTextCursor::Document);
    statementEdit_->setTextCursor(cursor);
}

bool EditStatementDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statementEdit_ && event->type() == QEvent::FocusIn) selectAll();
    return QDialog::eventFilter(watched, event);
}

void EditStatementDialog::onOk() {
    ErrorTrap trap(report_, windowLocation("EditStatementDialog", "onOk"));
    trap.step(100, [&] { list_.setText(editedRow, statementEdit_->toPlainText().toStdString()); });
    trap.step(102, [&] { done(QDialog::Accepted); });
}

void EditStatementDialog::onCancel() {
    ErrorTrap trap(report_, windowLocation("EditStatementDialog", "onCancel"));
    trap.step(100, [&] { done(QDialog::Rejected); });
}

} // namespace varrowmere
