/*
 * Parses the desktop program's command line with QCommandLineParser and returns the named paths
 * made absolute.
 */
#include "CommandLineFiles.h"

#include "HelpText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace varrowmere {

QStringList commandLineFiles(const QCoreApplication& application) {
    // Set before parsing so that --version prints this build's version.
    QCoreApplication::setApplicationVersion(QStringLiteral(VARROWMERE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(helpPlainText());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Access files to put in the file list at start; a folder adds every file "
                       "below it, as when it is dropped on the list."),
        QStringLiteral("[FILE...]"));
    // process ends the program itself on --help, --version or an unknown option, so only a normal
    // run returns from here.
    parser.process(application);
    QStringList files;
    for (const QString& name : parser.positionalArguments())
        files.append(QFileInfo(name).absoluteFilePath());
    return files;
}

} // namespace varrowmere
