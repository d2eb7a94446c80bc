/*
 * Shows the folder dialog with trailing slashes trimmed, and keeps one static folder string that
 * every browser starts from.
 */
#include "BrowseForFolder.h"

namespace varrowmere {

QString browseForFolder(Dialogs& dialogs, QWidget* owner, const QString& prompt,
                        const QString& initialFolder) {
    QString chosen = dialogs.existingDirectory(owner, prompt, initialFolder);
    // A lone "/" is kept by the size test; "C:/x//" becomes "C:/x".
    while (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/')))
        chosen.chop(1);
    return chosen;
}

QString& rememberedFolder() {
    static QString folder;
    return folder;
}

} // namespace varrowmere
