#pragma once
// Everything a person answers: message boxes, file and folder dialogs, and handing a URL to the
// desktop. Windows take a Dialogs& so that tests can script the answers; the program uses
// QtDialogs.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace varrowmere {

// The answers to "these documents exist already".
enum class ReplaceAnswer {
    Replace,  // write over them
    KeepBoth, // keep them; the new documents get new names
    Skip,     // leave out the files whose documents exist
    Cancel    // do not start
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Modal, OK only, information icon.
    virtual void information(QWidget* owner, const QString& title, const QString& text) = 0;
    // Modal, OK only, warning icon.
    virtual void warning(QWidget* owner, const QString& title, const QString& text) = 0;
    // The report of an internal failure: modal, error icon, titled with the program's name.
    // `summary` says what failed; `details` (everything known about it) can be copied.
    virtual void errorReport(QWidget* owner, const QString& summary, const QString& details) = 0;
    // Modal, Yes/No, question icon. True for Yes.
    virtual bool question(QWidget* owner, const QString& title, const QString& text) = 0;
    // Modal, question icon: `text` names documents a run would write over. Replace, Keep Both,
    // Skip These Files or Cancel; `remember` is set when the person asks for the same answer
    // from now on.
    virtual ReplaceAnswer askReplace(QWidget* owner, const QString& title, const QString& text,
                                     bool& remember) = 0;
    // Multiple selection; empty when cancelled.
    virtual QStringList openFileNames(QWidget* owner, const QString& title, const QString& folder,
                                      const QString& filter) = 0;
    // Empty when cancelled.
    virtual QString existingDirectory(QWidget* owner, const QString& title,
                                      const QString& startFolder) = 0;
    // The file to save to, `suggested` (a name or path) filled in; empty when cancelled.
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
    // Modal, a password typed without being shown, OK and Cancel. nullopt when cancelled.
    virtual std::optional<QString> password(QWidget* owner, const QString& title,
                                            const QString& label) = 0;
    // Opens a folder or a mailto: link with the desktop's default program.
    virtual bool openUrl(const QString& url) = 0;
    // Opens a Base document (a local path) in LibreOffice; false when it could not be started.
    virtual bool openDocument(const QString& path) = 0;
};

} // namespace varrowmere
