#pragma once
// Putting plain text on the clipboard: a list as a text table (ListViewToClipboard) and any
// text (SetClipboardText), each retried while the clipboard refuses.

#include <QString>
#include <functional>
#include <optional>

class QAbstractItemModel;

namespace varrowmere {

// The rows of a list as text: every cell padded with spaces to its column's widest cell, cells
// joined by TAB, each row's trailing spaces removed and CR LF appended. Only ticked rows are
// taken; when no row is ticked, every row is. Empty when the list has no rows. `turn` is
// called once per cell looked at, to let pending window events run.
std::optional<QString> listText(const QAbstractItemModel& list,
                                const std::function<void()>& turn = {});

// Replaces the clipboard's content with listText(list); leaves it alone when the list is empty.
void listViewToClipboard(const QAbstractItemModel& list, const std::function<void()>& turn = {});

// Empties the clipboard; tries up to 1000 times, reports nothing.
void clearClipboard();

// Puts `text` on the clipboard, as plain text for format 0, else under the numbered format.
// Tries up to 1000 times; true when the last attempt succeeded.
bool setClipboardText(const QString& text, int format = 0);

} // namespace varrowmere
