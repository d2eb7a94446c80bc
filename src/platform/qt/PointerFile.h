#pragma once
// Mouse pointers loaded from Windows cursor (.cur) and icon (.ico) files.

#include <QCursor>
#include <QString>
#include <optional>

namespace varrowmere {

// The pointer in the file, with the hot spot a .cur file names (an .ico file's hot spot is its
// centre). None when the file is missing or unreadable.
std::optional<QCursor> loadPointerFile(const QString& path);

} // namespace varrowmere
