#pragma once
// The host a run of the main window sees on the conversion thread (see MainWindow::onStart).
// Private to the main window (MainWindow.cpp, MainWindowRun.cpp).

#include "ConversionThread.h"
#include "MainWindow.h"
#include "ProgramClosing.h"
#include "RunResults.h"

#include <QLocale>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere {

// The progress bar follows the rows of a table at most this often.
constexpr auto RowProgressInterval = std::chrono::milliseconds(200);

// The host a run sees on the conversion thread. Questions (the list, the options, the preview)
// are answered on the window's thread while the run waits; progress and each file's result
// (its outcome, document, notes and faults) are queued to the window, row progress at most a
// few times a second. Once a stop has been asked for, every call that would wait for the window
// stops the run instead.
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
    // The window's token for this run (see MainWindow::requestStop).
    StopToken& stopToken() override { return *window_.runStop_; }
    PreviewResult showPreview(PreviewRun& run) override {
        PreviewDecision decision = PreviewDecision::Stop;
        ask([&] { decision = window_.showPreview(run); });
        return run.result(decision);
    }

    // The window asks for the password; it is handed to the reader, never kept.
    std::vector<std::string> passwordsFor(const std::string& path, bool wrong) override {
        std::optional<QString> typed;
        ask([&] { typed = window_.askPassword(QString::fromStdString(path), wrong); });
        if (!typed || typed->isEmpty()) return {};
        std::vector<std::string> passwords{typed->toStdString()};
        typed->fill(QChar(u'\0'));
        return passwords;
    }

    void runRefused(RunRefusal why) override {
        ask([&] { window_.refuseRun(why); });
    }
    void runStarted(int files) override {
        files_ = files;
        current_ = FileResult{}; // a stopped run may have left its file's part
        currentIndex_ = -1;
        thread_.postToWindow([w = &window_, files] {
            w->setBusy(true);
            w->resultsStarted(files);
        });
    }
    void fileStarted(int index, const std::string& path) override {
        postRowProgress();
        file_ = path;
        current_ = FileResult{QString::fromStdString(path), {}, {}, {}, {}, true};
        currentIndex_ = index;
        const double share = static_cast<double>(index + 1) / files_ * 100;
        thread_.postToWindow([w = &window_, percent = static_cast<int>(std::lround(share)), index,
                              path = current_.source] {
            w->setProgressValue(percent);
            w->fileConverting(index, path);
        });
        setText(tr("Converting %1…").arg(QString::fromStdString(path)).toStdString());
    }
    void tableStarted(const std::string& table, long long rows) override {
        table_ = table;
        if (currentIndex_ >= 0) current_.tables.push_back({table, rows, 0});
        setText(tr("Converting table %1 of %2…")
                    .arg(QString::fromStdString(table), QString::fromStdString(file_))
                    .toStdString());
    }
    void rowsDone(long long done, long long total, size_t previewBytes) override {
        if (currentIndex_ >= 0 && !current_.tables.empty()) current_.tables.back().rows = done;
        done_ = done;
        total_ = total;
        rowWaiting_ = true;
        const long long row = std::min(done + 1, std::max(total, done));
        const QLocale locale;
        QString text = tr("Row %1 of %2 in table %3 of %4")
                           .arg(locale.toString(row), locale.toString(total),
                                QString::fromStdString(table_), QString::fromStdString(file_));
        // Beyond this much the preview's list is slow to show; the bar says why.
        if (previewBytes > (size_t(10) << 20))
            text += tr(" (the statement list holds %1 MB of binary values; showing it takes a "
                       "while)")
                        .arg(previewBytes >> 20);
        setText(text.toStdString());
    }
    // Notes and faults go with their file to the results; the run does not wait for the window.
    void note(const Note& note) override {
        if (currentIndex_ >= 0) {
            current_.notes.push_back(note);
            return;
        }
        thread_.postToWindow([w = &window_, note] { w->runNote(note); });
    }
    void fault(const Fault& fault) override {
        // A fault of this program is also reported at once; everything else is an outcome.
        if (fault.kind == FaultKind::Internal)
            thread_.postToWindow([w = &window_, fault] { w->reportError(fault); });
        if (currentIndex_ >= 0) {
            current_.faults.push_back(fault);
            return;
        }
        thread_.postToWindow([w = &window_, fault] { w->runFault(fault); });
    }
    void fileEnded(int index, FileOutcome outcome, const std::string& document) override {
        if (currentIndex_ != index) current_ = FileResult{}; // ended without starting
        current_.outcome = outcome;
        current_.reached = true;
        current_.document = QString::fromStdString(document);
        thread_.postToWindow([w = &window_, index, result = std::move(current_)]() mutable {
            w->fileResult(index, std::move(result));
        });
        current_ = FileResult{};
        currentIndex_ = -1;
        setText({});
    }
    void runEnded(const ConversionSummary&) override {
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
        stopToken().throwIfRaised();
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
    FileResult current_; // what the file being converted has told so far
    int currentIndex_ = -1;
};

} // namespace varrowmere
