/*
 * Stands in for the program's dialogs in tests. Every message goes through record, which stores it
 * in messages and then calls onMessage. Each asking method takes its answer from the front of its
 * own queue, so answers are used in the order the program asks. An empty queue gives the
 * cancelling answer: false, Cancel, an empty list or name, or nullopt. Folder starts and captions,
 * password labels, and the URLs and documents opened are kept for later checks.
 */
#include "ScriptedDialogs.h"

#include "platform/qt/ApplicationTitle.h"

namespace varrowmere::test {

void ScriptedDialogs::record(Kind kind, const QString& title, const QString& text,
                             const QString& details) {
    messages.push_back({kind, title, text, details});
    // The callback runs after the message is stored, so it already finds it in messages.
    if (onMessage) onMessage(messages.back());
}

void ScriptedDialogs::information(QWidget*, const QString& title, const QString& text) {
    record(Kind::Information, title, text);
}

void ScriptedDialogs::warning(QWidget*, const QString& title, const QString& text) {
    record(Kind::Warning, title, text);
}

void ScriptedDialogs::errorReport(QWidget*, const QString& summary, const QString& details) {
    // Error reports take the application title as their title; the summary goes into text and the
    // details into details.
    record(Kind::Error, applicationTitle(), summary, details);
}

bool ScriptedDialogs::question(QWidget*, const QString& title, const QString& text) {
    record(Kind::Question, title, text);
    if (questionAnswers.empty()) return false;
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

ReplaceAnswer ScriptedDialogs::askReplace(QWidget*, const QString& title, const QString& text,
                                          bool& remember) {
    record(Kind::Question, title, text);
    // Cleared first, so an empty queue or a Cancel answer never leaves remember set from an
    // earlier call.
    remember = false;
    if (replaceAnswers.empty()) return ReplaceAnswer::Cancel;
    const ReplaceAnswer answer = replaceAnswers.front();
    replaceAnswers.pop_front();
    // The answer is remembered only when the test asks for it and the answer is not Cancel.
    remember = rememberReplaceAnswer && answer != ReplaceAnswer::Cancel;
    return answer;
}

// File dialogs are not recorded as messages; only their queued answers are taken.
QStringList ScriptedDialogs::openFileNames(QWidget*, const QString&, const QString&,
                                           const QString&) {
    if (fileAnswers.empty()) return {};
    QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
    if (saveAnswers.empty()) return {};
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::existingDirectory(QWidget*, const QString& title,
                                           const QString& startFolder) {
    // The start folder and caption are kept even when no answer is queued.
    folderStarts.push_back(startFolder);
    folderCaptions << title;
    if (folderAnswers.empty()) return {};
    QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::password(QWidget*, const QString&,
                                                const QString& label) {
    passwordLabels << label;
    if (passwordAnswers.empty()) return std::nullopt;
    std::optional<QString> answer = passwordAnswers.front();
    passwordAnswers.pop_front();
    return answer;
}

bool ScriptedDialogs::openUrl(const QString& url) {
    openedUrls.push_back(url);
    // Every open attempt is recorded, and both kinds answer with the same openSucceeds flag.
    return openSucceeds;
}

bool ScriptedDialogs::openDocument(const QString& path) {
    openedDocuments.push_back(path);
    return openSucceeds;
}

std::vector<ScriptedDialogs::Message> ScriptedDialogs::ofKind(Kind kind) const {
    std::vector<Message> result;
    for (const Message& m : messages)
        if (m.kind == kind) result.push_back(m);
    return result;
}

// Only the text of each message, in order; titles and details are left out.
QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Message& m : messages)
        result << m.text;
    return result;
}

} // namespace varrowmere::test
