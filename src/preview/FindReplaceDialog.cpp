#include "FindReplaceDialog.h"

#include "ReplaceFirst.h"
#include "StatementListModel.h"
#include "WindowLook.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varrowmere {

FindReplaceDialog::FindReplaceDialog(StatementListModel& list, Dialogs& dialogs,
                                     ErrorReporter report, QWidget* owner)
    : QDialog(owner), list_(list), dialogs_(dialogs), report_(std::move(report)),
      findLabel_(new QLabel(tr("Find what:"), this)), findEdit_(new QLineEdit(this)),
      replaceLabel_(new QLabel(tr("Replace with:"), this)), replaceEdit_(new QLineEdit(this)),
      replaceButton_(makePushButton(tr("Replace"), this)),
      cancelButton_(makePushButton(tr("Cancel"), this)) {
    setModal(true);
    const QFont textFont = captionFont(TextPoints);
    for (QWidget* w : {static_cast<QWidget*>(findLabel_), static_cast<QWidget*>(findEdit_),
                       static_cast<QWidget*>(replaceLabel_), static_cast<QWidget*>(replaceEdit_)})
        w->setFont(textFont);
    findEdit_->setMinimumWidth(QFontMetrics(textFont).averageCharWidth() * 55);
    findLabel_->setBuddy(findEdit_);
    replaceLabel_->setBuddy(replaceEdit_);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel_, 0, 0);
    fields->addWidget(findEdit_, 0, 1);
    fields->addWidget(replaceLabel_, 1, 0);
    fields->addWidget(replaceEdit_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(replaceButton_, 1);
    buttons->addWidget(cancelButton_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(findEdit_, replaceEdit_);
    setTabOrder(replaceEdit_, replaceButton_);
    setTabOrder(replaceButton_, cancelButton_);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(replaceButton_, &QPushButton::clicked, this, [this] { onReplace(); });
}

void FindReplaceDialog::showModal() {
    findEdit_->clear();
    replaceEdit_->clear();
    ErrorTrap trap(report_, windowLocation("FindReplaceDialog", "showModal"));
    loadWindowLook(trap, this, tr("Find and Replace - ") + applicationTitle());
    findEdit_->setFocus();
    exec();
}

void FindReplaceDialog::onCancel() {
    ErrorTrap trap(report_, windowLocation("FindReplaceDialog", "onCancel"));
    trap.step(100, [&] { done(QDialog::Rejected); });
}

void FindReplaceDialog::onReplace() {
    ErrorTrap trap(report_, windowLocation("FindReplaceDialog", "onReplace"));
    const QString find = findEdit_->text();
    const QString replacement = replaceEdit_->text();
    if (trap.test(100, [&] { return list_.count() == 0; })) {
        trap.step(102,
                  [&] { dialogs_.information(this, applicationTitle(), tr("No SQL to run.")); });
        return;
    }
    const int rows = list_.count();
    for (int i = 1; i <= rows; ++i) {
        trap.step(108, [&] {
            // Rows that ran stay as the document holds them.
            if (list_.ran(i)) return;
            const QString row = QString::fromStdString(list_.text(i));
            if (const auto changed = replaceFirst(row, find, replacement))
                list_.setText(i, changed->toStdString());
        });
    }
    trap.step(110, [&] { dialogs_.information(this, applicationTitle(), tr("Done.")); });
    trap.step(112, [&] { done(QDialog::Accepted); });
}

} // namespace varrowmere
