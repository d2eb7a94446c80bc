#include "MainWindow.h"

#include "Appearance.h"
#include "ApplicationErrorReport.h"
#include "ConversionThread.h"
#include "MainWindowRunHost.h"
#include "ProgramClosing.h"
#include "SampleFiles.h"
#include "filelist/BrowseForFolder.h"
#include "filelist/FileListAdders.h"
#include "filelist/ServerOptions.h"
#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"
#include "platform/qt/ApplicationTitle.h"
#include "platform/qt/DataFolder.h"
#include "platform/qt/Pointers.h"
#include "platform/qt/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace varrowmere {

MainWindow::Environment MainWindow::Environment::standard() {
    return {dataFolder(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
            QDir::homePath()};
}

MainWindow::MainWindow(PreviewSession& state, Dialogs& dialogs, ConversionEngine engine,
                       Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      state_(state), dialogs_(dialogs), environment_(std::move(environment)),
      driver_(state, std::move(engine)), thread_(std::make_unique<ConversionThread>(this)) {
    runHost_ = std::make_unique<RunHost>(*this, *thread_);
    setObjectName("MainWindow");
    setFont(captionFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    helpButton = makePushButton(tr("Help"), "helpButton");
    fileList = new FileListView(this);
    fileList->setObjectName("fileList");
    fileList->setToolTip(tr("Drag and drop files here. Double-click item to remove it. Move | "
                            "line to right and out of window to reveal full names."));
    fileList->setHeaderHidden(false);
    fileList->setHeaderLabels({QString()});
    fileList->setBusyTest([this] { return busy_ || running_; });
    fileList->setDropHandler([this](const QStringList& names) { dropNames(names); });
    addFilesButton = makePushButton(tr("Add MDB/ACCDB File(s)"), "addFilesButton");
    addFolderButton = makePushButton(tr("Add All Access File(s) In Folder"), "addFolderButton");
    clearListButton = makePushButton(tr("Clear List"), "clearListButton");
    samplesButton = makePushButton(tr("Load Sample/Example Files"), "samplesButton");
    outputOptions = std::make_unique<OutputOptions>(
        this, settings_, dialogs_, errorReporter(),
        [this](const SettingError& error) { settingWriteFailed(error); });
    startButton = makePushButton(tr("Start Converting"), "startButton");
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setFormat(tr("Progress Bar"));
    buildLayout();
    setUpTabOrder();

    connect(addFilesButton, &QPushButton::clicked, this,
            [this] { guarded([this] { onAddFiles(); }); });
    connect(helpButton, &QPushButton::clicked, this, [this] { guarded([this] { onHelp(); }); });
    connect(addFolderButton, &QPushButton::clicked, this,
            [this] { guarded([this] { onAddFolder(); }); });
    connect(startButton, &QPushButton::clicked, this, [this] { guarded([this] { onStart(); }); });
    connect(clearListButton, &QPushButton::clicked, this,
            [this] { guarded([this] { onClearList(); }); });
    connect(samplesButton, &QPushButton::clicked, this,
            [this] { guarded([this] { onLoadSamples(); }); });
}

MainWindow::~MainWindow() {
    // A run still under way stops at its next row; its questions to this window are answered
    // (as stops) while the window waits for it.
    closing_ = true;
    stop_ = true;
    waitForRunEnd(30000);
    thread_.reset();
}

QPushButton* MainWindow::makePushButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setFont(pushButtonFont());
    button->setAutoDefault(false);
    showHandOver(button);
    return button;
}

void MainWindow::buildLayout() {
    const QFontMetrics metrics(font());
    // Room for about seventy characters of a path and ten files, whatever the font.
    fileList->setMinimumSize(metrics.averageCharWidth() * 72, metrics.lineSpacing() * 10);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize); // fixed in size, as a dialog frame
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(helpButton);
    column->addWidget(fileList, 1);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(6);
    buttons->addWidget(addFilesButton, 0, 0);
    buttons->addWidget(addFolderButton, 0, 1);
    buttons->addWidget(clearListButton, 1, 0);
    buttons->addWidget(samplesButton, 1, 1);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(1, 1);
    column->addLayout(buttons);
    column->addWidget(outputOptions->saveGroup);
    column->addWidget(outputOptions->documentGroup);
    column->addWidget(outputOptions->previewGroup);
    column->addWidget(startButton);
    column->addWidget(progressBar);
    column->activate();
}

void MainWindow::setUpTabOrder() {
    const OutputOptions& o = *outputOptions;
    QWidget* order[] = {fileList,
                        addFilesButton,
                        addFolderButton,
                        clearListButton,
                        samplesButton,
                        o.previewCheck,
                        o.previewPerFile,
                        o.previewPerTable,
                        startButton,
                        helpButton,
                        o.saveBesideSource,
                        o.saveToFolder,
                        o.outputFolderEdit,
                        o.browseButton,
                        o.carryDesignCheck,
                        o.addKeyColumnsCheck,
                        o.textMappingCheck,
                        o.carryBinaryCheck,
                        o.carryQueriesCheck,
                        o.engineChoice,
                        o.server->hostEdit,
                        o.server->portEdit,
                        o.server->databaseEdit,
                        o.server->userEdit,
                        o.server->testConnectionButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ProgramClosing&) {
        QCoreApplication::quit();
    } catch (const std::exception& error) {
        // Handlers trap their own steps; whatever still escapes is shown, never thrown on.
        dialogs_.warning(this, messageTitle(), QString::fromStdString(error.what()));
    }
}

QString MainWindow::messageTitle() const {
    return windowTitle().isEmpty() ? applicationTitle() : windowTitle();
}

void MainWindow::settingWriteFailed(const SettingError& error) {
    // One message for a settings store that cannot be written; the choice holds for this session.
    if (settingFailureShown_) return;
    settingFailureShown_ = true;
    dialogs_.warning(this, messageTitle(),
                     tr("Your choice cannot be saved for the next start (%1). It holds until the "
                        "program is closed.")
                         .arg(QString::fromStdString(error.what())));
}

ErrorReporter MainWindow::errorReporter() {
    return [this](const std::string& description, const std::string& location, int line) {
        if (closing_) throw ProgramClosing{};
        reportApplicationError(dialogs_, this, description, location, line);
    };
}

fs::FolderWalk MainWindow::folderWalk() {
    return fs::FolderWalk(errorReporter(), [this] { processEvents(); });
}

void MainWindow::restoreSettings() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "restoreSettings"));
    OutputOptions& o = *outputOptions;
    const QString& folder = environment_.applicationFolder;
    trap.step(100, [&] { applySkin(*this, folder); });
    trap.step(102, [&] { settings_.renameKeys(earlierOptionKeys()); });
    if (trap.test(104, [&] { return settings_.readSetting("Snapshot", "").isEmpty(); }))
        trap.step(106, [&] {
            try {
                takeSampleSnapshot(settings_, folder, [this] { processEvents(); });
            } catch (const SettingError& error) {
                settingWriteFailed(error);
            }
        });
    trap.step(108, [&] {
        setWindowTitle(QString::fromUtf8(ProductTitle.data(), qsizetype(ProductTitle.size())));
        setWindowIcon(applicationIcon());
    });
    trap.step(110, [&] { setApplicationTitle(); });
    trap.step(112, [&] {
        fileList->setHeaderLabels({tr("MS Access File(s)")});
        // Most of the list's width; the user drags the divider right to see longer paths.
        fileList->setColumnWidth(0, fileList->width() * 9 / 10);
    });
    trap.step(114, [&] {
        // The desktop when there is one, else the home folder.
        const QString& desktop = environment_.desktopFolder;
        QString byDefault =
            !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : environment_.homeFolder;
        if (!byDefault.isEmpty() && !byDefault.endsWith(QLatin1Char('/'))) byDefault += '/';
        o.outputFolderEdit->setText(settings_.readSetting(OptionKey::OutputFolder, byDefault));
    });
    trap.step(116, [&] {
        o.setPreviewCheckValue(
            SettingsStore::toWholeNumber(settings_.readSetting(OptionKey::PreviewEnabled, "1")));
    });
    trap.step(118, [&] {
        o.previewPerFile->setChecked(
            SettingsStore::toBoolean(settings_.readSetting(OptionKey::PreviewPerFile, "1")));
    });
    trap.step(120, [&] {
        o.previewPerTable->setChecked(
            SettingsStore::toBoolean(settings_.readSetting(OptionKey::PreviewPerTable, "0")));
    });
    trap.step(122, [&] {
        o.saveToFolder->setChecked(
            SettingsStore::toBoolean(settings_.readSetting(OptionKey::SaveToFolder, "1")));
    });
    trap.step(124, [&] {
        o.saveBesideSource->setChecked(
            SettingsStore::toBoolean(settings_.readSetting(OptionKey::SaveBesideSource, "0")));
    });
    trap.step(125, [&] { o.restoreDocumentOptions(); });
    trap.step(126, [&] { o.enableFolderGroup(); });
    trap.step(128, [&] { o.onPreviewToggled(); });
}

void MainWindow::onAddFiles() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onAddFiles"));
    QStringList chosen;
    bool tooMany = false;
    trap.step(100, [&] {
        chosen =
            dialogs_.openFileNames(this, tr("Add File(s) - Hold Ctrl to select multiple files"),
                                   QString(), tr("MS Access Files (*.mdb *.accdb)"));
        tooMany = dialogSelectionLength(chosen) > OpenFileCapacity;
    });
    if (tooMany) {
        dialogs_.information(this, messageTitle(), TooManyFilesMessage);
        return;
    }
    if (!trap.test(102, [&] { return !chosen.isEmpty(); })) return;
    trap.step(104, [&] {
        for (const QString& path : pathsFromDialog(chosen))
            fileList->append(path);
    });
}

void MainWindow::onHelp() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onHelp"));
    trap.step(100, [&] {
        dialogs_.information(this, messageTitle(), QString::fromStdString(helpText()));
    });
}

void MainWindow::onAddFolder() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onAddFolder"));
    QString chosen;
    std::vector<std::string> folders;
    trap.step(100, [&] { rememberedFolder() = settings_.readSetting(OptionKey::LastFolder, ""); });
    trap.step(102, [&] {
        chosen = browseForFolder(dialogs_, this, tr("Please select folder:"), rememberedFolder());
    });
    if (!trap.test(104, [&] { return !chosen.isEmpty(); })) return;
    trap.step(106, [&] { setBusy(true); });
    trap.step(108, [&] { folders = {chosen.toStdString() + "/"}; });
    trap.step(110, [&] { folderWalk().addSubfolders(folders, true); });
    appendAccessFiles(*fileList, folders, trap, 112);
    trap.step(116, [&] { setBusy(false); });
}

void MainWindow::onStart() {
    if (running_ || closing_) return; // one run at a time
    running_ = true;
    stop_ = false;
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
    if (stop_) {
        // A stopped run does not reach its own last steps: leave the bar as a finished run does.
        progressBar->setValue(0);
        setProgressText({});
        setBusy(false);
    }
    stop_ = false;
    enableDuringRun(false);
    if (closing_) QCoreApplication::quit();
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

void MainWindow::onClearList() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onClearList"));
    if (trap.test(100, [&] { return !busy_ && !running_; }))
        trap.step(102, [&] { fileList->clearList(); });
}

void MainWindow::onLoadSamples() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onLoadSamples"));
    trap.step(100, [&] {
        loadSampleFiles(*fileList, settings_, dialogs_, this, messageTitle(),
                        environment_.applicationFolder, [this] { processEvents(); });
    });
}

void MainWindow::dropNames(const QStringList& names) {
    guarded([&] {
        auto walk = folderWalk();
        appendDroppedNames(*fileList, names, walk);
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    closing_ = true;
    stop_ = true;
    event->accept();
    if (running_) {
        // The run stops at its next row; wait for it so that only whole documents remain.
        hide();
        waitForRunEnd(30000);
    }
    QCoreApplication::quit();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (centred_) return;
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

int MainWindow::fileCount() {
    return fileList->count();
}

std::string MainWindow::fileAt(int index) {
    return fileList->text(index).toStdString();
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
    // One line on the bar: a long path loses its middle. The bar replaces %p, %v and %m in its
    // format: an invisible joiner after every "%" keeps a path such as "/data/50%men.mdb" whole.
    const QString line = progressBar->fontMetrics().elidedText(
        QString::fromStdString(text), Qt::ElideMiddle, progressBar->width() - 12);
    progressBar->setFormat(QString(line).replace("%", QString("%") + QChar(0x2060)));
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
    std::string place;
    if (!fault.file.empty()) place += fault.file + ": ";
    if (!fault.table.empty()) place += "table " + fault.table + ": ";
    if (fault.row > 0) place += "row " + std::to_string(fault.row) + ": ";
    errorReporter()(place + fault.cause, windowLocation("MainWindow", "onStart"), 0);
}

PreviewDecision MainWindow::showPreview(StatementRunner& runner) {
    const PreviewDecision decision = showPreview_ ? showPreview_(runner) : PreviewDecision::Stop;
    if (closing_) throw ProgramClosing{};
    return decision;
}

} // namespace varrowmere
