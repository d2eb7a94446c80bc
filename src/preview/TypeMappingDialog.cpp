#include "TypeMappingDialog.h"

#include "DatatypeListModel.h"
#include "WindowLook.h"
#include "platform/qt/RememberedSize.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace varrowmere {

TypeMappingDialog::TypeMappingDialog(const DatatypeList& list, QWidget* owner)
    : QDialog(owner), model_(new DatatypeListModel(list, this)),
      backButton_(makePushButton(tr("&Close"), this)), typeList_(new QTreeView(this)) {
    setModal(true);
    setObjectName(QStringLiteral("typeMapping"));
    const QFontMetrics text(typeList_->font());
    typeList_->setMinimumSize(text.averageCharWidth() * 40, text.lineSpacing() * 8);
    resize(text.averageCharWidth() * 90, text.lineSpacing() * 30);
    typeList_->setRootIsDecorated(false);
    typeList_->setItemsExpandable(false);
    typeList_->setUniformRowHeights(true);
    typeList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    typeList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    typeList_->header()->setStretchLastSection(false);
    typeList_->setModel(model_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeList_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(backButton_);
    layout->addLayout(buttons);
    connect(backButton_, &QPushButton::clicked, this, [this] { onBack(); });
}

void TypeMappingDialog::showModal() {
    load();
    placeAtRememberedSize(*this);
    exec();
}

void TypeMappingDialog::load() {
    loadWindowLook(this, tr("Field types – %1").arg(applicationTitle()));
    // The model brings the four headed columns and the rows the driver has written.
    model_->reload();
    // Every column as wide as its heading and its widest cell, and never narrower than an
    // equal share of the list, so that the headings are read whole.
    {
        QHeaderView* header = typeList_->header();
        const int share =
            typeList_->fontMetrics().averageCharWidth() * 72 / std::max(model_->columnCount(), 1) -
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
        if (columns > width() - 24) resize(columns + 24, height());
    }
}

void TypeMappingDialog::onBack() {
    done(QDialog::Rejected);
}

} // namespace varrowmere
