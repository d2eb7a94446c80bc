#include "FindReplaceDialog.h"

#include "ReplaceFirst.h"
#include "StatementListModel.h"
#include "WindowLook.h"
#include "platform/qt/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varrowmere {

FindReplaceDialog::FindReplaceDialog(StatementListModel& list, Dialogs& dialogs,
                                     ErrorReporter report, QWidget* owner)
    : QDialog(owner), list_(list), dialogs_(dialogs), report_(std::move(report)),
      pointer_(new WindowPointer(this)), label2_(new QLabel(QStringLiteral("Find what:"), this)),
      text1_(new QLineEdit(this)), label6_(new QLabel(QStringLiteral("Replace with:"), this)),
      text2_(new QLineEdit(this)), pushButton2_(new QPushButton(QStringLiteral("Replace"), this)),
      pushButton1_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setModal(true);
    setFixedSize(twipsToPixels(8040), twipsToPixels(1500));
    placeControl(label2_, 120, 165, 1215, 255, TextPoints);
    placeControl(text1_, 1560, 120, 6360, 345, TextPoints);
    placeControl(label6_, 120, 645, 1215, 255, TextPoints);
    placeControl(text2_, 1560, 600, 6360, 345, TextPoints);
    placePushButton(pushButton2_, *pointer_, 120, 1050, 3840, 405);
    placePushButton(pushButton1_, *pointer_, 4080, 1050, 3840, 405);
    label2_->setBuddy(text1_);
    label6_->setBuddy(text2_);
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, pushButton2_);
    setTabOrder(pushButton2_, pushButton1_);
    pointer_->showDefaultOver(this);
    connect(pushButton1_, &QPushButton::clicked, this, [this] { PushButton1_Click(); });
    connect(pushButton2_, &QPushButton::clicked, this, [this] { PushButton2_Click(); });
}

void FindReplaceDialog::showModal() {
    text1_->clear();
    text2_->clear();
    pointer_->setCode(WindowPointer::Default);
    Form_Load();
    text1_->setFocus();
    exec();
}

void FindReplaceDialog::Form_Load() {
    ErrorTrap trap(report_, windowLocation("FindReplaceDialog", "Form_Load"));
    loadWindowLook(trap, this, *pointer_,
                   QStringLiteral("Find and Replace - ") + applicationTitle());
}

void FindReplaceDialog::PushButton1_Click() {
    if (replacing_) return;
    ErrorTrap trap(report_, windowLocation("FindReplaceDialog", "PushButton1_Click"));
    trap.step(100, [&] { done(QDialog::Rejected); });
}

void FindReplaceDialog::reject() {
    PushButton1_Click();
}

void FindReplaceDialog::PushButton2_Click() {
    if (replacing_) return; // a press while rows are being replaced is held off
    ErrorTrap trap(report_, windowLocation("FindReplaceDialog", "PushButton2_Click"));
    const QString find = text1_->text();
    const QString replacement = text2_->text();
    if (trap.test(100, [&] { return list_.count() == 0; })) {
        trap.step(102, [&] {
            dialogs_.information(this, applicationTitle(), QStringLiteral("No SQL to run."));
        });
        return;
    }
    replacing_ = true;
    trap.step(104, [&] { pointer_->setCode(WindowPointer::Busy); });
    const int rows = list_.count();
    for (int i = 1; i <= rows; ++i) {
        trap.step(106, [&] { QCoreApplication::processEvents(); });
        trap.step(108, [&] {
            const QString row = QString::fromStdString(list_.text(i));
            if (const auto changed = replaceFirst(row, find, replacement))
                list_.setText(i, changed->toStdString());
        });
    }
    trap.step(110,
              [&] { dialogs_.information(this, applicationTitle(), QStringLiteral("Done.")); });
    replacing_ = false;
    trap.step(112, [&] { done(QDialog::Accepted); });
}

} // namespace varrowmere
