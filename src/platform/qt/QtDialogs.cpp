/*
 * Implements the program's dialogs on Qt. Message boxes pass their text through withLineBreaks,
 * show it as plain text and application-modal, and report the button pressed. File pickers and the
 * password prompt wrap Qt's static dialogs. openDocument prefers a windowed office program from
 * the PATH over the desktop's handler.
 */
#include "QtDialogs.h"

#include "ErrorReportBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace varrowmere {

QString withLineBreaks(const QString& text) {
    QString shown = text;
    // CR LF is replaced first, because replacing lone CRs first would turn each CR LF into two
    // line breaks; "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

namespace {

QMessageBox::StandardButton showBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, withLineBreaks(text), buttons, owner);
    // Plain text makes '<' or '&' in a message show as typed, never as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Only standard buttons are added, so exec() returns the StandardButton that closed the box.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtDialogs::information(QWidget* owner, const QString& title, const QString& text) {
    showBox(owner, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void QtDialogs::warning(QWidget* owner, const QString& title, const QString& text) {
    showBox(owner, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void QtDialogs::errorReport(QWidget* owner, const QString& summary, const QString& details) {
    ErrorReportBox box(withLineBreaks(summary), withLineBreaks(details), owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool QtDialogs::question(QWidget* owner, const QString& title, const QString& text) {
    // Any answer other than Yes, including closing the box, gives false.
    return showBox(owner, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

ReplaceAnswer QtDialogs::askReplace(QWidget* owner, const QString& title, const QString& text,
                                    bool& remember) {
    const auto tr = [](const char* source) {
        return QCoreApplication::translate("QtDialogs", source);
    };
    // NoButton, because the buttons are added below with their own labels; Cancel is the only
    // standard one among them.
    QMessageBox box(QMessageBox::Question, title, withLineBreaks(text), QMessageBox::NoButton,
                    owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* replace =
        box.addButton(tr(QT_TRANSLATE_NOOP("QtDialogs", "&Replace")), QMessageBox::AcceptRole);
    QPushButton* keepBoth =
        box.addButton(tr(QT_TRANSLATE_NOOP("QtDialogs", "&Keep Both")), QMessageBox::AcceptRole);
    QPushButton* skip = box.addButton(tr(QT_TRANSLATE_NOOP("QtDialogs", "&Skip These Files")),
                                      QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(keepBoth); // the answer that loses nothing
    auto* again = new QCheckBox(tr(QT_TRANSLATE_NOOP("QtDialogs", "&Do the same from now on")));
    box.setCheckBox(again);
    box.exec();
    // remember is set from the check box for every answer, then cleared again on Cancel, so that
    // ticking it never makes cancelling the standing answer.
    remember = again->isChecked();
    if (box.clickedButton() == replace) return ReplaceAnswer::Replace;
    if (box.clickedButton() == keepBoth) return ReplaceAnswer::KeepBoth;
    if (box.clickedButton() == skip) return ReplaceAnswer::Skip;
    remember = false;
    return ReplaceAnswer::Cancel;
}

QStringList QtDialogs::openFileNames(QWidget* owner, const QString& title, const QString& folder,
                                     const QString& filter) {
    return QFileDialog::getOpenFileNames(owner, title, folder, filter);
}

QString QtDialogs::existingDirectory(QWidget* owner, const QString& title,
                                     const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner, title, startFolder);
}

QString QtDialogs::saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(owner, title, suggested, filter);
}

bool QtDialogs::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

bool officeHasWindow(const QString& program) {
    // The office's window comes from one of its VCL plug-ins beside the program (gen, gtk3,
    // kf5...); an office installed without a user interface has none but the headless one.
    const QDir folder = QFileInfo(QFileInfo(program).canonicalFilePath()).dir();
    for (const QString& plugin :
         folder.entryList({QStringLiteral("libvclplug_*")}, QDir::Files | QDir::System))
        if (!plugin.startsWith(QLatin1String("libvclplug_svp"))) return true;
    return false;
}

bool QtDialogs::openDocument(const QString& path) {
    // A .odb file is a zip archive: a desktop without LibreOffice's file types may hand it to an
    // archive program, so LibreOffice itself comes first. An office without a window (a server's
    // headless one) would start and show nothing: that is no way to open it.
    bool headlessOnly = false;
    // libreoffice is tried before soffice. A windowless one is skipped but noted, and a program
    // that fails to start falls through to the next name.
    for (const QString& name : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty()) continue;
        if (!officeHasWindow(program)) {
            headlessOnly = true;
            continue;
        }
        if (QProcess::startDetached(program, {path})) return true;
    }
    // The desktop's handler is tried only when no windowless office was seen. If one was seen and
    // nothing started, the result is false.
    return !headlessOnly && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> QtDialogs::password(QWidget* owner, const QString& title,
                                           const QString& label) {
    bool ok = false;
    const QString typed =
        QInputDialog::getText(owner, title, label, QLineEdit::Password, QString(), &ok);
    // Cancel gives no value, while OK on an empty field gives an empty string, so callers can tell
    // the two apart.
    if (!ok) return std::nullopt;
    return typed;
}

} // namespace varrowmere
