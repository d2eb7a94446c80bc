// The main window's side of a run: starting it on the conversion thread, what the run asks of
// the window, the file list's statuses and the results view at its end.

#include "MainWindow.h"

#include "ApplicationErrorReport.h"
#include "ConversionThread.h"
#include "MainWindowRunHost.h"
#include "ProgramClosing.h"
#include "ResultsView.h"
#include "platform/qt/FitOnScreen.h"
#include "platform/qt/Pointers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace varrowmere {

void MainWindow::onStart() {
    if (running_ || closing_) return; // one run at a time
    running_ = true;
    stop_ = false;
    resultsStarted_ = false;
    enableDuringRun(true);
    thread_->start(
        [this] {
            try {
                driver_.run(*runHost_);
            } catch (const Cancelled&) {
                // Stopped by the user or by closing the window.
            }
            runHost_->postRowProgress();
        },
        [this] { runEnded(); });
}

void MainWindow::runEnded() {
    running_ = false;
    const bool stopped = stop_;
    if (stopped) {
        // A stopped run does not reach its own last steps: leave the bar as a finished run does.
        progressBar->setValue(0);
        setProgressText({});
        setBusy(false);
    }
    stop_ = false;
    enableDuringRun(false);
    if (closing_) {
        QCoreApplication::quit();
        return;
    }
    if (resultsStarted_) {
        results_.stopped = stopped;
        endUnreached(stopped ? FileOutcome::Stopped : FileOutcome::Skipped);
        showResults(results_);
    }
}

void MainWindow::resultsStarted(int files) {
    resultsStarted_ = true;
    results_ = {};
    results_.options = options();
    fileList->clearStatuses();
    results_.files.resize(static_cast<size_t>(std::max(files, 0)));
    for (int i = 0; i < files && i < fileList->count(); ++i)
        results_.files[static_cast<size_t>(i)].source = fileList->text(i + 1);
}

int MainWindow::listItemOf(int index, const QString& path) const {
    // The list may have been reordered since the run read the entry.
    if (index < fileList->count() && fileList->text(index + 1) == path) return index + 1;
    const QStringList texts = fileList->texts();
    return static_cast<int>(texts.indexOf(path)) + 1;
}

void MainWindow::fileConverting(int index, const QString& path) {
    if (const int item = listItemOf(index, path)) fileList->setStatus(item, convertingText());
}

void MainWindow::fileResult(int index, FileResult result) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= results_.files.size())
        results_.files.resize(static_cast<size_t>(index) + 1);
    if (result.source.isEmpty()) result.source = results_.files[static_cast<size_t>(index)].source;
    if (const int item = listItemOf(index, result.source); item && result.outcome)
        fileList->setStatus(item, outcomeText(*result.outcome), statusDetailsText(result));
    results_.files[static_cast<size_t>(index)] = std::move(result);
}

void MainWindow::runFault(const Fault& fault) {
    results_.runFaults.push_back(fault);
}

void MainWindow::runNote(const Note& note) {
    results_.runNotes.push_back(note);
}

void MainWindow::endUnreached(FileOutcome unreached) {
    for (size_t i = 0; i < results_.files.size(); ++i) {
        FileResult& file = results_.files[i];
        if (file.outcome) continue;
        file.outcome = unreached;
        if (const int item = listItemOf(static_cast<int>(i), file.source))
            fileList->setStatus(item, outcomeText(unreached), statusDetailsText(file));
    }
}

void MainWindow::showResults(const RunResults& results) {
    if (!resultsView_) resultsView_ = new ResultsView(dialogs_, this);
    resultsView_->setResults(results);
    resultsView_->show();
    fitOnScreen(*resultsView_); // with its contents laid out, on the screen it is shown on
    resultsView_->raise();
    resultsView_->activateWindow();
}

void MainWindow::enableDuringRun(bool running) {
    // Start and Clear List are refused during a run and look it.
    startButton->setEnabled(!running);
    clearListButton->setEnabled(!running);
}

void MainWindow::waitForRunEnd(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (running_ && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int MainWindow::fileCount() {
    return fileList->count();
}

std::string MainWindow::fileAt(int index) {
    currentFile_ = fileList->text(index);
    return currentFile_.toStdString();
}

ConversionOptions MainWindow::options() {
    return outputOptions->options();
}

void MainWindow::setProgressValue(int percent) {
    progressBar->setValue(percent);
}

void MainWindow::setRowProgress(long long done, long long total) {
    if (total > 0) progressBar->setValue(static_cast<int>(std::min(done, total) * 100 / total));
}

void MainWindow::setProgressText(const std::string& text) {
    if (text.empty()) {
        progressBar->setFormat(QString());
        progressBar->setToolTip(QString());
        return;
    }
    // One line on the bar: a long path loses its middle. The bar replaces %p, %v and %m in its
    // format: an invisible joiner after every "%" keeps a path such as "/data/50%men.mdb" whole.
    const QString line = progressBar->fontMetrics().elidedText(
        QString::fromStdString(text), Qt::ElideMiddle, progressBar->width() - 12);
    progressBar->setFormat(QString(line).replace("%", QString("%") + QChar(0x2060)));
    progressBar->setToolTip(QString::fromStdString(text));
}

void MainWindow::setBusy(bool busy) {
    busy_ = busy;
    showBusyPointer(*this, busy);
}

void MainWindow::processEvents() {
    if (!closing_) QCoreApplication::processEvents();
    if (closing_) throw ProgramClosing{};
}

void MainWindow::showMessage(const std::string& text) {
    if (closing_) throw ProgramClosing{};
    dialogs_.information(this, messageTitle(), QString::fromStdString(text));
}

void MainWindow::reportError(const Fault& fault) {
    // Called from the run's queue: never throws, and never stacks a second report.
    if (closing_ || errorReportShown_) return;
    errorReportShown_ = true;
    showErrorReport(dialogs_, this, describeFault(fault));
    errorReportShown_ = false;
}

PreviewDecision MainWindow::showPreview(StatementRunner& runner) {
    // The run waits for the user meanwhile; the bar says so rather than the last row done.
    setProgressText(tr("Waiting for the SQL Preview").toStdString());
    const PreviewDecision decision = showPreview_ ? showPreview_(runner) : PreviewDecision::Stop;
    if (closing_) throw ProgramClosing{};
    // Stop Converting ends the run as the window's own stop does.
    if (decision == PreviewDecision::Stop) stop_ = true;
    return decision;
}

} // namespace varrowmere
