#include "TypeMappingDialog.h"

#include "DatatypeListModel.h"
#include "WindowLook.h"
#include "platform/qt/Twips.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace varrowmere {

TypeMappingDialog::TypeMappingDialog(const DatatypeList& list, ErrorReporter report, QWidget* owner)
    : QDialog(owner), report_(std::move(report)), model_(new DatatypeListModel(list, this)),
      backButton_(makePushButton(tr("< Back"), this)), typeList_(new QTreeView(this)) {
    setModal(true);
    const QFont textFont = captionFont(TextPoints);
    typeList_->setFont(textFont);
    typeList_->header()->setFont(textFont);
    const QFontMetrics text(textFont);
    typeList_->setMinimumSize(text.averageCharWidth() * 72, text.lineSpacing() * 30);
    typeList_->setRootIsDecorated(false);
    typeList_->setItemsExpandable(false);
    typeList_->setUniformRowHeights(true);
    typeList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    typeList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    typeList_->header()->setStretchLastSection(false);
    typeList_->setModel(model_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(backButton_);
    layout->addWidget(typeList_, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(backButton_, &QPushButton::clicked, this, [this] { onBack(); });
}

void TypeMappingDialog::showModal() {
    load();
    exec();
}

void TypeMappingDialog::load() {
    ErrorTrap trap(report_, windowLocation("TypeMappingDialog", "load"));
    loadWindowLook(trap, this, tr("Datatypes Conversion - ") + applicationTitle());
    // The model brings the four headed columns and the rows the driver has written.
    trap.step(110, [&] { model_->reload(); });
    // Every column as wide as its heading and its widest cell, and never narrower than an
    // equal share of the list, so that the headings are read whole.
    trap.step(112, [&] {
        QHeaderView* header = typeList_->header();
        const int share = typeList_->fontMetrics().averageCharWidth() * 72 /
                              std::max(model_->columnCount(), 1) -
                          2;
        for (int column = 0; column < model_->columnCount(); ++column) {
            typeList_->resizeColumnToContents(column);
            const QString heading =
                model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            const int headingWidth = header->fontMetrics().horizontalAdvance(heading) +
                                     2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) +
                                     header->fontMetrics().averageCharWidth();
            const int wanted = std::max({typeList_->columnWidth(column),
                                         header->sectionSizeHint(column), headingWidth, share});
            typeList_->setColumnWidth(column, wanted);
        }
        // The list grows (and the window with it) rather than hide a column's end.
        const int columns = header->length() + 2 * typeList_->frameWidth() +
                            typeList_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (columns > typeList_->minimumWidth()) typeList_->setMinimumWidth(columns);
    });
}

void TypeMappingDialog::onBack() {
    ErrorTrap trap(report_, windowLocation("TypeMappingDialog", "onBack"));
    trap.step(100, [&] { done(QDialog::Rejected); });
}

} // namespace varrowmere
