#pragma once
// Answers the preview windows' message boxes and mail links in tests, the way a person would,
// and records what was shown.

#include "convert/ErrorTrap.h"
#include "platform/qt/Dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere::test {

class ScriptedDialogs : public Dialogs {
  public:
    struct Shown {
        QString title;
        QString text;
    };
    std::vector<Shown> messages; // information and warning boxes, in order
    QStringList openedUrls;
    bool answer = true;
    // Runs while a message box would be on screen (e.g. to check the window's state then).
    std::function<void(const QString& text)> whileShown;

    void information(QWidget*, const QString& title, const QString& text) override {
        messages.push_back({title, text});
        if (whileShown) whileShown(text);
    }
    void warning(QWidget*, const QString& title, const QString& text) override {
        messages.push_back({title, text});
        if (whileShown) whileShown(text);
    }
    bool question(QWidget*, const QString& title, const QString& text) override {
        messages.push_back({title, text});
        return answer;
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    bool openUrl(const QString& url) override {
        openedUrls << url;
        return true;
    }

    QStringList texts() const {
        QStringList all;
        for (const Shown& shown : messages)
            all << shown.text;
        return all;
    }
};

// Collects the error reports a window would show.
struct RecordedReports {
    struct Report {
        std::string description;
        std::string location;
        int line;
    };
    std::vector<Report> reports;
    ErrorReporter reporter() {
        return [this](const std::string& d, const std::string& l, int n) {
            reports.push_back({d, l, n});
        };
    }
};

} // namespace varrowmere::test
