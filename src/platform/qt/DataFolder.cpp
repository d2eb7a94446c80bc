/*
 * Finds the data folder by testing, in order, for Samples beside the program and for an installed
 * share folder.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace varrowmere {

QString dataFolder(const QString& programFolder) {
    const QDir program(programFolder);
    if (QFileInfo(program.filePath(QStringLiteral("Samples"))).isDir())
        return program.absolutePath();
    const QString installed =
        QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/varrowmere")));
    if (QFileInfo(installed).isDir()) return installed;
    // When neither exists, the program folder is returned even though it holds no data.
    return program.absolutePath();
}

QString dataFolder() {
    return dataFolder(QCoreApplication::applicationDirPath());
}

} // namespace varrowmere
