#pragma once
// The sample files that come with the program (the Samples folder beside it): the record of
// them taken at the first start, and the button that adds them to the file list.

#include "filelist/FileListView.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/SettingsStore.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>

namespace varrowmere {

// The built-in key that obscures the stored sample paths. It only keeps the paths from being
// read at a glance in the settings file; it protects nothing.
inline constexpr std::string_view SnapshotKey = "marigold";

// Byte-wise on the UTF-8 form: v = c + k, minus 255 from 256 on (Scramble); v = c - k, plus 255
// at 0 or below (Unscramble), the key's bytes taken in turn. Texts of bytes 1 to 255 round-trip.
// `processEvents` runs once per byte.
std::string scrambleText(std::string_view text, std::string_view key,
                         const std::function<void()>& processEvents = {});
std::string unscrambleText(std::string_view text, std::string_view key,
                           const std::function<void()>& processEvents = {});

// The samples folder below the application folder: applicationFolder + "/Samples".
QString samplesFolder(const QString& applicationFolder);

// Records every openable file of the samples folder in "Snapshot" (paths joined with "|",
// scrambled; each scrambled byte stored as the character of that code).
void takeSampleSnapshot(SettingsStore& settings, const QString& applicationFolder,
                        const std::function<void()>& processEvents = {});

// Adds the recorded files that exist and are not listed yet, then offers to open the samples
// folder.
void loadSampleFiles(FileListView& list, SettingsStore& settings, Dialogs& dialogs, QWidget* owner,
                     const QString& title, const QString& applicationFolder,
                     const std::function<void()>& processEvents = {});

} // namespace varrowmere
