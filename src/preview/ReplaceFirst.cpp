#include "ReplaceFirst.h"

namespace varrowmere {

std::optional<QString> replaceFirst(const QString& row, const QString& find,
                                    const QString& replacement) {
    const qsizetype at = row.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0) return std::nullopt;
    // First and last position (from 1) of the occurrence; an empty text to find has none.
    const qsizetype first = at + 1;
    const qsizetype last = first + find.size() - 1;
    if (first < 1 || last < 1 || last < first) return std::nullopt;
    return row.left(first - 1) + replacement + row.mid(last);
}

} // namespace varrowmere
