// Protected files in the window: the file list's note as a file is added, and the password
// asked at the file's turn in a run. Passwords stay in memory only.

#include "MainWindowPassword.h"

#include "MainWindow.h"
#include "platform/access/crypto/AccessProtection.h"
#include "platform/qt/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace varrowmere {

QString passwordNoteOf(const QString& path) {
    if (!accessFileIsProtected(path.toStdString())) return {};
    return QCoreApplication::translate("varrowmere::MainWindow", "Password needed");
}

std::optional<QString> MainWindow::askPassword(const QString& path, bool wrong) {
    const QString name = QFileInfo(path).fileName();
    const QString label =
        wrong ? tr("Wrong password for %1. Enter its password again, or Cancel to pass over "
                   "the file:")
                    .arg(name)
              : tr("%1 is protected by a password. Enter its password, or Cancel to pass over "
                   "the file:")
                    .arg(name);
    return dialogs_.password(this, messageTitle(), label);
}

} // namespace varrowmere
