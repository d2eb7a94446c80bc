/*
 * Turns dialog choices, drops and folder scans into list entries. Folder entries arrive ending in
 * "/", which entryFolder strips before their files are listed. Dropped folders list every file of
 * the folders walked except names starting with "~", while scanned folders keep only files that
 * countsAsAccessFile accepts. Each path goes through FileListView::addFile, which skips files
 * already listed.
 */
#include "FileListAdders.h"

#include "platform/fs/PathTools.h"

namespace varrowmere {

namespace {

// Drops the final character, the "/" of a folder entry: "D:/db/" gives "D:/db"; a one-character
// entry stays as it is.
std::string entryFolder(const std::string& entry) {
    return entry.size() > 1 ? entry.substr(0, entry.size() - 1) : entry;
}

} // namespace

QStringList pathsFromDialog(const QStringList& chosen) {
    QStringList paths;
    for (const QString& path : chosen)
        paths << QString::fromStdString(fs::normalisePath(path.toStdString()));
    return paths;
}

void appendDroppedNames(FileListView& list, const QStringList& names, fs::FolderWalk& walk) {
    for (const QString& name : names) {
        const std::string path = name.toStdString();
        if (!fs::isFolder(path)) {
            list.addFile(name);
            continue;
        }
        // Seeded in the "/"-ended entry form that entryFolder expects; the walk works on this same
        // vector, so the dropped folder itself is read too.
        std::vector<std::string> folders{path + "/"};
        walk.addSubfolders(folders, true);
        for (const std::string& entry : folders) {
            const std::string folder = entryFolder(entry);
            for (const std::string& file : fs::FolderWalk::getFiles(folder, "*.*"))
                if (file.front() != '~') list.addFile(QString::fromStdString(folder + "/" + file));
        }
    }
}

void appendAccessFiles(FileListView& list, const std::vector<std::string>& folders) {
    for (const std::string& entry : folders) {
        const std::string folder = entryFolder(entry);
        for (const std::string& name : fs::FolderWalk::getFiles(folder, "*.*")) {
            try {
                if (!fs::FolderWalk::countsAsAccessFile(folder, name)) continue;
            } catch (const fs::FsError&) {
                continue; // gone since it was listed
            }
            // Scanned files are joined and normalised, unlike dropped ones, which are added with
            // the name as dropped.
            list.addFile(QString::fromStdString(fs::normalisePath(fs::joinPath(folder, name))));
        }
    }
}

} // namespace varrowmere
