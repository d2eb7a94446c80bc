/*
 * Wraps QTreeView as a flat, single-selection, one-column list. The public row numbers start at 1
 * and are turned into model indexes by rowIndex, which throws for rows the model lacks. fitColumn
 * sizes the column from the StatementListModel's widest text. A double-click on a row's text, or
 * Enter on a selected row, emits rowActivated.
 */
#include "StatementListView.h"

#include "StatementListModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>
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
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionsMovable(false);
}

int StatementListView::selectedRow() const {
    // With no model set there is no selection model, so this reports 0.
    if (!selectionModel()) return 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

QModelIndex StatementListView::rowIndex(int row) const {
    // With no model the count is 0, so every row number throws.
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

void StatementListView::fitColumn() {
    auto* statements = qobject_cast<StatementListModel*>(model());
    // Room for the check box, the focus frame on both sides and about four characters, beyond the
    // measured text.
    const int margin = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_FocusFrameHMargin) * 4 +
                       fontMetrics().averageCharWidth() * 4;
    const int widest = statements ? statements->widestText(fontMetrics()) + margin : 0;
    // Past a very long statement the tooltip and Edit show it whole.
    setColumnWidth(0, std::clamp(widest, viewport()->width(), 200000));
}

void StatementListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    // A double-click on the check box toggles it twice; only one on the text edits.
    const QRect text = visualRect(index);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    // Clicks within the check box area plus 4 pixels keep the default handling, so a double-click
    // there only toggles.
    if (event->position().toPoint().x() < text.left() + box + 4) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    selectRow(index.row() + 1);
    emit rowActivated();
}

void StatementListView::keyPressEvent(QKeyEvent* event) {
    // Enter with no selected row falls through to the default key handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedRow() > 0) {
        emit rowActivated();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace varrowmere
