#pragma once
// The folder browser of the folder scan and of the output-folder button, and the folder it
// last started from.

#include "platform/qt/Dialogs.h"

#include <QString>

namespace varrowmere {

// The chosen folder (no final "/" except for the root), or "" when cancelled.
QString browseForFolder(Dialogs& dialogs, QWidget* owner, const QString& prompt,
                        const QString& initialFolder);

// The folder browsers start here; refreshed from the "lastBrowsedFolder" setting before each
// browse.
QString& rememberedFolder();

} // namespace varrowmere
