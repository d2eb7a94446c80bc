#pragma once
// The host a run of the main window sees on the conversion thread (see MainWindow::onStart).
// Private to MainWindow.cpp.

#include "ConversionThread.h"
#include "MainWindow.h"
#include "ProgramClosing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere {

// The progress bar follows the rows of a table at most this often.
constexpr auto RowProgressInterval = std::chrono::milliseconds(200);

// The host a run sees on the conversion thread. Questions (the list, the options, messages,
// error reports, the preview) are answered on the window's thread while the run waits; progress
// is queued to the window, row progress at most a few times a second. Once a stop has been
// asked for, every call that would wait for the window stops the run instead.
class MainWindow::RunHost : public ConversionHost {
  public:
    RunHost(MainWindow& window, ConversionThread& thread) : window_(window), thread_(thread) {}

    int fileCount() override {
        int count = 0;
        ask([&] { count = window_.fileCount(); });
        return count;
    }
    std::string fileAt(int index) override {
        std::string path;
        ask([&] { path = window_.fileAt(index + 1); });
        return path;
    }
    ConversionOptions options() override {
        ConversionOptions options;
        ask([&] { options = window_.options(); });
        return options;
    }
    bool stopRequested() override { return window_.stop_; }
    PreviewResult showPreview(PreviewRun& run) override {
        PreviewDecision decision = PreviewDecision::Stop;
        ask([&] { decision = window_.showPreview(run); });
        return run.result(decision);
    }

    void runRefused(RunRefusal why) override {
        const std::string text = why == RunRefusal::NoFiles
                                     ? "No files added."
                                     : "Folder does not exist. Please select another folder.";
        ask([&] { window_.showMessage(text); });
    }
    void runStarted(int files) override {
        files_ = files;
        thread_.postToWindow([w = &window_] { w->setBusy(true); });
    }
    void fileStarted(int index, const std::string& path) override {
        postRowProgress();
        file_ = path;
        const double share = static_cast<double>(index + 1) / files_ * 100;
        thread_.postToWindow([w = &window_, percent = static_cast<int>(std::nearbyint(share))] {
            w->setProgressValue(percent);
        });
        setText("Please wait.. Processing file " + path);
    }
    void tableStarted(const std::string& table, long long) override {
        table_ = table;
        setText("Please wait.. Processing table " + table + " in file " + file_);
    }
    void rowsDone(long long done, long long total, size_t previewBytes) override {
        done_ = done;
        total_ = total;
        rowWaiting_ = true;
        const long long row = std::min(done + 1, std::max(total, done));
        std::string text = "Please wait.. Processing row: " + std::to_string(row) + " of " +
                           std::to_string(total) + " in table " + table_ + " in file " + file_;
        // Beyond this much the preview's list is slow to show; the bar says why.
        if (previewBytes > (size_t(10) << 20))
            text += " (the statement list holds " + std::to_string(previewBytes >> 20) +
                    " MB of binary values; showing it takes a while)";
        setText(text);
    }
    void note(const Note& note) override {
        // Shown once, before the run's own message; the summary's lists are not.
        if (note.kind == NoteKind::ReadOnlyTable || note.kind == NoteKind::DesignNotCarried) return;
        notes_.push_back(note.file.empty() ? note.text : note.file + ": " + note.text);
    }
    void fault(const Fault& fault) override {
        ask([&] { window_.reportError(fault); });
    }
    void fileEnded(int, FileOutcome) override { setText({}); }
    void runEnded(const ConversionSummary&) override {
        // What the run noted (renamed documents, shortened names, fields not carried) is shown
        // once, before the run's own message.
        if (!notes_.empty()) {
            std::string list = "Notes on this conversion:";
            for (const std::string& text : notes_)
                list += "\n" + text;
            notes_.clear();
            ask([&] { window_.showMessage(list); });
        }
        ask([&] { window_.showMessage("Done."); });
        textWaiting_ = rowWaiting_ = false;
        thread_.postToWindow([w = &window_] {
            w->setProgressValue(0);
            w->setProgressText({});
            w->setBusy(false);
        });
    }

    // Sends what the window has not been shown yet.
    void postRowProgress() {
        if (!textWaiting_ && !rowWaiting_) return;
        const bool withText = textWaiting_, withRow = rowWaiting_;
        thread_.postToWindow(
            [w = &window_, text = text_, done = done_, total = total_, withText, withRow] {
                if (withRow) w->setRowProgress(done, total);
                if (withText) w->setProgressText(text);
            });
        textWaiting_ = rowWaiting_ = false;
        lastPost_ = std::chrono::steady_clock::now();
    }

  private:
    void setText(const std::string& text) {
        text_ = text;
        textWaiting_ = true;
        postWhenDue();
    }
    void postWhenDue() {
        if (std::chrono::steady_clock::now() - lastPost_ >= RowProgressInterval) postRowProgress();
    }

    void ask(const std::function<void()>& question) {
        if (stopRequested()) throw Cancelled{};
        postRowProgress();
        try {
            thread_.callOnWindow(question);
        } catch (const ProgramClosing&) {
            throw Cancelled{};
        }
    }

    MainWindow& window_;
    ConversionThread& thread_;
    int files_ = 0;
    std::string file_;  // the file being converted
    std::string table_; // and its table
    std::string text_;
    long long done_ = 0;
    long long total_ = 0;
    bool textWaiting_ = false;
    bool rowWaiting_ = false;
    std::chrono::steady_clock::time_point lastPost_{};
    std::vector<std::string> notes_;
};

} // namespace varrowmere
