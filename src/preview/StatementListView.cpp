#include "StatementListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <stdexcept>
#include <string>

namespace varrowmere {

StatementListView::StatementListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

int StatementListView::selectedRow() const {
    if (!selectionModel()) return 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

QModelIndex StatementListView::rowIndex(int row) const {
    const int count = model() ? model()->rowCount() : 0;
    if (row < 1 || row > count)
        throw std::out_of_range("The list has no row " + std::to_string(row));
    return model()->index(row - 1, 0);
}

void StatementListView::selectRow(int row) {
    const QModelIndex index = rowIndex(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void StatementListView::scrollToRow(int row) {
    scrollTo(rowIndex(row), EnsureVisible);
}

void StatementListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    pressed_ = index;
    pressedCheck_ = index.isValid() ? index.data(Qt::CheckStateRole) : QVariant();
    QTreeView::mousePressEvent(event);
}

void StatementListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTreeView::mouseReleaseEvent(event);
    const bool sameRow = index.isValid() && pressed_.isValid() && index == pressed_;
    const bool toggled = sameRow && index.data(Qt::CheckStateRole) != pressedCheck_;
    pressed_ = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton && sameRow && !toggled) emit rowClicked();
}

} // namespace varrowmere
