#include "SampleFiles.h"

#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"

#include <QUrl>

namespace varrowmere {

namespace {

std::string transform(std::string_view text, std::string_view key, int direction,
                      const std::function<void()>& processEvents) {
    std::string result;
    result.reserve(text.size());
    size_t position = 0;
    for (const char ch : text) {
        if (processEvents) processEvents();
        const int c = static_cast<unsigned char>(ch);
        const int k = static_cast<unsigned char>(key[position]);
        position = (position + 1) % key.size();
        int v = c + direction * k;
        if (direction > 0 && v >= 256) v -= 255;
        if (direction < 0 && v <= 0) v += 255;
        result.push_back(static_cast<char>(v));
    }
    return result;
}

} // namespace

std::string scrambleText(std::string_view text, std::string_view key,
                         const std::function<void()>& processEvents) {
    return transform(text, key, +1, processEvents);
}

std::string unscrambleText(std::string_view text, std::string_view key,
                           const std::function<void()>& processEvents) {
    return transform(text, key, -1, processEvents);
}

QString samplesFolder(const QString& applicationFolder) {
    return applicationFolder + QLatin1String("/Samples");
}

void takeSampleSnapshot(SettingsStore& settings, const QString& applicationFolder,
                        const std::function<void()>& processEvents) {
    const std::string folder = samplesFolder(applicationFolder).toStdString();
    std::string text;
    for (const std::string& name : fs::FolderWalk::getFiles(folder, "*.*"))
        text += folder + "/" + name + "|";
    if (!text.empty()) text.pop_back();
    const std::string scrambled = scrambleText(text, SnapshotKey, processEvents);
    settings.writeSetting("Snapshot",
                          QString::fromLatin1(scrambled.data(), qsizetype(scrambled.size())));
}

void loadSampleFiles(FileListView& list, SettingsStore& settings, Dialogs& dialogs, QWidget* owner,
                     const QString& title, const QString& applicationFolder,
                     const std::function<void()>& processEvents) {
    const QByteArray stored = settings.readSetting("Snapshot", "").toLatin1();
    const std::string text = unscrambleText(std::string_view(stored.data(), size_t(stored.size())),
                                            SnapshotKey, processEvents);
    if (!text.empty()) {
        const QStringList parts = QString::fromStdString(text).split(QLatin1Char('|'));
        for (const QString& part : parts)
            if (fs::pathExists(part.toStdString()) && !list.isInList(part)) list.append(part);
    }
    const QString question =
        "Would you like this software to open the folder where these sample files are stored "
        "(so that you can view them before working with them)?";
    if (dialogs.question(owner, title, question))
        dialogs.openUrl(QUrl::fromLocalFile(samplesFolder(applicationFolder) + "/").toString());
}

} // namespace varrowmere
