#pragma once
// The dialogs a person answers, on Qt's message boxes and file dialogs. Texts keep their CR and
// CR LF line ends in the program; they become line breaks only here, when shown.

#include "Dialogs.h"

namespace varrowmere {

class QtDialogs : public Dialogs {
  public:
    void information(QWidget* owner, const QString& title, const QString& text) override;
    void warning(QWidget* owner, const QString& title, const QString& text) override;
    void errorReport(QWidget* owner, const QString& summary, const QString& details) override;
    bool question(QWidget* owner, const QString& title, const QString& text) override;
    ReplaceAnswer askReplace(QWidget* owner, const QString& title, const QString& text,
                             bool& remember) override;
    QStringList openFileNames(QWidget* owner, const QString& title, const QString& folder,
                              const QString& filter) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                         const QString& filter) override;
    QString existingDirectory(QWidget* owner, const QString& title,
                              const QString& startFolder) override;
    std::optional<QString> password(QWidget* owner, const QString& title,
                                    const QString& label) override;
    bool openUrl(const QString& url) override;
    // Starts `libreoffice` (or `soffice`) from the PATH with the document; without either, the
    // desktop's program for the file. False when only an office without a window is installed.
    bool openDocument(const QString& path) override;
};

// True when the office `program` (a path, links followed) can show a window.
bool officeHasWindow(const QString& program);

// CR LF pairs and lone CRs as "\n".
QString withLineBreaks(const QString& text);

} // namespace varrowmere
