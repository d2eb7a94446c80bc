#pragma once
// The command line of the desktop program: `varrowmere [FILE|FOLDER...]`, as the menu entry and
// the file manager start it. --help and --version are answered here.

#include <QStringList>

class QCoreApplication;

namespace varrowmere {

// The files and folders named on the command line, each made absolute against the current
// folder, in the order given. On --help or --version prints the answer and ends the process;
// on an unknown option prints an error and ends it with status 1.
QStringList commandLineFiles(const QCoreApplication& application);

} // namespace varrowmere
