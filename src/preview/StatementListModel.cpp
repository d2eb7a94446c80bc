/*
 * Adapts the 1-based StatementList to a one-column Qt model with 0-based rows, so each access
 * converts by one. Text and check edits go straight into the list and signal only the changed row.
 * The model itself keeps two things that affect only the look: the boundary of rows shown as run,
 * and the set of rows edited here. reload() and discard() reset both.
 */
#include "StatementListModel.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <algorithm>
#include <functional>
#include <vector>

namespace varrowmere {

StatementListModel::StatementListModel(StatementList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

void StatementListModel::reload() {
    beginResetModel();
    // Rows before the list's first pending row show as run: a first pending row of 5 greys rows 1
    // to 4.
    ranThrough_ = list_.firstPending() - 1;
    edited_.clear();
    endResetModel();
}

void StatementListModel::discard() {
    beginResetModel();
    list_.clear();
    ranThrough_ = 0;
    edited_.clear();
    endResetModel();
}

int StatementListModel::widestText(const QFontMetrics& metrics) const {
    // Measuring every row of a long list costs seconds: the longest few by their length in
    // bytes stand for all (a tenth more for letters wider than the ones measured).
    std::vector<std::pair<size_t, int>> longest;
    // Keeps at most 64 candidates. When a 65th arrives, nth_element moves the 16 longest (by byte
    // length, then by row) to the front and the rest are dropped. The list is scanned once, and at
    // the end between 16 and 64 rows are measured.
    for (int row = 1; row <= list_.count(); ++row) {
        longest.emplace_back(list_.text(row).size(), row);
        if (longest.size() > 64) {
            std::nth_element(longest.begin(), longest.begin() + 16, longest.end(),
                             std::greater<>());
            longest.resize(16);
        }
    }
    int widest = 0;
    for (const auto& [length, row] : longest)
        widest = std::max(widest, metrics.horizontalAdvance(shownText(row)));
    // Adds a tenth for wider letters: a widest row of 500 pixels gives 550.
    return widest + widest / 10;
}

void StatementListModel::showRanThrough(int lastRow) {
    // Clamping keeps the boundary within 0..count(), so an out-of-range run position cannot mark
    // rows that do not exist.
    lastRow = std::clamp(lastRow, 0, list_.count());
    if (lastRow == ranThrough_) return;
    const int first = std::min(lastRow, ranThrough_);
    const int last = std::max(lastRow, ranThrough_);
    ranThrough_ = lastRow;
    // Repaints only the rows between the old and new boundary, in either direction. Moving from 3
    // to 7 emits indexes 3..6, which are rows 4..7 counted from 1.
    emit dataChanged(index(first), index(last - 1), {Qt::ForegroundRole});
}

void StatementListModel::setText(int row, std::string text) {
    list_.setText(row, std::move(text));
    // Remembered until the next reload or discard; drives the bold italic font, the icon and the
    // tooltip heading.
    edited_.insert(row);
    const QModelIndex changed = index(row - 1);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::FontRole, Qt::ToolTipRole});
}

void StatementListModel::setChecked(int row, bool on) {
    list_.setChecked(row, on);
    const QModelIndex changed = index(row - 1);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

int StatementListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.count();
}

QString StatementListModel::shownText(int row) const {
    // A statement is one line; line breaks typed in Edit Line show as spaces here.
    QString text = QString::fromStdString(list_.text(row));
    // Saved queries follow the file's other statements as a group of their own.
    if (list_.kind(row) == StatementKind::Query)
        text = tr("Saved query \"%1\": ").arg(QString::fromStdString(list_.queryName(row))) + text;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QVariant StatementListModel::data(const QModelIndex& index, int role) const {
    // Guards against a view asking for a row the list no longer holds.
    if (!index.isValid() || index.row() >= list_.count()) return {};
    const int row = index.row() + 1;
    if (role == Qt::DisplayRole) return shownText(row);
    if (role == Qt::ToolTipRole) {
        // The whole statement, wrapped, however wide the column is.
        QString tip = QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
                          .arg(QString::fromStdString(list_.text(row)).left(4000).toHtmlEscaped());
        if (edited(row)) tip = tr("<b>Changed in this window</b>") + tip;
        // Prepended last, so this heading shows above the "changed" one.
        if (row <= ranThrough_) tip = tr("<b>Has run in the document</b>") + tip;
        return tip;
    }
    if (role == Qt::FontRole && edited(row)) {
        QFont font;
        font.setItalic(true);
        font.setBold(true);
        return font;
    }
    if (role == Qt::DecorationRole && edited(row))
        return QIcon::fromTheme(QStringLiteral("document-edit"));
    if (role == Qt::CheckStateRole) return list_.checked(row) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ForegroundRole && row <= ranThrough_)
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return {};
}

bool StatementListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The check state is the only role a view may write; text changes go through setText.
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    setChecked(index.row() + 1, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags StatementListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Not editable in place; the view routes edits to a separate dialog.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

QVariant StatementListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return tr("SQL statements (ticked rows are what Copy SQL copies; changed rows are bold)");
    return {};
}

} // namespace varrowmere
