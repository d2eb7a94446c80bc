/*
 * Shows a DatatypeList as a flat, read-only table of five columns: the table name, three sub-items
 * and the marks. The model keeps only a reference to the list, so reload() must follow any change
 * to it before views see the change.
 */
#include "DatatypeListModel.h"

#include <array>

namespace varrowmere {

DatatypeListModel::DatatypeListModel(const DatatypeList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

void DatatypeListModel::reload() {
    // An empty reset is enough because nothing is cached here: views drop everything and ask
    // rowCount and data again.
    beginResetModel();
    endResetModel();
}

int DatatypeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.count();
}

int DatatypeListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

QVariant DatatypeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= list_.count()) return {};
    // list_.row is 1-based, so view row 0 is list row 1. Columns 1 to 3 read subItems[0] to
    // subItems[2].
    const DatatypeRow& row = list_.row(index.row() + 1);
    const std::string& cell = index.column() == 0 ? row.table
                              : index.column() == 4
                                  ? row.marks
                                  : row.subItems[static_cast<size_t>(index.column() - 1)];
    return QString::fromStdString(cell);
}

Qt::ItemFlags DatatypeListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant DatatypeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const std::array<const char*, 5> headings = {
        "Access Table", "Access Table Field", "Access Field Datatype", "New Base Datatype",
        "Key / AutoNumber / Required"};
    // Only the five horizontal headings have text; vertical headers show Qt's default.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4)
        return {};
    return QString::fromLatin1(headings[static_cast<size_t>(section)]);
}

} // namespace varrowmere
