#pragma once
// The sample files that come with the program (the Samples folder beside it): the list of them
// taken at the first start, and the button that adds them to the file list.

#include "filelist/FileListView.h"
#include "filelist/ProgramSettings.h"
#include "platform/qt/Dialogs.h"

#include <QString>
#include <QStringList>

namespace varrowmere {

// The samples folder below the application folder: applicationFolder + "/Samples".
QString samplesFolder(const QString& applicationFolder);

// Records every openable file of the samples folder in the settings.
void takeSampleSnapshot(ProgramSettings& settings, const QString& applicationFolder);
// The recorded sample files.
QStringList recordedSampleFiles(const ProgramSettings& settings);

// Adds the recorded files that exist and are not listed yet, then offers to open the samples
// folder.
void loadSampleFiles(FileListView& list, ProgramSettings& settings, Dialogs& dialogs,
                     QWidget* owner, const QString& title, const QString& applicationFolder);

} // namespace varrowmere
