#pragma once
// The three ways of filling the file list beside the sample files: the open-file dialog, a drop
// of files and folders, and the scan of a folder tree for Access files. Every one adds through
// FileListView::addFile, so a file is listed once and refused files are marked.

#include "FileListView.h"
#include "platform/fs/FolderWalk.h"

#include <QStringList>
#include <string>
#include <vector>

namespace varrowmere {

// The list entries for a dialog's choice, each through NormalisePath.
QStringList pathsFromDialog(const QStringList& chosen);

// Adds dropped names: a folder becomes every file of its tree (names starting with "~" left
// out), anything else is added as it came.
void appendDroppedNames(FileListView& list, const QStringList& names, fs::FolderWalk& walk);

// Adds the Access files of each folder entry (each ending with an added "/").
void appendAccessFiles(FileListView& list, const std::vector<std::string>& folders);

} // namespace varrowmere
