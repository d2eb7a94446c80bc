#include "QtDialogs.h"

#include "ErrorReportBox.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace varrowmere {

QString withLineBreaks(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

namespace {

QMessageBox::StandardButton showBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, withLineBreaks(text), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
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
    return showBox(owner, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QStringList QtDialogs::openFileNames(QWidget* owner, const QString& title, const QString& folder,
                                     const QString& filter) {
    return QFileDialog::getOpenFileNames(owner, title, folder, filter);
}

QString QtDialogs::existingDirectory(QWidget* owner, const QString& title,
                                     const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner, title, startFolder);
}

bool QtDialogs::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

bool QtDialogs::openDocument(const QString& path) {
    // A .odb file is a zip archive: a desktop without LibreOffice's file types may hand it to an
    // archive program, so LibreOffice itself comes first.
    for (const QString& name : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && QProcess::startDetached(program, {path})) return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> QtDialogs::password(QWidget* owner, const QString& title,
                                           const QString& label) {
    bool ok = false;
    const QString typed =
        QInputDialog::getText(owner, title, label, QLineEdit::Password, QString(), &ok);
    if (!ok) return std::nullopt;
    return typed;
}

} // namespace varrowmere
