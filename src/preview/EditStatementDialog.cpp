#include "EditStatementDialog.h"

#include "StatementListModel.h"
#include "WindowLook.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace varrowmere {

EditStatementDialog::EditStatementDialog(StatementListModel& list, ErrorReporter report,
                                         QWidget* owner)
    : QDialog(owner), list_(list), report_(std::move(report)), pointer_(new WindowPointer(this)),
      text1_(new QPlainTextEdit(this)), pushButton2_(new QPushButton(QStringLiteral("OK"), this)),
      pushButton1_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setModal(true);
    setFixedSize(twipsToPixels(8040), twipsToPixels(2580));
    placeControl(text1_, 120, 120, 7800, 1905, TextPoints);
    placePushButton(pushButton2_, *pointer_, 120, 2130, 3840, 405);
    placePushButton(pushButton1_, *pointer_, 4080, 2130, 3840, 405);
    // Long statements wrap at word boundaries and scroll vertically.
    text1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text1_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text1_->setTabChangesFocus(true);
    text1_->installEventFilter(this);
    setTabOrder(text1_, pushButton2_);
    setTabOrder(pushButton2_, pushButton1_);
    pointer_->showDefaultOver(this);
    connect(pushButton1_, &QPushButton::clicked, this, [this] { PushButton1_Click(); });
    connect(pushButton2_, &QPushButton::clicked, this, [this] { PushButton2_Click(); });
}

void EditStatementDialog::Form_Load() {
    pointer_->setCode(WindowPointer::Default);
    ErrorTrap trap(report_, windowLocation("EditStatementDialog", "Form_Load"));
    loadWindowLook(trap, this, *pointer_, QStringLiteral("Edit Line - ") + applicationTitle());
}

void EditStatementDialog::showModal() {
    text1_->setFocus();
    Text1_GotFocus(); // the focus may arrive before the window is shown, without an event
    exec();
}

void EditStatementDialog::Text1_GotFocus() {
    QTextCursor cursor = text1_->textCursor();
    cursor.select(QTextCursor::Document);
    text1_->setTextCursor(cursor);
}

bool EditStatementDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && event->type() == QEvent::FocusIn) Text1_GotFocus();
    return QDialog::eventFilter(watched, event);
}

void EditStatementDialog::PushButton2_Click() {
    ErrorTrap trap(report_, windowLocation("EditStatementDialog", "PushButton2_Click"));
    trap.step(100, [&] { list_.setText(ListLine, text1_->toPlainText().toStdString()); });
    trap.step(102, [&] { done(QDialog::Accepted); });
}

void EditStatementDialog::PushButton1_Click() {
    ErrorTrap trap(report_, windowLocation("EditStatementDialog", "PushButton1_Click"));
    trap.step(100, [&] { done(QDialog::Rejected); });
}

} // namespace varrowmere
