#pragma once
// Putting plain text on the clipboard: a list as a text table, or any text.

#include <QString>
#include <optional>

class QAbstractItemModel;

namespace varrowmere {

// The rows of a list as text: every cell padded with spaces to its column's widest cell, cells
// joined by TAB, each row's trailing spaces removed and CR LF appended. Only ticked rows are
// taken; when no row is ticked, every row is. Empty when the list has no rows.
std::optional<QString> listText(const QAbstractItemModel& list);

// Replaces the clipboard's content with listText(list); leaves it alone when the list is empty.
void listViewToClipboard(const QAbstractItemModel& list);

// Replaces the clipboard's content with `text`, as plain text. Throws std::runtime_error when
// the application has no clipboard.
void setClipboardText(const QString& text);

} // namespace varrowmere
