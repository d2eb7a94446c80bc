#include "Clipboard.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <vector>

namespace varrowmere {

namespace {

constexpr int Attempts = 1000;

QString cell(const QAbstractItemModel& list, int row, int column) {
    return list.data(list.index(row, column), Qt::DisplayRole).toString();
}

bool ticked(const QAbstractItemModel& list, int row) {
    return list.data(list.index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

QString mimeType(int format) {
    return format == 0 ? QStringLiteral("text/plain")
                       : QStringLiteral("application/x-clipboard-format-%1").arg(format);
}

} // namespace

std::optional<QString> listText(const QAbstractItemModel& list, const std::function<void()>& turn) {
    const int rows = list.rowCount();
    if (rows == 0) return std::nullopt;
    const int columns = list.columnCount();
    auto giveTurn = [&] {
        if (turn) turn();
    };

    std::vector<qsizetype> widths(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            giveTurn();
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)], cell(list, r, c).size());
        }

    bool anyTicked = false;
    for (int r = 0; r < rows && !anyTicked; ++r)
        anyTicked = ticked(list, r);

    QString text;
    for (int r = 0; r < rows; ++r) {
        giveTurn();
        if (anyTicked && !ticked(list, r)) continue;
        for (int c = 0; c < columns; ++c) {
            giveTurn();
            const QString content = cell(list, r, c);
            text += content;
            const qsizetype width = widths[static_cast<size_t>(c)];
            if (content.size() < width) text += QString(width - content.size(), QLatin1Char(' '));
            text += QLatin1Char('\t');
        }
        if (columns > 0) text.chop(1);
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        text.truncate(end);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void listViewToClipboard(const QAbstractItemModel& list, const std::function<void()>& turn) {
    const std::optional<QString> text = listText(list, turn);
    if (!text) return;
    clearClipboard();
    setClipboardText(*text, 0);
}

void clearClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (int attempt = 0; attempt < Attempts && clipboard; ++attempt) {
        clipboard->clear();
        const QMimeData* data = clipboard->mimeData();
        if (!data || data->formats().isEmpty()) return;
    }
}

bool setClipboardText(const QString& text, int format) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QString type = mimeType(format);
    bool stored = false;
    for (int attempt = 0; attempt < Attempts && !stored; ++attempt) {
        auto* data = new QMimeData;
        if (format == 0)
            data->setText(text);
        else
            data->setData(type, text.toUtf8());
        clipboard->setMimeData(data); // the clipboard owns it from here
        const QMimeData* now = clipboard->mimeData();
        stored = now && now->hasFormat(type) &&
                 (format == 0 ? now->text() == text : now->data(type) == text.toUtf8());
    }
    return stored;
}

} // namespace varrowmere
