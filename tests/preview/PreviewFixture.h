#pragma once
// A SqlPreviewDialog over its own work state, with scripted answers, and a way to act while it is
// shown.

#include "convert/run/BaseDocument.h"
#include "convert/values/PreviewSession.h"
#include "convert/run/StatementListRunner.h"
#include "preview/SqlPreviewDialog.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace varrowmere::test {

// Lets the window's events run until its Execute SQL run has ended.
inline void waitForRunEnd(SqlPreviewDialog& form) {
    while (form.running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

class PreviewFixture : public ::testing::Test {
  protected:
    PreviewSession state;
    ScriptedDialogs dialogs;
    SqlPreviewDialog form{state, dialogs, nullptr};
    // Runs the listed statements as the conversion driver does; a test gives it its document.
    StatementListRunner runner{state.statements, nullptr};

    // The error reports shown, as their summaries.
    QStringList errorReports() const {
        QStringList shown;
        for (const auto& m : dialogs.ofKind(ScriptedDialogs::Kind::Error))
            shown << m.text;
        return shown;
    }

    void fill(std::initializer_list<std::string> rows) {
        for (const std::string& row : rows)
            state.statements.append(row);
    }

    // Shows the window modally (as the driver does) and runs `body` in its message loop. When
    // `body` leaves the window open, it is closed with Stop Converting afterwards, once a run
    // that `body` started has ended. Returns whether the window was still open after `body`.
    bool whileShown(std::function<void()> body) {
        bool open = false;
        QTimer::singleShot(0, &form, [&] {
            body();
            waitForRunEnd(form);
            open = form.isVisible();
            if (open) form.onStopConverting();
        });
        form.showModal(runner);
        return open;
    }

    // Runs `body` inside the message loop of the next modal window opened by `open`.
    static void inNextModal(std::function<void()> body, const std::function<void()>& open) {
        QTimer::singleShot(0, body);
        open();
    }
};

} // namespace varrowmere::test
