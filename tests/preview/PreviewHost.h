#pragma once
// A conversion host whose preview is the real SQL Preview window: each showing takes the next
// way of leaving from a script, acts it out in the window and records what the window showed.

#include "PreviewFixture.h"
#include "convert/run/ConversionHost.h"
#include "convert/values/PreviewSession.h"
#include "preview/SqlPreviewDialog.h"
#include "preview/StatementListModel.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace varrowmere::test {

class PreviewHost : public ConversionHost {
  public:
    explicit PreviewHost(PreviewSession& state) : form(state, dialogs, nullptr) {}

    std::vector<std::string> files;
    ConversionOptions opts;
    ScriptedDialogs dialogs;
    SqlPreviewDialog form;

    // One entry per showing of the preview, taken from the front.
    std::deque<std::function<void(SqlPreviewDialog&)>> leaveBy;
    // The first row of the statement list at each showing.
    std::vector<std::string> firstRows;
    // The window's title at each showing, and whether it offered Skip Table.
    std::vector<QString> titles;
    std::vector<bool> skipTableShown;
    int runsEnded = 0;
    std::vector<std::string> reports;
    std::vector<std::pair<int, FileOutcome>> filesEnded;
    std::vector<Note> notes;
    StopToken runStop; // the run's

    int fileCount() override { return static_cast<int>(files.size()); }
    std::string fileAt(int index) override { return files.at(static_cast<size_t>(index)); }
    ConversionOptions options() override { return opts; }
    StopToken& stopToken() override { return runStop; }
    void fault(const Fault& fault) override {
        reports.push_back(std::string(faultKindName(fault.kind)) + ": " + fault.cause);
    }
    void runEnded(const ConversionSummary&) override { ++runsEnded; }
    void fileEnded(int index, FileOutcome outcome, const std::string&) override {
        filesEnded.emplace_back(index, outcome);
    }
    void note(const Note& note) override { notes.push_back(note); }
    PreviewResult showPreview(PreviewRun& runner) override {
        std::function<void(SqlPreviewDialog&)> leave = [](SqlPreviewDialog& f) {
            f.stopButton()->click();
        };
        if (leaveBy.empty())
            ADD_FAILURE() << "the preview was shown more often than scripted";
        else
            leave = leaveBy.front(), leaveBy.pop_front();
        QTimer::singleShot(0, &form, [this, leave] {
            const auto& list = form.statements();
            firstRows.push_back(list.count() > 0 ? list.text(1) : std::string());
            titles.push_back(form.windowTitle());
            skipTableShown.push_back(form.skipTableButton()->isVisible());
            leave(form);
            waitForRunEnd(form);
            if (form.isVisible()) {
                ADD_FAILURE() << "the preview stayed open";
                form.stopButton()->click();
            }
        });
        return runner.result(form.showModal(runner));
    }

    static void execute(SqlPreviewDialog& f) { f.executeButton()->click(); }
    static void skip(SqlPreviewDialog& f) { f.skipTableButton()->click(); }
    static void skipFile(SqlPreviewDialog& f) { f.skipFileButton()->click(); }
    static void stop(SqlPreviewDialog& f) { f.stopButton()->click(); }
    static void closeBox(SqlPreviewDialog& f) { f.close(); }
    static void escape(SqlPreviewDialog& f) { QTest::keyClick(&f, Qt::Key_Escape); }

    // The outcome of every file that ended, in order.
    std::vector<FileOutcome> outcomes() const {
        std::vector<FileOutcome> list;
        for (const auto& [index, outcome] : filesEnded)
            list.push_back(outcome);
        return list;
    }
};

} // namespace varrowmere::test
