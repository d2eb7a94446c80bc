// The main window's side of a run: starting it on the conversion thread, what the run asks of
// the window, the file list's statuses and the results view at its end.

#include "ApplicationErrorReport.h"
#include "ConversionThread.h"
#include "MainWindow.h"
#include "MainWindowRunHost.h"
#include "ProgramClosing.h"
#include "ResultsView.h"
#include "convert/run/Paths.h"
#include "platform/odb/OdbPackage.h"
#include "platform/qt/FitOnScreen.h"
#include "platform/qt/Pointers.h"
#include "platform/qt/RememberedSize.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace varrowmere {

void MainWindow::onStart() {
    if (running_ || closing_) return; // one run at a time
    if (fileList->count() > 0 && (!prepareOutputFolder() || !askAboutExistingDocuments())) return;
    running_ = true;
    runStop_ = std::make_unique<StopToken>();
    runStop_->setStageHook(stageHook_);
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

void MainWindow::requestStop() {
    // Between runs there is nothing to stop; the next run has a token of its own.
    if (running_ && runStop_) runStop_->stop();
}

void MainWindow::runEnded() {
    running_ = false;
    const bool stopped = runStop_ && runStop_->raised();
    if (stopped) {
        // A stopped run does not reach its own last steps: leave the bar as a finished run does.
        progressBar->setValue(0);
        setProgressText({});
        setBusy(false);
    }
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
    const bool first = !resultsView_;
    if (first) resultsView_ = new ResultsView(dialogs_, this);
    resultsView_->setResults(results);
    // Over the main window the first time, at the size it was left at; after that where the
    // person put it.
    if (first || !resultsView_->isVisible()) placeAtRememberedSize(*resultsView_);
    resultsView_->show();
    resultsView_->raise();
    resultsView_->activateWindow();
}

void MainWindow::enableDuringRun(bool running) {
    // Start and Clear List are refused during a run and look it; where the documents go and
    // what they hold are the run's and stay as they were until it ends.
    startButton->setEnabled(!running);
    clearListButton->setEnabled(!running);
    for (QWidget* group : {static_cast<QWidget*>(outputOptions->saveGroup),
                           static_cast<QWidget*>(outputOptions->documentGroup),
                           static_cast<QWidget*>(outputOptions->previewGroup)})
        group->setEnabled(!running);
}

bool MainWindow::prepareOutputFolder() {
    const ConversionOptions chosen = outputOptions->options();
    if (chosen.destination != OutputDestination::Folder || chosen.outputFolder.empty()) return true;
    const QString folder = QString::fromStdString(chosen.outputFolder);
    const QFileInfo info(folder);
    if (info.isDir()) return true;
    if (info.exists()) {
        dialogs_.warning(this, messageTitle(),
                         tr("“%1” is a file, not a folder. Choose the folder the documents are "
                            "saved in.")
                             .arg(folder));
        return false;
    }
    if (!dialogs_.question(this, messageTitle(),
                           tr("The folder “%1” does not exist. Create it?").arg(folder)))
        return false;
    if (QDir().mkpath(folder)) return true;
    dialogs_.warning(this, messageTitle(),
                     tr("The folder “%1” cannot be created. Choose another folder.").arg(folder));
    return false;
}

bool MainWindow::askAboutExistingDocuments() {
    if (const std::optional<ExistingDocuments> remembered = storedExistingDocuments()) {
        existingDocuments_ = *remembered;
        return true;
    }
    existingDocuments_ = ExistingDocuments::Replace; // nothing to replace unless found below
    const ConversionOptions chosen = outputOptions->options();
    QStringList existing;
    for (int i = 1; i <= fileList->count(); ++i) {
        if (fileList->refused(i)) continue;
        const QString document = QString::fromStdString(
            outputPathFor(fileList->text(i).toStdString(), chosen.outputFolder,
                          chosen.destination == OutputDestination::BesideSource));
        // Only Base documents are ever written over (any other file is refused by the run).
        if (QFileInfo(document).isFile() && !existing.contains(document) &&
            OdbPackage::isBaseDocument(document.toStdString()))
            existing << document;
    }
    if (existing.isEmpty()) return true;
    constexpr int Named = 10;
    const int count = static_cast<int>(existing.size());
    QString text = count == 1
                       ? tr("1 document from an earlier run would be replaced:")
                       : tr("%n documents from an earlier run would be replaced:", nullptr, count);
    for (int i = 0; i < existing.size() && i < Named; ++i)
        text += QLatin1Char('\n') + existing[i];
    if (existing.size() > Named)
        text += QLatin1Char('\n') + tr("and %n more", nullptr, count - Named);
    const QFileInfo first(existing.front());
    text += QStringLiteral("\n\n") +
            tr("Replace them, keep both (the new document gets another name, such as “%1”), or "
               "skip the files whose documents exist?")
                .arg(first.completeBaseName() + QStringLiteral(" (2).") + first.suffix());
    bool remember = false;
    const ReplaceAnswer answer = dialogs_.askReplace(this, messageTitle(), text, remember);
    if (answer == ReplaceAnswer::Cancel) return false;
    existingDocuments_ = answer == ReplaceAnswer::Replace    ? ExistingDocuments::Replace
                         : answer == ReplaceAnswer::KeepBoth ? ExistingDocuments::KeepBoth
                                                             : ExistingDocuments::Skip;
    if (remember) {
        chooseExistingDocuments(existingDocuments_);
        for (QAction* action : existingDocumentsChoice->actions())
            action->setChecked(action->data().toInt() == int(existingDocuments_));
    }
    return true;
}

void MainWindow::refuseRun(RunRefusal why) {
    if (closing_) throw ProgramClosing{};
    if (why == RunRefusal::NoFiles) {
        dialogs_.information(this, messageTitle(),
                             tr("The list is empty. Add Access files first (File > Add Files)."));
        return;
    }
    dialogs_.warning(this, messageTitle(),
                     tr("The folder “%1” does not exist. Choose another folder, or create it.")
                         .arg(outputOptions->options().outputFolder.c_str()));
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
    return fileList->text(index).toStdString();
}

ConversionOptions MainWindow::options() {
    ConversionOptions options = outputOptions->options();
    options.existingDocuments = existingDocuments_;
    return options;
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
    if (decision == PreviewDecision::Stop) requestStop();
    return decision;
}

} // namespace varrowmere
