/*
 * Keeps a list of the files in the Samples folder beside the program: takeSampleSnapshot records
 * their full paths in ProgramSettings. loadSampleFiles later adds the recorded paths that still
 * exist to the file list, then asks whether to open the folder.
 */
#include "SampleFiles.h"

#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"

#include <QCoreApplication>
#include <QUrl>

namespace varrowmere {

QString samplesFolder(const QString& applicationFolder) {
    return applicationFolder + QLatin1String("/Samples");
}

void takeSampleSnapshot(ProgramSettings& settings, const QString& applicationFolder) {
    const std::string folder = samplesFolder(applicationFolder).toStdString();
    QStringList paths;
    // getFiles yields names that are joined to the folder path, e.g. /opt/app/Samples + / +
    // Orders.mdb.
    for (const std::string& name : fs::FolderWalk::getFiles(folder, "*.*"))
        paths << QString::fromStdString(folder + "/" + name);
    settings.setSampleFiles(paths);
}

QStringList recordedSampleFiles(const ProgramSettings& settings) {
    return settings.sampleFiles();
}

void loadSampleFiles(FileListView& list, ProgramSettings& settings, Dialogs& dialogs,
                     QWidget* owner, const QString& title, const QString& applicationFolder) {
    for (const QString& path : recordedSampleFiles(settings))
        if (fs::pathExists(path.toStdString())) list.addFile(path);
    const QString question = QCoreApplication::translate(
        "SampleFiles", "Would you like to open the folder where the sample files are stored, "
                       "to look at them before converting them?");
    if (dialogs.question(owner, title, question))
        dialogs.openUrl(QUrl::fromLocalFile(samplesFolder(applicationFolder) + "/").toString());
}

} // namespace varrowmere
