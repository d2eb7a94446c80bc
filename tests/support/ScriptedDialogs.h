#pragma once
// Dialogs answered from a script: queued answers for questions, file and folder dialogs, and a
// record of every message shown and URL opened. No window ever opens.

#include "platform/qt/Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace varrowmere::test {

class ScriptedDialogs : public Dialogs {
  public:
    enum class Kind { Information, Warning, Question, Error };
    struct Message {
        Kind kind;
        QString title;
        QString text;
        QString details; // error reports only
    };

    // Answers taken from the front; an empty queue answers No / cancels.
    std::deque<bool> questionAnswers;
    std::deque<QStringList> fileAnswers;
    std::deque<QString> folderAnswers;
    // Answers to "these documents exist already" (an empty queue cancels), and whether each
    // answer is to be remembered.
    std::deque<ReplaceAnswer> replaceAnswers;
    bool rememberReplaceAnswer = false;
    std::deque<QString> saveAnswers; // file names to save to
    // Typed passwords; nullopt (or an empty queue) cancels the password dialog.
    std::deque<std::optional<QString>> passwordAnswers;

    // What was shown and asked.
    std::vector<Message> messages;
    std::vector<QString> folderStarts; // start folder of each folder dialog
    QStringList folderCaptions;        // caption of each folder dialog
    QStringList passwordLabels;        // the text of each password dialog
    std::vector<QString> openedUrls;
    std::vector<QString> openedDocuments; // documents handed to LibreOffice
    bool openSucceeds = true;             // what openUrl and openDocument answer
    // Runs after each message is recorded (for example to act while a run is under way).
    std::function<void(const Message&)> onMessage;

    void information(QWidget* owner, const QString& title, const QString& text) override;
    void warning(QWidget* owner, const QString& title, const QString& text) override;
    void errorReport(QWidget* owner, const QString& summary, const QString& details) override;
    bool question(QWidget* owner, const QString& title, const QString& text) override;
    ReplaceAnswer askReplace(QWidget* owner, const QString& title, const QString& text,
                             bool& remember) override;
    QStringList openFileNames(QWidget* owner, const QString& title, const QString& folder,
                              const QString& filter) override;
    QString existingDirectory(QWidget* owner, const QString& title,
                              const QString& startFolder) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                         const QString& filter) override;
    std::optional<QString> password(QWidget* owner, const QString& title,
                                    const QString& label) override;
    bool openUrl(const QString& url) override;
    bool openDocument(const QString& path) override;

    // Messages of one kind, in order.
    std::vector<Message> ofKind(Kind kind) const;
    QStringList texts() const;

  private:
    void record(Kind kind, const QString& title, const QString& text, const QString& details = {});
};

} // namespace varrowmere::test
