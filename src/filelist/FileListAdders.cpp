#include "FileListAdders.h"

#include "platform/fs/PathTools.h"

namespace varrowmere {

namespace {

// Folder part and name part of a path from the dialog ("/" for a file in the root).
std::pair<QString, QString> splitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

std::string entryFolder(const std::string& entry) {
    return entry.size() > 1 ? entry.substr(0, entry.size() - 1) : entry;
}

} // namespace

int dialogSelectionLength(const QStringList& chosen) {
    if (chosen.isEmpty()) return 0;
    if (chosen.size() == 1) return static_cast<int>(chosen.front().size()) + 1;
    qsizetype length = splitPath(chosen.front()).first.size() + 1;
    for (const QString& path : chosen)
        length += splitPath(path).second.size() + 1;
    return static_cast<int>(length + 1);
}

QStringList pathsFromDialog(const QStringList& chosen) {
    if (chosen.size() <= 1) return chosen;
    const QString folder = splitPath(chosen.front()).first;
    QStringList paths;
    for (const QString& path : chosen) {
        const std::string joined =
            fs::joinPath(folder.toStdString(), splitPath(path).second.toStdString());
        paths << QString::fromStdString(fs::normalisePath(joined));
    }
    return paths;
}

void appendDroppedNames(FileListView& list, const QStringList& names, fs::FolderWalk& walk) {
    for (const QString& name : names) {
        const std::string path = name.toStdString();
        if (!fs::isFolder(path)) {
            list.append(name);
            continue;
        }
        std::vector<std::string> folders{path + "/"};
        walk.addSubfolders(folders, true);
        for (const std::string& entry : folders) {
            const std::string folder = entryFolder(entry);
            for (const std::string& file : fs::FolderWalk::getFiles(folder, "*.*"))
                if (file.front() != '~') list.append(QString::fromStdString(folder + "/" + file));
        }
    }
}

void appendAccessFiles(FileListView& list, const std::vector<std::string>& folders, ErrorTrap& trap,
                       int line) {
    for (const std::string& entry : folders) {
        std::vector<std::string> names;
        const std::string folder = entryFolder(entry);
        trap.step(line, [&] { names = fs::FolderWalk::getFiles(folder, "*.*"); });
        for (const std::string& name : names) {
            trap.step(line + 2, [&] {
                if (!fs::FolderWalk::countsAsAccessFile(folder, name)) return;
                list.append(QString::fromStdString(fs::normalisePath(fs::joinPath(folder, name))));
            });
        }
    }
}

} // namespace varrowmere
