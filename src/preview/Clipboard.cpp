/*
 * Turns a table model into tab-separated text for the clipboard in three passes. The first finds
 * the widest cell of each column, the second whether any row is checked in column 0, and the third
 * writes the padded rows of the chosen set.
 */
#include "Clipboard.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace varrowmere {

namespace {

QString cell(const QAbstractItemModel& list, int row, int column) {
    return list.data(list.index(row, column), Qt::DisplayRole).toString();
}

bool ticked(const QAbstractItemModel& list, int row) {
    return list.data(list.index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

} // namespace

std::optional<QString> listText(const QAbstractItemModel& list) {
    const int rows = list.rowCount();
    // With rows present, at least one row is always written, because when none is ticked every row
    // is.
    if (rows == 0) return std::nullopt;
    const int columns = list.columnCount();

    std::vector<qsizetype> widths(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)], cell(list, r, c).size());
        }

    bool anyTicked = false;
    // Stops at the first checked row; only column 0's check state is looked at.
    for (int r = 0; r < rows && !anyTicked; ++r)
        anyTicked = ticked(list, r);

    QString text;
    for (int r = 0; r < rows; ++r) {
        if (anyTicked && !ticked(list, r)) continue;
        for (int c = 0; c < columns; ++c) {
            const QString content = cell(list, r, c);
            text += content;
            const qsizetype width = widths[static_cast<size_t>(c)];
            // With widths 5 and 3 and the row "ab", "c", this builds "ab   \tc  \t". Chopping the
            // tab and trimming the spaces then leaves "ab   \tc\r\n".
            if (content.size() < width) text += QString(width - content.size(), QLatin1Char(' '));
            text += QLatin1Char('\t');
        }
        // Removes the tab after the last cell; with no columns there is none to remove.
        if (columns > 0) text.chop(1);
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        text.truncate(end);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void listViewToClipboard(const QAbstractItemModel& list) {
    if (const std::optional<QString> text = listText(list)) setClipboardText(*text);
}

void setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) throw std::runtime_error("The clipboard cannot be reached");
    clipboard->setText(text);
}

} // namespace varrowmere
