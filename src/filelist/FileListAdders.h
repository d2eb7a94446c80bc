#pragma once
// The three ways of filling the file list beside the sample files: the open-file dialog, a drop
// of files and folders, and the scan of a folder tree for Access files.

#include "FileListView.h"
#include "convert/ErrorTrap.h"
#include "platform/fs/FolderWalk.h"

#include <QStringList>
#include <string>
#include <vector>

namespace varrowmere {

// Room for the names the open-file dialog returns, in characters.
inline constexpr int OpenFileCapacity = 30000;
// The dialog's answer when the chosen names do not fit.
inline constexpr const char* TooManyFilesMessage =
    "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.";

// The length of the text in which the Windows dialog hands back this choice: one file as its
// path and a NUL; several as the folder, a NUL, each name and a NUL, and a final NUL.
int dialogSelectionLength(const QStringList& chosen);
// The list entries for a choice: one file unchanged; several as folder + "/" + name, each
// through NormalisePath.
QStringList pathsFromDialog(const QStringList& chosen);

// Appends dropped names: a folder becomes every file of its tree (names starting with "~"
// left out, paths not cleaned), anything else is appended as it came.
void appendDroppedNames(FileListView& list, const QStringList& names, fs::FolderWalk& walk);

// Appends the Access files of each folder entry (each ending with an added "/"), one trapped
// step per folder (`line`) and per file (`line` + 2).
void appendAccessFiles(FileListView& list, const std::vector<std::string>& folders, ErrorTrap& trap,
                       int line);

} // namespace varrowmere
