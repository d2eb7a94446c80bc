#include "MainWindow.h"

#include "Appearance.h"
#include "ApplicationErrorReport.h"
#include "ProgramClosing.h"
#include "SampleFiles.h"
#include "filelist/BrowseForFolder.h"
#include "filelist/FileListAdders.h"
#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"
#include "platform/qt/DataFolder.h"
#include "platform/qt/ApplicationTitle.h"
#include "platform/qt/PointerFile.h"
#include "platform/qt/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <stdexcept>

namespace varrowmere {

MainWindow::Environment MainWindow::Environment::standard() {
    return {dataFolder(),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)};
}

MainWindow::MainWindow(PreviewSession& state, Dialogs& dialogs, ConversionEngine engine,
                       Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      state_(state), dialogs_(dialogs), environment_(std::move(environment)),
      driver_(state, std::move(engine)) {
    setObjectName("MainWindow");
    resize(twipsToPixels(8040), twipsToPixels(8355));
    setFont(captionFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setMouseTracking(true);
    installEventFilter(this);

    fileList = new FileListView(this);
    fileList->setObjectName("ListView1");
    fileList->setGeometry(twipsRect(120, 630, 7800, 2535));
    fileList->setToolTip("Drag and drop files here. Double-click item to remove it. Move | line "
                         "to right and out of window to reveal full names.");
    fileList->setHeaderHidden(false);
    fileList->setHeaderLabels({QString()});
    fileList->setBusyTest([this] { return mousePointer_ == Pointer::Busy; });
    fileList->setPointerRule([this] { applyPointerRule(false); });
    fileList->setDragPointerFile(environment_.applicationFolder + DragPointerFile);
    fileList->setDropHandler([this](const QStringList& names) { dropNames(names); });

    addFilesButton =
        makePushButton("Add MDB/ACCDB File(s)", twipsRect(120, 3250, 3840, 405), "PushButton1");
    addFolderButton = makePushButton("Add All Access File(s) In Folder",
                                     twipsRect(4080, 3250, 3840, 405), "PushButton6");
    clearListButton = makePushButton("Clear List", twipsRect(120, 3760, 3840, 405), "PushButton9");
    samplesButton = makePushButton("Load Sample/Example Files", twipsRect(4080, 3760, 3840, 405),
                                   "PushButton10");
    outputOptions = std::make_unique<OutputOptions>(this, settings_, dialogs_, errorReporter());
    startButton =
        makePushButton("Start Converting", twipsRect(120, 7290, 7800, 405), "PushButton7");
    helpButton = makePushButton("Help", twipsRect(120, 120, 7800, 405), "PushButton5");
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("ProgressBar1");
    progressBar->setGeometry(twipsRect(120, 7810, 7800, 405));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setFormat("Progress Bar");
    outputOptions->browseButton->installEventFilter(this);
    outputOptions->browseButton->setMouseTracking(true);
    for (QGroupBox* frame :
         {outputOptions->previewGroup, outputOptions->saveGroup, outputOptions->folderGroup}) {
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
    }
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

MainWindow::~MainWindow() = default;

QPushButton* MainWindow::makePushButton(const QString& caption, const QRect& where,
                                        const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(where);
    button->setFont(pushButtonFont());
    button->setMouseTracking(true);
    button->setAutoDefault(false);
    button->installEventFilter(this);
    return button;
}

void MainWindow::setUpTabOrder() {
    const OutputOptions& o = *outputOptions;
    QWidget* order[] = {fileList,           addFilesButton, addFolderButton,    clearListButton,
                        samplesButton,      o.previewCheck, o.previewPerFile,   o.previewPerTable,
                        startButton,        helpButton,     o.saveBesideSource, o.saveToFolder,
                        o.outputFolderEdit, o.browseButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ProgramClosing&) {
        QCoreApplication::quit();
    }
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
    trap.step(102, [&] {
        const QString hand = folder + HandPointerFile;
        if (!fs::pathExists(hand.toStdString())) return;
        handPointer_ = loadPointerFile(hand);
        if (!handPointer_) throw std::runtime_error("Invalid picture: " + hand.toStdString());
    });
    if (trap.test(104, [&] { return settings_.readSetting("Snapshot", "").isEmpty(); }))
        trap.step(106, [&] { takeSampleSnapshot(settings_, folder, [this] { processEvents(); }); });
    trap.step(108, [&] {
        setWindowTitle(QString::fromUtf8(ProductTitle.data(), qsizetype(ProductTitle.size())));
        setWindowIcon(applicationIcon());
    });
    trap.step(110, [&] { setApplicationTitle(); });
    trap.step(112, [&] {
        fileList->setHeaderLabels({"MS Access File(s)"});
        fileList->setColumnWidth(0, twipsToPixels(7000));
    });
    trap.step(114, [&] {
        if (environment_.desktopFolder.isEmpty())
            throw std::runtime_error("The desktop folder cannot be found");
        const QString desktop = environment_.desktopFolder + "/";
        o.outputFolderEdit->setText(settings_.readSetting("Text1", desktop));
    });
    trap.step(116, [&] {
        o.setPreviewCheckValue(SettingsStore::toWholeNumber(settings_.readSetting("Check1", "1")));
    });
    trap.step(118, [&] {
        o.previewPerFile->setChecked(
            SettingsStore::toBoolean(settings_.readSetting("Option1", "1")));
    });
    trap.step(120, [&] {
        o.previewPerTable->setChecked(
            SettingsStore::toBoolean(settings_.readSetting("Option2", "0")));
    });
    trap.step(122, [&] {
        o.saveToFolder->setChecked(SettingsStore::toBoolean(settings_.readSetting("Option3", "1")));
    });
    trap.step(124, [&] {
        o.saveBesideSource->setChecked(
            SettingsStore::toBoolean(settings_.readSetting("Option4", "0")));
    });
    trap.step(126, [&] { o.enableFolderGroup(); });
    trap.step(128, [&] { o.onPreviewToggled(); });
}

void MainWindow::onAddFiles() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onAddFiles"));
    QStringList chosen;
    bool tooMany = false;
    trap.step(100, [&] {
        chosen = dialogs_.openFileNames(this, "Add File(s) - Hold Ctrl to select multiple files",
                                        QString(), "MS Access Files (*.mdb *.accdb)");
        tooMany = dialogSelectionLength(chosen) > OpenFileCapacity;
    });
    if (tooMany) {
        dialogs_.information(this, applicationTitle(), TooManyFilesMessage);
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
        dialogs_.information(this, applicationTitle(), QString::fromStdString(helpText()));
    });
}

void MainWindow::onAddFolder() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onAddFolder"));
    QString chosen;
    std::vector<std::string> folders;
    trap.step(100, [&] { rememberedFolder() = settings_.readSetting("LastFolderDot", ""); });
    trap.step(102, [&] {
        chosen = browseForFolder(dialogs_, this, "Please select folder:", rememberedFolder());
    });
    if (!trap.test(104, [&] { return !chosen.isEmpty(); })) return;
    trap.step(106, [&] { setMousePointer(Pointer::Busy); });
    trap.step(108, [&] { folders = {chosen.toStdString() + "/"}; });
    trap.step(110, [&] { folderWalk().addSubfolders(folders, true); });
    appendAccessFiles(*fileList, folders, trap, 112);
    trap.step(116, [&] { setMousePointer(Pointer::Default); });
}

void MainWindow::onStart() {
    driver_.run(*this);
}

void MainWindow::onClearList() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onClearList"));
    if (trap.test(100, [&] { return mousePointer_ != Pointer::Busy; }))
        trap.step(102, [&] { fileList->clearList(); });
}

void MainWindow::onLoadSamples() {
    ErrorTrap trap(errorReporter(), windowLocation("MainWindow", "onLoadSamples"));
    trap.step(100, [&] {
        loadSampleFiles(*fileList, settings_, dialogs_, this, applicationTitle(),
                        environment_.applicationFolder, [this] { processEvents(); });
    });
}

void MainWindow::dropNames(const QStringList& names) {
    guarded([&] {
        auto walk = folderWalk();
        appendDroppedNames(*fileList, names, walk);
    });
}

void MainWindow::setMousePointer(int code) {
    mousePointer_ = code;
    if (code == Pointer::Busy)
        setCursor(Qt::WaitCursor);
    else if (code == Pointer::Custom && handPointer_)
        setCursor(*handPointer_);
    else
        unsetCursor();
}

void MainWindow::applyPointerRule(bool overPushButton) {
    if (mousePointer_ == Pointer::Busy) return;
    const int wanted = overPushButton ? Pointer::Custom : Pointer::Default;
    if (wanted != mousePointer_) setMousePointer(wanted);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A move that a control ignores reaches its parents as well: decide by what lies under the
    // pointer, and leave the pointer alone over controls without a mouse-move handler.
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        QWidget* under = childAt(mapFromGlobal(move->globalPosition().toPoint()));
        if (qobject_cast<QPushButton*>(under))
            applyPointerRule(true);
        else if (!under || under == outputOptions->previewGroup ||
                 under == outputOptions->saveGroup || under == outputOptions->folderGroup)
            applyPointerRule(false);
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    closing_ = true;
    event->accept();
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

void MainWindow::setProgressText(const std::string& text) {
    // One line on the bar: a long path loses its middle. The bar replaces %p, %v and %m in its
    // format: an invisible joiner after every "%" keeps a path such as "/data/50%men.mdb" whole.
    const QString line = progressBar->fontMetrics().elidedText(
        QString::fromStdString(text), Qt::ElideMiddle, progressBar->width() - 12);
    progressBar->setFormat(QString(line).replace("%", QString("%") + QChar(0x2060)));
}

void MainWindow::setBusy(bool busy) {
    setMousePointer(busy ? Pointer::Busy : Pointer::Default);
}

void MainWindow::processEvents() {
    if (!closing_) QCoreApplication::processEvents();
    if (closing_) throw ProgramClosing{};
}

void MainWindow::showMessage(const std::string& text) {
    if (closing_) throw ProgramClosing{};
    dialogs_.information(this, applicationTitle(), QString::fromStdString(text));
}

void MainWindow::reportError(const Fault& fault) {
    errorReporter()(fault.cause, fault.location, fault.line);
}

PreviewDecision MainWindow::showPreview(StatementRunner& runner) {
    const PreviewDecision decision = showPreview_ ? showPreview_(runner) : PreviewDecision::Stop;
    if (closing_) throw ProgramClosing{};
    return decision;
}

} // namespace varrowmere
