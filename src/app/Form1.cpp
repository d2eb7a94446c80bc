/*
 * Builds the main window entirely in code and acts as the ConversionHost through which driver_
 * reads the file list and options and reports progress back. Button handlers run inside guarded,
 * and most split their work into numbered ErrorTrap steps built on the window's error reporter.
 * closing_ is the shared stop signal: closeEvent sets it, and from then on processEvents,
 * showMessage, showPreview and the error reporter throw ProgramClosing, which guarded turns into
 * an application quit. mousePointer_ serves both as the shown cursor and as the busy flag that
 * blocks clearing the list.
 */
#include "Form1.h"

#include "Appearance.h"
#include "ApplicationErrorReport.h"
#include "ApplicationTitle.h"
#include "ProgramClosing.h"
#include "SampleFiles.h"
#include "filelist/BrowseForFolder.h"
#include "filelist/FileListAdders.h"
#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"
#include "platform/qt/DataFolder.h"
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

Form1::Environment Form1::Environment::standard() {
    return {dataFolder(),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)};
}

// CustomizeWindowHint drops the default decorations, so the window gets exactly the listed ones:
// title, system menu, minimize and close, with no maximize button.
Form1::Form1(WorkState& state, Dialogs& dialogs, ConversionEngine engine, Environment environment,
             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      state_(state), dialogs_(dialogs), environment_(std::move(environment)),
      driver_(state, std::move(engine)) {
    setObjectName("Form1");
    // Every size and position on this window is given in twips and converted to pixels.
    resize(twipsToPixels(8040), twipsToPixels(8355));
    setFont(captionFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Mouse tracking plus the filter on the window itself let eventFilter see moves with no button
    // held, which is what drives the hand and arrow pointers.
    setMouseTracking(true);
    installEventFilter(this);

    ListView1 = new FileListView(this);
    ListView1->setObjectName("ListView1");
    ListView1->setGeometry(twipsRect(120, 630, 7800, 2535));
    ListView1->setToolTip("Drag and drop files here. Double-click item to remove it. Move | line "
                          "to right and out of window to reveal full names.");
    ListView1->setHeaderHidden(false);
    // The label stays empty until Form_Load puts in the real caption and column width.
    ListView1->setHeaderLabels({QString()});
    // The list asks the window whether it is busy, and on its own mouse moves it applies the arrow
    // rule.
    ListView1->setBusyTest([this] { return mousePointer_ == Pointer::Busy; });
    ListView1->setPointerRule([this] { applyPointerRule(false); });
    ListView1->setDragPointerFile(environment_.applicationFolder + DragPointerFile);
    ListView1->setDropHandler([this](const QStringList& names) { dropNames(names); });

    PushButton1 =
        makePushButton("Add MDB/ACCDB File(s)", twipsRect(120, 3250, 3840, 405), "PushButton1");
    PushButton6 = makePushButton("Add All Access File(s) In Folder",
                                 twipsRect(4080, 3250, 3840, 405), "PushButton6");
    PushButton9 = makePushButton("Clear List", twipsRect(120, 3760, 3840, 405), "PushButton9");
    PushButton10 = makePushButton("Load Sample/Example Files", twipsRect(4080, 3760, 3840, 405),
                                  "PushButton10");
    // This must exist before the filter setup below and before setUpTabOrder, which both
    // dereference it. It shares the window's settings, dialogs and error reporter.
    outputOptions = std::make_unique<OutputOptions>(this, settings_, dialogs_, errorReporter());
    PushButton7 =
        makePushButton("Start Converting", twipsRect(120, 7290, 7800, 405), "PushButton7");
    PushButton5 = makePushButton("Help", twipsRect(120, 120, 7800, 405), "PushButton5");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(twipsRect(120, 7810, 7800, 405));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setAlignment(Qt::AlignCenter);
    ProgressBar1->setFormat("Progress Bar");
    // The Options button and the three frames are watched as well, so moves over them reach
    // eventFilter just like moves over this window's own buttons.
    outputOptions->PushButton11->installEventFilter(this);
    outputOptions->PushButton11->setMouseTracking(true);
    for (QGroupBox* frame : {outputOptions->Frame2, outputOptions->Frame3, outputOptions->Frame4}) {
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
    }
    setUpTabOrder();

    // Each click runs inside guarded, so a ProgramClosing thrown while the window is closing quits
    // the application instead of escaping a Qt slot.
    connect(PushButton1, &QPushButton::clicked, this,
            [this] { guarded([this] { PushButton1_Click(); }); });
    connect(PushButton5, &QPushButton::clicked, this,
            [this] { guarded([this] { PushButton5_Click(); }); });
    connect(PushButton6, &QPushButton::clicked, this,
            [this] { guarded([this] { PushButton6_Click(); }); });
    connect(PushButton7, &QPushButton::clicked, this,
            [this] { guarded([this] { PushButton7_Click(); }); });
    connect(PushButton9, &QPushButton::clicked, this,
            [this] { guarded([this] { PushButton9_Click(); }); });
    connect(PushButton10, &QPushButton::clicked, this,
            [this] { guarded([this] { PushButton10_Click(); }); });
}

Form1::~Form1() = default;

QPushButton* Form1::makePushButton(const QString& caption, const QRect& where, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(where);
    button->setFont(pushButtonFont());
    button->setMouseTracking(true);
    button->setAutoDefault(false);
    button->installEventFilter(this);
    return button;
}

void Form1::setUpTabOrder() {
    const OutputOptions& o = *outputOptions;
    QWidget* order[] = {ListView1, PushButton1, PushButton6, PushButton9,   PushButton10,
                        o.Check1,  o.Option1,   o.Option2,   PushButton7,   PushButton5,
                        o.Option4, o.Option3,   o.Text1,     o.PushButton11};
    // Links consecutive pairs: 14 controls give 13 setTabOrder calls, from ListView1 through to
    // PushButton11.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Only ProgramClosing is caught here; any other exception passes on to the caller.
void Form1::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ProgramClosing&) {
        QCoreApplication::quit();
    }
}

ErrorReporter Form1::errorReporter() {
    return [this](const std::string& description, const std::string& location, int line) {
        // After a close the reporter shows no dialog but throws instead, so whatever code is still
        // running unwinds back to guarded.
        if (closing_) throw ProgramClosing{};
        ReportApplicationError(dialogs_, this, description, location, line);
    };
}

fs::FolderWalk Form1::folderWalk() {
    // The walk pumps events through processEvents, so a close during a long folder walk stops it
    // with ProgramClosing.
    return fs::FolderWalk(errorReporter(), [this] { processEvents(); });
}

void Form1::Form_Load() {
    ErrorTrap trap(errorReporter(), windowLocation("Form1", "Form_Load"));
    OutputOptions& o = *outputOptions;
    const QString& folder = environment_.applicationFolder;
    trap.step(100, [&] { ApplySkin(*this, folder); });
    trap.step(102, [&] {
        const QString hand = folder + HandPointerFile;
        // A missing hand-pointer file is allowed and leaves handPointer_ empty. A file that is
        // there but cannot be loaded is an error.
        if (!fs::PathExists(hand.toStdString())) return;
        handPointer_ = loadPointerFile(hand);
        if (!handPointer_) throw std::runtime_error("Invalid picture: " + hand.toStdString());
    });
    // The sample snapshot is taken only while no Snapshot setting is stored.
    if (trap.test(104, [&] { return settings_.ReadSetting("Snapshot", "").isEmpty(); }))
        trap.step(106, [&] { TakeSampleSnapshot(settings_, folder, [this] { processEvents(); }); });
    trap.step(108, [&] {
        setWindowTitle(QString::fromUtf8(ProductTitle.data(), qsizetype(ProductTitle.size())));
        setWindowIcon(applicationIcon());
    });
    trap.step(110, [&] { SetApplicationTitle(); });
    trap.step(112, [&] {
        ListView1->setHeaderLabels({"MS Access File(s)"});
        ListView1->setColumnWidth(0, twipsToPixels(7000));
    });
    trap.step(114, [&] {
        // With no desktop folder this step fails and Text1 is left as it was. Otherwise the
        // default output folder is the desktop with a trailing "/".
        if (environment_.desktopFolder.isEmpty())
            throw std::runtime_error("The desktop folder cannot be found");
        const QString desktop = environment_.desktopFolder + "/";
        o.Text1->setText(settings_.ReadSetting("Text1", desktop));
    });
    trap.step(116, [&] {
        // Settings are stored as text, and the defaults given here are what a missing key yields
        // before conversion. For example, Option1 "1" means checked.
        o.setCheck1Value(SettingsStore::toWholeNumber(settings_.ReadSetting("Check1", "1")));
    });
    trap.step(118, [&] {
        o.Option1->setChecked(SettingsStore::toBoolean(settings_.ReadSetting("Option1", "1")));
    });
    trap.step(120, [&] {
        o.Option2->setChecked(SettingsStore::toBoolean(settings_.ReadSetting("Option2", "0")));
    });
    trap.step(122, [&] {
        o.Option3->setChecked(SettingsStore::toBoolean(settings_.ReadSetting("Option3", "1")));
    });
    trap.step(124, [&] {
        o.Option4->setChecked(SettingsStore::toBoolean(settings_.ReadSetting("Option4", "0")));
    });
    // These run after every setting is restored, so they work from the loaded values.
    trap.step(126, [&] { o.enableFrame4(); });
    trap.step(128, [&] { o.Check1_Click(); });
}

void Form1::PushButton1_Click() {
    ErrorTrap trap(errorReporter(), windowLocation("Form1", "PushButton1_Click"));
    QStringList chosen;
    bool tooMany = false;
    trap.step(100, [&] {
        chosen = dialogs_.openFileNames(this, "Add File(s) - Hold Ctrl to select multiple files",
                                        QString(), "MS Access Files (*.mdb *.accdb)");
        // Too many names is checked before emptiness: it shows a message and adds nothing, even
        // though files were chosen.
        tooMany = dialogSelectionLength(chosen) > OpenFileCapacity;
    });
    if (tooMany) {
        dialogs_.information(this, ApplicationTitle(), TooManyFilesMessage);
        return;
    }
    // A cancelled dialog returns an empty list, which ends the handler here.
    if (!trap.test(102, [&] { return !chosen.isEmpty(); })) return;
    trap.step(104, [&] {
        for (const QString& path : pathsFromDialog(chosen))
            ListView1->append(path);
    });
}

void Form1::PushButton5_Click() {
    ErrorTrap trap(errorReporter(), windowLocation("Form1", "PushButton5_Click"));
    trap.step(100, [&] {
        dialogs_.information(this, ApplicationTitle(), QString::fromStdString(helpText()));
    });
}

void Form1::PushButton6_Click() {
    ErrorTrap trap(errorReporter(), windowLocation("Form1", "PushButton6_Click"));
    QString chosen;
    std::vector<std::string> folders;
    // RememberedFolder() is assigned through, so the stored LastFolderDot value becomes the folder
    // browser's starting point each time.
    trap.step(100, [&] { RememberedFolder() = settings_.ReadSetting("LastFolderDot", ""); });
    trap.step(102, [&] {
        chosen = BrowseForFolder(dialogs_, this, "Please select folder:", RememberedFolder());
    });
    if (!trap.test(104, [&] { return !chosen.isEmpty(); })) return;
    // The busy pointer doubles as the busy flag for the whole walk and the appending that follows.
    trap.step(106, [&] { setMousePointer(Pointer::Busy); });
    trap.step(108, [&] { folders = {chosen.toStdString() + "/"}; });
    trap.step(110, [&] { folderWalk().GetSubDirectories2016(folders, true); });
    appendAccessFiles(*ListView1, folders, trap, 112);
    trap.step(116, [&] { setMousePointer(Pointer::Default); });
}

void Form1::PushButton7_Click() {
    // The conversion is run entirely by the driver, with this window as its host.
    driver_.PushButton7_Click(*this);
}

void Form1::PushButton9_Click() {
    ErrorTrap trap(errorReporter(), windowLocation("Form1", "PushButton9_Click"));
    // While busy, for example during the folder walk of PushButton6, Clear List does nothing.
    if (trap.test(100, [&] { return mousePointer_ != Pointer::Busy; }))
        trap.step(102, [&] { ListView1->clearList(); });
}

void Form1::PushButton10_Click() {
    ErrorTrap trap(errorReporter(), windowLocation("Form1", "PushButton10_Click"));
    trap.step(100, [&] {
        LoadSampleFiles(*ListView1, settings_, dialogs_, this, ApplicationTitle(),
                        environment_.applicationFolder, [this] { processEvents(); });
    });
}

void Form1::dropNames(const QStringList& names) {
    // Drops arrive from the list's handler rather than a button connection, so they need their own
    // guard.
    guarded([&] {
        auto walk = folderWalk();
        appendDroppedNames(*ListView1, names, walk);
    });
}

void Form1::setMousePointer(int code) {
    mousePointer_ = code;
    // mousePointer_ records the requested code even when Custom has no hand pointer to show and
    // the cursor falls back to the default.
    if (code == Pointer::Busy)
        setCursor(Qt::WaitCursor);
    else if (code == Pointer::Custom && handPointer_)
        setCursor(*handPointer_);
    else
        unsetCursor();
}

void Form1::applyPointerRule(bool overPushButton) {
    // Busy is never replaced by the hover rule; only setBusy or setMousePointer ends it.
    if (mousePointer_ == Pointer::Busy) return;
    const int wanted = overPushButton ? Pointer::Custom : Pointer::Default;
    // The cursor is set only on a change, so a stream of moves over one button does not reset it
    // each time.
    if (wanted != mousePointer_) setMousePointer(wanted);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // A move that a control ignores reaches its parents as well: decide by what lies under the
    // pointer, and leave the pointer alone over controls without a mouse-move handler.
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // childAt works in this window's coordinates, so the global position is mapped first. The
        // widget found may be a control inside a frame.
        QWidget* under = childAt(mapFromGlobal(move->globalPosition().toPoint()));
        if (qobject_cast<QPushButton*>(under))
            applyPointerRule(true);
        else if (!under || under == outputOptions->Frame2 || under == outputOptions->Frame3 ||
                 under == outputOptions->Frame4)
            applyPointerRule(false);
    }
    // Nothing is consumed here; the event still goes on to its target.
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // closing_ is set before quitting so that code inside a nested processEvents call sees it and
    // unwinds.
    closing_ = true;
    event->accept();
    QCoreApplication::quit();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centring happens on the first show only; later shows keep wherever the user moved the
    // window.
    if (centred_) return;
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

int Form1::fileCount() {
    return ListView1->count();
}

std::string Form1::fileAt(int index) {
    return ListView1->text(index).toStdString();
}

ConversionOptions Form1::options() {
    return outputOptions->options();
}

// The bar's range is 0 to 100, set in the constructor, and QProgressBar ignores a value outside
// it.
void Form1::setProgressValue(int percent) {
    ProgressBar1->setValue(percent);
}

void Form1::setProgressText(const std::string& text) {
    // One line on the bar: a long path loses its middle. The bar replaces %p, %v and %m in its
    // format: an invisible joiner after every "%" keeps a path such as "/data/50%men.mdb" whole.
    const QString line = ProgressBar1->fontMetrics().elidedText(
        QString::fromStdString(text), Qt::ElideMiddle, ProgressBar1->width() - 12);
    ProgressBar1->setFormat(QString(line).replace("%", QString("%") + QChar(0x2060)));
}

void Form1::setBusy(bool busy) {
    setMousePointer(busy ? Pointer::Busy : Pointer::Default);
}

void Form1::processEvents() {
    // The flag is tested twice: there is no pumping once closed, and a close that arrives during
    // the pumping is noticed at once.
    if (!closing_) QCoreApplication::processEvents();
    if (closing_) throw ProgramClosing{};
}

void Form1::showMessage(const std::string& text) {
    if (closing_) throw ProgramClosing{};
    dialogs_.information(this, ApplicationTitle(), QString::fromStdString(text));
}

// This goes through errorReporter, so during a close it throws instead of showing a dialog.
void Form1::reportError(const std::string& description, const std::string& location, int line) {
    errorReporter()(description, location, line);
}

void Form1::showPreview() {
    // With no preview window set, nothing is shown. A close while the modal preview was open
    // unwinds after it returns.
    if (showPreview_) showPreview_();
    if (closing_) throw ProgramClosing{};
}

} // namespace varrowmere
