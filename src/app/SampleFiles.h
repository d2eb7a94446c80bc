#pragma once
// The sample files that come with the program (the Samples folder beside it): the list of them
// taken at the first start, and the button that adds them to the file list.

#include "filelist/FileListView.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/SettingsStore.h"

#include <QString>
#include <QStringList>

namespace varrowmere {

// The setting that holds the sample files' paths, one a line.
inline const QString SampleFilesKey = QStringLiteral("sampleFiles");
// Where earlier versions kept the same list in an obscured form; removed at start.
inline const QString EarlierSampleSnapshotKey = QStringLiteral("Snapshot");

// The samples folder below the application folder: applicationFolder + "/Samples".
QString samplesFolder(const QString& applicationFolder);

// Records every openable file of the samples folder under SampleFilesKey.
void takeSampleSnapshot(SettingsStore& settings, const QString& applicationFolder);
// The recorded sample files.
QStringList recordedSampleFiles(const SettingsStore& settings);

// Adds the recorded files that exist and are not listed yet, then offers to open the samples
// folder.
void loadSampleFiles(FileListView& list, SettingsStore& settings, Dialogs& dialogs, QWidget* owner,
                     const QString& title, const QString& applicationFolder);

} // namespace varrowmere
