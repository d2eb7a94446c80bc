#pragma once
// A Form2 over its own work state, with scripted answers, and a way to act while it is shown.

#include "RecordedReports.h"
#include "convert/WorkState.h"
#include "preview/Form2.h"
#include "support/ScriptedDialogs.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace varrowmere::test {

class PreviewFixture : public ::testing::Test {
  protected:
    WorkState state;
    ScriptedDialogs dialogs;
    RecordedReports reports;
    Form2 form{state, dialogs, reports.reporter(), nullptr};

    void fill(std::initializer_list<std::string> rows) {
        for (const std::string& row : rows)
            state.statements.append(row);
    }

    // Shows the window modally (as the driver does) and runs `body` in its message loop. When
    // `body` leaves the window open, it is closed with "< Back" afterwards. Returns whether the
    // window was still open after `body`.
    bool whileShown(std::function<void()> body) {
        bool open = false;
        QTimer::singleShot(0, &form, [&] {
            body();
            open = form.isVisible();
            if (open) form.PushButton5_Click();
        });
        form.showModal();
        return open;
    }

    // Runs `body` inside the message loop of the next modal window opened by `open`.
    static void inNextModal(std::function<void()> body, const std::function<void()>& open) {
        QTimer::singleShot(0, body);
        open();
    }
};

} // namespace varrowmere::test
