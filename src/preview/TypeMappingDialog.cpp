#include "TypeMappingDialog.h"

#include "DatatypeListModel.h"
#include "WindowLook.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace varrowmere {

TypeMappingDialog::TypeMappingDialog(const DatatypeList& list, ErrorReporter report, QWidget* owner)
    : QDialog(owner), report_(std::move(report)), pointer_(new WindowPointer(this)),
      model_(new DatatypeListModel(list, this)),
      pushButton5_(new QPushButton(QStringLiteral("< Back"), this)),
      listView1_(new QTreeView(this)) {
    setModal(true);
    setFixedSize(twipsToPixels(8040), twipsToPixels(8340));
    placePushButton(pushButton5_, *pointer_, 120, 120, 7800, 405);
    placeControl(listView1_, 120, 630, 7800, 7605, TextPoints);
    listView1_->setRootIsDecorated(false);
    listView1_->setItemsExpandable(false);
    listView1_->setUniformRowHeights(true);
    listView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView1_->header()->setStretchLastSection(false);
    pointer_->showDefaultOver(this);
    pointer_->showDefaultOver(listView1_->viewport());
    connect(pushButton5_, &QPushButton::clicked, this, [this] { PushButton5_Click(); });
}

void TypeMappingDialog::showModal() {
    pointer_->setCode(WindowPointer::Default);
    Form_Load();
    exec();
}

void TypeMappingDialog::Form_Load() {
    ErrorTrap trap(report_, windowLocation("TypeMappingDialog", "Form_Load"));
    loadWindowLook(trap, this, *pointer_,
                   QStringLiteral("Datatypes Conversion - ") + applicationTitle());
    // The model brings the four headed columns and the rows the driver has written.
    trap.step(110, [&] {
        model_->reload();
        listView1_->setModel(model_);
    });
    for (int column = 0; column < 4; ++column)
        trap.step(112, [&] { listView1_->setColumnWidth(column, twipsToPixels(1700)); });
}

void TypeMappingDialog::PushButton5_Click() {
    ErrorTrap trap(report_, windowLocation("TypeMappingDialog", "PushButton5_Click"));
    trap.step(100, [&] { done(QDialog::Rejected); });
}

} // namespace varrowmere
