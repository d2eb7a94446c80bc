#include "StatementListModel.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace varrowmere {

StatementListModel::StatementListModel(StatementList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

void StatementListModel::reload() {
    beginResetModel();
    ranThrough_ = list_.firstPending() - 1;
    endResetModel();
}

void StatementListModel::discard() {
    beginResetModel();
    list_.clear();
    ranThrough_ = 0;
    endResetModel();
}

void StatementListModel::showRanThrough(int lastRow) {
    lastRow = std::clamp(lastRow, 0, list_.count());
    if (lastRow == ranThrough_) return;
    const int first = std::min(lastRow, ranThrough_);
    const int last = std::max(lastRow, ranThrough_);
    ranThrough_ = lastRow;
    emit dataChanged(index(first), index(last - 1), {Qt::ForegroundRole});
}

void StatementListModel::setText(int row, std::string text) {
    list_.setText(row, std::move(text));
    const QModelIndex changed = index(row - 1);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void StatementListModel::setChecked(int row, bool on) {
    list_.setChecked(row, on);
    const QModelIndex changed = index(row - 1);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

int StatementListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.count();
}

QVariant StatementListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.count()) return {};
    const int row = index.row() + 1;
    if (role == Qt::DisplayRole) {
        // A statement is one line; line breaks typed in Edit Line show as spaces here.
        QString text = QString::fromStdString(list_.text(row));
        // Saved queries follow the file's other statements as a group of their own.
        if (list_.kind(row) == StatementKind::Query)
            text = tr("Saved query \"%1\": ").arg(QString::fromStdString(list_.queryName(row))) +
                   text;
        text.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    if (role == Qt::CheckStateRole) return list_.checked(row) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ForegroundRole && row <= ranThrough_)
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return {};
}

bool StatementListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    setChecked(index.row() + 1, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags StatementListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

QVariant StatementListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return tr("SQL Preview");
    return {};
}

} // namespace varrowmere
