/*
 * Builds the main window and handles its direct actions: filling, emptying and reordering the file
 * list, showing help, restoring saved settings and geometry, sizing and placing the window on
 * first show, routing Return and Escape, and closing. The constructor creates the widgets and lays
 * them out in a scroll area, with Start and the progress bar fixed below it. It then sets the tab
 * order and wires every button through guarded, so a thrown exception becomes an error report
 * instead of escaping the event loop. The busy_ and running_ flags gate the list while a folder is
 * walked or a run goes. closing_, requestStop and waitForRunEnd let a run end before the window or
 * the program goes.
 */
#include "MainWindow.h"

#include "Appearance.h"
#include "ApplicationErrorReport.h"
#include "ConversionThread.h"
#include "HelpWindow.h"
#include "MainWindowPassword.h"
#include "MainWindowRunHost.h"
#include "ProgramClosing.h"
#include "ResultsView.h"
#include "SampleFiles.h"
#include "filelist/BrowseForFolder.h"
#include "filelist/FileListAdders.h"
#include "filelist/ServerOptions.h"
#include "platform/access/AccessFileCheck.h"
#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"
#include "platform/qt/ApplicationTitle.h"
#include "platform/qt/DataFolder.h"
#include "platform/qt/FitOnScreen.h"
#include "platform/qt/Pointers.h"
#include "platform/qt/RememberedSize.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace varrowmere {

// The desktop entry may be empty; restoreSettings then uses the home folder as the default output
// folder.
MainWindow::Environment MainWindow::Environment::standard() {
    return {dataFolder(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
            QDir::homePath()};
}

// Members initialise in declaration order, so store_ and settings_ exist before driver_ and before
// the OutputOptions that is given settings_. thread_ is made here with the window as its argument.
MainWindow::MainWindow(PreviewSession& state, Dialogs& dialogs, ConversionEngine engine,
                       Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), dialogs_(dialogs),
      environment_(std::move(environment)), driver_(state, std::move(engine)),
      thread_(std::make_unique<ConversionThread>(this)) {
    // RunHost takes both the window and the thread by reference, so it is made in the body, only
    // once thread_ exists.
    runHost_ = std::make_unique<RunHost>(*this, *thread_);
    setObjectName("MainWindow");
    setWindowTitle(applicationTitle());

    helpButton = makePushButton(tr("&Help"), "helpButton");
    fileList = new FileListView(this);
    fileList->setObjectName("fileList");
    fileList->setToolTip(tr("Drop Access files or folders here. Drag an entry up or down to "
                            "change the order; Delete or the context menu removes it."));
    // The list asks this test; it is true while the busy pointer shows or a run is under way.
    fileList->setBusyTest([this] { return busy_ || running_; });
    fileList->setDropHandler([this](const QStringList& names) { dropNames(names); });
    // Each file is checked as it is listed: refusalOf gives the reason it cannot be converted, or
    // an empty string when it can be.
    fileList->setFileCheck([this](const QString& path) { return refusalOf(path); });
    fileList->setFileNote([](const QString& path) { return passwordNoteOf(path); });
    addFilesButton = makePushButton(tr("Add &Files…"), "addFilesButton");
    addFolderButton = makePushButton(tr("Add Fol&der…"), "addFolderButton");
    addFolderButton->setToolTip(tr("Adds every Access file in a folder and its subfolders"));
    removeButton = makePushButton(tr("&Remove"), "removeButton");
    clearListButton = makePushButton(tr("Clear &List"), "clearListButton");
    samplesButton = makePushButton(tr("Add &Samples"), "samplesButton");
    samplesButton->setToolTip(tr("Adds the sample Access files that come with the program"));
    // A failed write of an option reaches settingWriteFailed, which warns at most once per
    // session.
    outputOptions = std::make_unique<OutputOptions>(
        this, settings_, dialogs_,
        [this](const SettingError& error) { settingWriteFailed(error); });
    startButton = makePushButton(tr("Start &Converting"), "startButton");
    // Start is the only default button. makePushButton turns autoDefault off for every button, and
    // keyPressEvent decides what a plain Return does.
    startButton->setDefault(true);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setFormat(QString()); // an idle bar says nothing
    buildLayout();
    setUpTabOrder();

    // Each handler runs inside guarded together with a phrase naming the action, which becomes the
    // failure's description in the error report.
    connect(addFilesButton, &QPushButton::clicked, this,
            [this] { guarded(tr("Adding files"), [this] { onAddFiles(); }); });
    connect(helpButton, &QPushButton::clicked, this,
            [this] { guarded(tr("Showing the help"), [this] { onHelp(); }); });
    connect(addFolderButton, &QPushButton::clicked, this,
            [this] { guarded(tr("Adding a folder"), [this] { onAddFolder(); }); });
    connect(removeButton, &QPushButton::clicked, this,
            [this] { guarded(tr("Removing a file from the list"), [this] { onRemove(); }); });
    connect(startButton, &QPushButton::clicked, this,
            [this] { guarded(tr("Starting the conversion"), [this] { onStart(); }); });
    connect(clearListButton, &QPushButton::clicked, this,
            [this] { guarded(tr("Clearing the list"), [this] { onClearList(); }); });
    connect(samplesButton, &QPushButton::clicked, this,
            [this] { guarded(tr("Adding the sample files"), [this] { onLoadSamples(); }); });
    fileList->setDetailsHandler([this](int item) {
        guarded(tr("Showing a file's details"), [this, item] { showFileDetails(item); });
    });
    buildMenus();
    setToolTips();
}

MainWindow::~MainWindow() {
    // A run still under way stops at once; its questions to this window are answered (as
    // stops) while the window waits for it.
    closing_ = true;
    requestStop();
    // Waits at most 30000 ms while handling events, so the run's questions can still be answered.
    waitForRunEnd(30000);
    // The explicit reset destroys the conversion thread here, after the wait, and before runHost_,
    // which the reverse declaration order would otherwise destroy first.
    thread_.reset();
}

// With autoDefault off, a focused button does not become the dialog-style default. Return is
// handled in keyPressEvent instead.
QPushButton* MainWindow::makePushButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    showHandOver(button);
    return button;
}

void MainWindow::buildLayout() {
    // Worked size: with an average character width of 7 px and a line spacing of 17 px, the list
    // asks for at least 280 px of width, and for the header plus (17 + 4) × 5 = 105 px plus two
    // frame widths of height.
    const QFontMetrics metrics(font());
    // Room for a few files; the list grows with the window.
    // Room for five files under the header at any scale: the options scroll below it when the
    // window is smaller.
    fileList->setMinimumSize(metrics.averageCharWidth() * 40,
                             fileList->header()->sizeHint().height() +
                                 (metrics.lineSpacing() + 4) * 5 + 2 * fileList->frameWidth());

    // The list, its buttons and the options scroll when the window is too small for them;
    // Start and the progress bar always stay in view below.
    auto* content = new QWidget;
    // content is made without a parent until setWidget below hands it to the scroll area, which
    // then owns it.
    content->setObjectName("optionsContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(addFilesButton);
    top->addWidget(addFolderButton);
    top->addWidget(samplesButton);
    top->addStretch(1);
    top->addWidget(helpButton);
    column->addLayout(top);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(fileList, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(removeButton);
    listButtons->addWidget(clearListButton);
    listButtons->addStretch(1);
    listRow->addLayout(listButtons);
    // The stretch factor 1 gives any spare height to the list row, not to the option groups below
    // it.
    column->addLayout(listRow, 1);
    column->addWidget(outputOptions->saveGroup);
    column->addWidget(outputOptions->documentGroup);
    column->addWidget(outputOptions->previewGroup);

    optionsScroll = new QScrollArea(this);
    optionsScroll->setObjectName("optionsScroll");
    optionsScroll->setWidget(content);
    // A resizable widget follows the viewport's width. Scroll bars appear only once the viewport
    // is smaller than the content's own minimum.
    optionsScroll->setWidgetResizable(true);
    optionsScroll->setFrameShape(QFrame::NoFrame);
    optionsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(optionsScroll, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(progressBar, 1);
    bottom->addWidget(startButton);
    outer->addLayout(bottom);
    // The window's minimum is 50 average characters by 16 lines; below the content's size, the
    // scroll area takes up the difference.
    setMinimumSize(metrics.averageCharWidth() * 50, metrics.lineSpacing() * 16);
}

void MainWindow::setUpTabOrder() {
    const OutputOptions& o = *outputOptions;
    QWidget* order[] = {addFilesButton,
                        addFolderButton,
                        samplesButton,
                        helpButton,
                        fileList,
                        removeButton,
                        clearListButton,
                        o.saveToFolder,
                        o.saveBesideSource,
                        o.outputFolderEdit,
                        o.browseButton,
                        o.carryDesignCheck,
                        o.addKeyColumnsCheck,
                        o.textMappingCheck,
                        o.carryBinaryCheck,
                        o.carryQueriesCheck,
                        o.makeFormsCheck,
                        o.carryModulesCheck,
                        o.engineChoice,
                        o.server->hostEdit,
                        o.server->portEdit,
                        o.server->databaseEdit,
                        o.server->userEdit,
                        o.server->testConnectionButton,
                        o.previewCheck,
                        o.previewPerFile,
                        o.previewPerTable,
                        startButton};
    // Chains setTabOrder over consecutive pairs, starting at 1 so each entry follows the one
    // before it; focus then moves through the array in order. A new control must be inserted here
    // at its place in that order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::guarded(const QString& action, const std::function<void()>& handler) {
    try {
        // ProgramClosing is caught ahead of std::exception, so a close ends the program quietly
        // instead of being reported. Exceptions not derived from std::exception pass out uncaught.
        handler();
    } catch (const ProgramClosing&) {
        QCoreApplication::quit();
    } catch (const std::exception& error) {
        // A handler that throws may leave the busy pointer on (onAddFolder sets it around its
        // walk). Clearing it before the report keeps the list and Clear List usable.
        if (busy_) setBusy(false);
        showErrorReport(dialogs_, this,
                        describeFailure(action, QString::fromStdString(error.what())));
    }
}

QString MainWindow::messageTitle() const {
    return applicationTitle();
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

QString MainWindow::refusalOf(const QString& path) const {
    try {
        // Called only for whether it throws. A SourceError's message becomes the refusal, and a
        // normal return gives an empty string. Other exceptions pass out to the caller.
        AccessFileCheck::inspectFormat(path.toStdString());
    } catch (const SourceError& refused) {
        return QString::fromStdString(refused.what());
    }
    return {};
}

fs::FolderWalk MainWindow::folderWalk() {
    // The walk is given processEvents as its callback, so the window can keep painting and taking
    // input during a long walk.
    return fs::FolderWalk([this] { processEvents(); });
}

void MainWindow::restoreSettings() {
    OutputOptions& o = *outputOptions;
    const QString& folder = environment_.applicationFolder;
    try {
        // A skin that fails to apply only warns; start-up goes on with the rest of the settings.
        applySkin(*this, folder);
    } catch (const std::runtime_error& error) {
        dialogs_.warning(this, messageTitle(), QString::fromStdString(error.what()));
    }
    QStringList unreadable;
    try {
        // Returns the names of options that could not be read. These are passed to o.restore and
        // listed in one warning after it. If this call throws, the list stays empty.
        unreadable = settings_.moveEarlierSettings();
        // The sample snapshot is taken only while the stored sample list is empty.
        if (settings_.sampleFiles().isEmpty()) takeSampleSnapshot(settings_, folder);
    } catch (const SettingError& error) {
        settingWriteFailed(error);
    }
    setWindowTitle(applicationTitle());
    setWindowIcon(applicationIcon());
    setApplicationTitle();

    // The desktop when there is one, else the home folder.
    const QString& desktop = environment_.desktopFolder;
    QString byDefault =
        !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : environment_.homeFolder;
    // The default gets a final slash, e.g. /home/u/Desktop becomes /home/u/Desktop/. An empty home
    // folder stays empty.
    if (!byDefault.isEmpty() && !byDefault.endsWith(QLatin1Char('/'))) byDefault += '/';
    o.outputFolderEdit->setText(settings_.outputFolder(byDefault));
    o.restore(unreadable);
    if (!unreadable.isEmpty())
        dialogs_.warning(this, messageTitle(),
                         tr("Some saved options could not be read; they start as they would the "
                            "first time:\n%1")
                             .arg(unreadable.join(QLatin1Char('\n'))));

    const QByteArray geometry = store_.readGeometry(objectName());
    // centred_ is set only when the saved geometry was applied, so showEvent keeps that position
    // and size instead of computing its own.
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        centred_ = true;
        fitOnScreen(*this); // the screen may be smaller than when the size was saved
    }
}

QString MainWindow::browseStart() const {
    const QString remembered = settings_.lastBrowsedFolder();
    // A remembered folder counts only while it still exists as a folder. Otherwise the output
    // box's text is used if it names a folder, else the home folder; an empty box fails isDir and
    // falls through to home.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    const QString output = outputOptions->outputFolderEdit->text();
    return QFileInfo(output).isDir() ? output : environment_.homeFolder;
}

void MainWindow::rememberBrowsed(const QString& folder) {
    // The in-session folder is updated before the setting is stored, so a failed write still
    // leaves it remembered until the program closes.
    rememberedFolder() = folder;
    try {
        settings_.setLastBrowsedFolder(folder);
    } catch (const SettingError& error) {
        settingWriteFailed(error);
    }
}

void MainWindow::onAddFiles() {
    const QStringList chosen = dialogs_.openFileNames(this, tr("Add Access files"), browseStart(),
                                                      tr("Access databases (*.mdb *.accdb)"));
    // A cancelled dialog gives an empty list and changes nothing, not even the remembered folder.
    if (chosen.isEmpty()) return;
    // The folder of the first chosen file becomes the start of the next dialog.
    rememberBrowsed(QFileInfo(chosen.front()).absolutePath());
    const QStringList paths = pathsFromDialog(chosen);
    for (const QString& path : paths)
        fileList->addFile(path);
    rememberRecent(RecentList::Files, paths);
}

void MainWindow::onHelp() {
    // The help window is made once, owned by this window, and kept. It is placed at its remembered
    // size only while hidden, so an open help window is not moved, only raised and activated.
    if (!helpWindow_) helpWindow_ = new HelpWindow(this);
    if (!helpWindow_->isVisible()) placeAtRememberedSize(*helpWindow_);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void MainWindow::onAddFolder() {
    const QString chosen = browseForFolder(
        dialogs_, this, tr("Choose a folder to add its Access files (subfolders included)"),
        browseStart());
    if (chosen.isEmpty()) return;
    rememberBrowsed(chosen);
    rememberRecent(RecentList::Folders, {chosen});
    // busy_ spans the folder walk and the appending. If either throws, guarded clears the flag
    // again.
    setBusy(true);
    // The walk starts from the chosen folder with a trailing "/". The resulting folder list is
    // what appendAccessFiles reads.
    std::vector<std::string> folders = {chosen.toStdString() + "/"};
    folderWalk().addSubfolders(folders, true);
    appendAccessFiles(*fileList, folders);
    setBusy(false);
}

void MainWindow::onRemove() {
    fileList->removeSelected();
}
void MainWindow::onClearList() {
    // The same test the list is given: clearing is ignored while a folder is walked or a run goes.
    if (!busy_ && !running_) fileList->clearList();
}

void MainWindow::onLoadSamples() {
    loadSampleFiles(*fileList, settings_, dialogs_, this, messageTitle(),
                    environment_.applicationFolder);
}

void MainWindow::dropNames(const QStringList& names) {
    // Drops arrive through the list's handler, not a button, so they are guarded here. Capturing
    // by reference holds because guarded runs the lambda before returning.
    guarded(tr("Adding the dropped files"), [&] {
        auto walk = folderWalk();
        appendDroppedNames(*fileList, names, walk);
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Geometry is stored first, so it is kept even when the close then waits on a run.
    store_.writeGeometry(objectName(), saveGeometry());
    closing_ = true;
    requestStop();
    event->accept();
    // Only a running conversion is waited for, with the window hidden, for at most 30000 ms. The
    // whole application then quits, not just this window.
    if (running_) {
        // The run stops at once; wait for it so that only whole documents remain.
        hide();
        waitForRunEnd(30000);
    }
    QCoreApplication::quit();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the window manager has framed the window, its frame is known: keep it on screen.
    QTimer::singleShot(300, this, [this] {
        if (isVisible() && !isMaximized() && !isFullScreen()) fitOnScreen(*this);
    });
    // Once centred_ is true, from saved geometry or an earlier show, the sizing below is skipped,
    // so it happens at most once.
    if (centred_) return;
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        // The size the controls ask for, as far as the screen allows; the options scroll when
        // it does not. Before the window manager has framed the window its title bar is not
        // known yet: room for one is kept.
        const QRect available = screen->availableGeometry();
        QSize frameExtra = frameGeometry().size() - size();
        // Before framing, the frame's height is not known, so it is estimated as 8 px wide and two
        // text lines plus 8 px high. For a 16 px font that is 2 × 16 + 8 = 40 px.
        if (frameExtra.height() <= 0) frameExtra = QSize(8, fontMetrics().height() * 2 + 8);
        const QSize wanted =
            optionsScroll->widget()->sizeHint() +
            QSize(optionsScroll->verticalScrollBar()->sizeHint().width(), 0) +
            QSize(24, startButton->sizeHint().height() + menuBar->sizeHint().height() + 36);
        // The wanted size is the content's hint, plus a vertical scroll bar's width, plus room for
        // the Start row, the menu bar and fixed margins. It is capped at the available area less
        // the frame, then raised to the minimum size, so the minimum wins on a very small screen.
        resize(wanted.boundedTo(available.size() - frameExtra).expandedTo(minimumSize()));
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        // After centring, the frame is pushed down and right where its top or left would fall
        // outside the available area. This keeps the title bar reachable when the window is larger
        // than the screen.
        frame.moveTop(std::max(frame.top(), available.top()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        move(frame.topLeft());
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape stops a run under way.
    if (event->key() == Qt::Key_Escape && running_) {
        requestStop();
        event->accept();
        return;
    }
    // Return presses the button that has the focus (Start takes its own). Anywhere else it
    // does nothing: a drop-down, a check box or the folder box never starts a run by accident
    // (Ctrl+Return, in the File menu, starts from anywhere).
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        // A focus widget that is not a button, or a disabled button, is ignored. The key is still
        // accepted, so it does not pass on to the parent.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    // Every other key, including Escape while no run goes, gets QWidget's default handling.
    QWidget::keyPressEvent(event);
}

} // namespace varrowmere
