#pragma once
// Where the program's own data lies (the Samples folder, pointer pictures, the skin file): beside
// the executable in a build tree, in ../share/varrowmere relative to it once installed, so one
// build runs uninstalled and installed under any prefix.

#include <QString>

namespace varrowmere {

// The data folder of a program kept in `programFolder`: that folder itself when it holds a
// Samples folder, else <programFolder>/../share/varrowmere when that exists, else `programFolder`.
// No final "/".
QString dataFolder(const QString& programFolder);

// The data folder of the running program (QCoreApplication::applicationDirPath()).
QString dataFolder();

} // namespace varrowmere
