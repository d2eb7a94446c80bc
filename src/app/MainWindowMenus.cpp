// The main window's menu bar (File, Edit, Tools, Help), its tooltips, the recent files and
// folders, the About box and a file's details.

#include "MainWindow.h"
#include "filelist/FileListAdders.h"
#include "platform/qt/ApplicationTitle.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace varrowmere {

namespace {

constexpr int RecentKept = 10;
// The data of the menu entry "Ask Each Time"; the others hold their ExistingDocuments.
constexpr int AskEachTime = -1;

} // namespace

// Builds the File, Edit, Tools and Help menus. Most entries click the window's own buttons, so a
// menu entry and its button share one handler. The buttons and fileList must already exist,
// because their pointers are used here as receivers.
void MainWindow::buildMenus() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    // The layout must already be set, since its menu bar slot is filled here.
    layout()->setMenuBar(menuBar);

    QMenu* file = menuBar->addMenu(tr("&File"));
    file->addAction(tr("Add &Files…"), QKeySequence::Open, addFilesButton, &QPushButton::click);
    file->addAction(tr("Add Fol&der…"), addFolderButton, &QPushButton::click);
    file->addAction(tr("Add &Samples"), samplesButton, &QPushButton::click);
    recentFilesMenu = file->addMenu(tr("&Recent Files"));
    recentFilesMenu->setObjectName("recentFilesMenu");
    recentFoldersMenu = file->addMenu(tr("Recent F&olders"));
    recentFoldersMenu->setObjectName("recentFoldersMenu");
    // Each recent menu is rebuilt from the settings just before it opens, so it shows the latest
    // list without anything having to keep it in step.
    connect(recentFilesMenu, &QMenu::aboutToShow, this,
            [this] { fillRecentMenu(recentFilesMenu, RecentList::Files); });
    connect(recentFoldersMenu, &QMenu::aboutToShow, this,
            [this] { fillRecentMenu(recentFoldersMenu, RecentList::Folders); });
    file->addSeparator();
    startAction = file->addAction(tr("Start &Converting"), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                  startButton, &QPushButton::click);
    // This replaces the single shortcut given above with two: Ctrl with the main Return key and
    // Ctrl with the keypad Enter.
    startAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    // Escape itself is the window's (keyPressEvent): a shortcut would take it from dialogs.
    QAction* stop = file->addAction(tr("S&top Converting") + QStringLiteral("\tEsc"), this,
                                    [this] { requestStop(); });
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    // The Start and Stop entries are enabled from running_ each time the menu opens, rather than
    // being updated as a run starts and ends.
    connect(file, &QMenu::aboutToShow, this, [this, stop] {
        startAction->setEnabled(!running_);
        stop->setEnabled(running_);
    });

    QMenu* edit = menuBar->addMenu(tr("&Edit"));
    undoRemovalAction =
        edit->addAction(tr("&Undo Removal"), QKeySequence::Undo, this, [this] { onUndoRemoval(); });
    undoRemovalAction->setEnabled(false);
    // Undo Removal follows the file list's own undo state whenever its removals change.
    connect(fileList, &FileListView::removalsChanged, this,
            [this] { undoRemovalAction->setEnabled(fileList->canUndoRemoval()); });
    edit->addSeparator();
    QAction* details = edit->addAction(tr("File &Details…"), this, [this] {
        if (QTreeWidgetItem* item = fileList->currentItem())
            showFileDetails(fileList->indexOfTopLevelItem(item) + 1);
    });
    QAction* remove =
        edit->addAction(tr("&Remove from List") + QLatin1Char('\t') +
                            QKeySequence(QKeySequence::Delete).toString(QKeySequence::NativeText),
                        removeButton, &QPushButton::click);
    edit->addAction(tr("&Clear List"), clearListButton, &QPushButton::click);
    connect(edit, &QMenu::aboutToShow, this, [this, details, remove] {
        // An item can be current without being selected; both are needed before details or removal
        // are offered.
        const bool chosen = fileList->currentItem() && fileList->currentItem()->isSelected();
        details->setEnabled(chosen);
        remove->setEnabled(chosen && !running_);
    });

    QMenu* tools = menuBar->addMenu(tr("&Tools"));
    QMenu* existing = tools->addMenu(tr("When &Documents Exist Already"));
    existingDocumentsChoice = new QActionGroup(this);
    // The nullopt entry stands for asking each time, so it is the one checked when nothing has
    // been stored.
    const std::pair<const char*, std::optional<ExistingDocuments>> choices[] = {
        {QT_TR_NOOP("&Ask Each Time"), std::nullopt},
        {QT_TR_NOOP("&Replace Them"), ExistingDocuments::Replace},
        {QT_TR_NOOP("&Keep Both (the New Ones Get New Names)"), ExistingDocuments::KeepBoth},
        {QT_TR_NOOP("&Skip Those Files"), ExistingDocuments::Skip}};
    const std::optional<ExistingDocuments> chosen = storedExistingDocuments();
    for (const auto& [caption, value] : choices) {
        QAction* action = existing->addAction(tr(caption));
        action->setCheckable(true);
        // The optionals are compared directly: a nullopt stored choice checks only the Ask Each
        // Time entry.
        action->setChecked(value == chosen);
        // askAboutExistingDocuments matches data().toInt() against int(existingDocuments_) to
        // recheck a remembered choice. AskEachTime must therefore differ from every
        // ExistingDocuments value's int.
        action->setData(value ? int(*value) : AskEachTime);
        existingDocumentsChoice->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, value = value] { chooseExistingDocuments(value); });
    }
    tools->addAction(tr("Show the Last &Results"), this, [this] {
        // Nothing is shown until a results view has been made by a run.
        if (resultsView_) showResults(results_);
    });

    QMenu* help = menuBar->addMenu(tr("&Help"));
    helpAction =
        help->addAction(tr("&Help"), QKeySequence::HelpContents, helpButton, &QPushButton::click);
    // setShortcut replaces the HelpContents key with F1 alone. WindowShortcut keeps F1 active
    // anywhere within this window.
    helpAction->setShortcut(Qt::Key_F1);
    helpAction->setShortcutContext(Qt::WindowShortcut);
    aboutAction = help->addAction(tr("&About %1").arg(QStringLiteral("Varrowmere")), this, [this] {
        guarded(tr("Showing the About box"), [this] { onAbout(); });
    });
}

void MainWindow::setToolTips() {
    removeButton->setToolTip(tr("Removes the chosen file from the list (Delete); Edit > Undo "
                                "Removal puts it back"));
    clearListButton->setToolTip(tr("Empties the list; Edit > Undo Removal puts the files back"));
    startButton->setToolTip(tr("Converts every file of the list (Ctrl+Return)"));
    helpButton->setToolTip(tr("How the program works (F1)"));
}

// A stored value this code cannot read is treated as Ask Each Time instead of failing.
std::optional<ExistingDocuments> MainWindow::storedExistingDocuments() const {
    try {
        return settings_.existingDocuments();
    } catch (const SettingError&) {
        return std::nullopt; // a choice this version does not know: ask
    }
}

// Passing nullopt stores Ask Each Time. A failed write is reported, not thrown.
void MainWindow::chooseExistingDocuments(std::optional<ExistingDocuments> value) {
    try {
        settings_.setExistingDocuments(value);
    } catch (const SettingError& error) {
        settingWriteFailed(error);
    }
}

// Walking paths from the back leaves the first path at the front, and each one present already is
// moved rather than duplicated. For example, with recent [a,b,c] and paths [c,d], d gives
// [d,a,b,c] and then c gives [c,d,a,b].
void MainWindow::rememberRecent(RecentList key, const QStringList& paths) {
    QStringList recent = settings_.recent(key);
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        recent.removeAll(*it);
        recent.prepend(*it);
    }
    // Only the RecentKept newest entries are kept; the oldest fall off the end.
    while (recent.size() > RecentKept)
        recent.removeLast();
    try {
        settings_.setRecent(key, recent);
    } catch (const SettingError& error) {
        settingWriteFailed(error);
    }
}

void MainWindow::fillRecentMenu(QMenu* menu, RecentList key) {
    menu->clear();
    const QStringList recent = settings_.recent(key);
    for (const QString& path : recent)
        menu->addAction(path, this, [this, key, path] {
            guarded(tr("Adding a recent file"), [&] { openRecent(key, path); });
        });
    // An empty list gets a disabled placeholder so the submenu never opens blank.
    if (recent.isEmpty()) menu->addAction(tr("(none)"))->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction(tr("&Clear This List"), this, [this, key] {
        try {
            settings_.setRecent(key, {});
        } catch (const SettingError& error) {
            settingWriteFailed(error);
        }
    });
    // Clearing is offered only when there is something to clear.
    clear->setEnabled(!recent.isEmpty());
}

// Adds a recent file or folder again and moves it to the front of its list. A path that has gone
// is reported and dropped from the list instead.
void MainWindow::openRecent(RecentList key, const QString& path) {
    const bool folder = key == RecentList::Folders;
    const QFileInfo info(path);
    // The path must still be of its list's kind: a file path that is now a folder counts as gone.
    if (folder ? !info.isDir() : !info.isFile()) {
        dialogs_.warning(this, messageTitle(),
                         (folder ? tr("The folder “%1” is no longer there.")
                                 : tr("The file “%1” is no longer there."))
                             .arg(path));
        QStringList recent = settings_.recent(key);
        recent.removeAll(path);
        try {
            settings_.setRecent(key, recent);
        } catch (const SettingError& error) {
            settingWriteFailed(error);
        }
        return;
    }
    if (folder) {
        // A folder goes through dropNames, the same path a dropped folder takes.
        dropNames({path});
    } else {
        fileList->addFile(path);
    }
    // A successful add moves the path to the front of its list, as rememberRecent does.
    rememberRecent(key, {path});
}

void MainWindow::onUndoRemoval() {
    // The file list is left as it is while a run is reading it.
    if (!running_) fileList->undoRemoval();
}

void MainWindow::onAbout() {
    const QString text =
        tr("%1 %2\n\nMoves Microsoft Access databases (.mdb, .accdb) into LibreOffice Base "
           "documents.\n\nIt works with:\n"
           "• HSQLDB 1.8 (HSQLDB licence, BSD style), in a Java runtime (GPL 2 with the "
           "Classpath Exception)\n"
           "• Firebird 3 (Initial Developer's Public Licence and InterBase Public Licence)\n"
           "• PostgreSQL's libpq (PostgreSQL Licence)\n"
           "• Qt 6 (GNU LGPL 3)\n"
           "• libzip (BSD 3-clause licence)\n"
           "• OpenSSL's libcrypto (Apache License 2.0)")
            .arg(QStringLiteral("Varrowmere"), QCoreApplication::applicationVersion().isEmpty()
                                                   ? QStringLiteral(VARROWMERE_VERSION)
                                                   : QCoreApplication::applicationVersion());
    dialogs_.information(this, tr("About %1").arg(QStringLiteral("Varrowmere")), text);
}

// Here item is 1-based, as in fileList->text. It shows the path, the file's size and change time,
// and why it is refused or how its last run went.
void MainWindow::showFileDetails(int item) {
    const QString path = fileList->text(item);
    const QFileInfo info(path);
    // The empty string puts a blank line under the path.
    QStringList lines{path, QString()};
    if (!info.exists()) {
        lines << tr("The file is no longer there.");
    } else {
        const QLocale locale;
        lines << tr("Size: %1").arg(locale.formattedDataSize(info.size()));
        lines << tr("Changed: %1").arg(locale.toString(info.lastModified(), QLocale::LongFormat));
        if (!info.isReadable()) lines << tr("The file cannot be read.");
    }
    const QString refusal = fileList->refusal(item);
    if (!refusal.isEmpty()) lines << tr("Will not be converted: %1").arg(refusal);
    const QString status = fileList->status(item);
    // A refused file shows only its refusal. Otherwise the status column's tooltip details are
    // preferred over the short status text.
    if (!status.isEmpty() && refusal.isEmpty()) {
        const QString details =
            fileList->topLevelItem(item - 1)->toolTip(FileListView::StatusColumn);
        lines << tr("Last run: %1").arg(details.isEmpty() ? status : details);
    }
    dialogs_.information(this, tr("File Details – %1").arg(info.fileName()),
                         lines.join(QLatin1Char('\n')));
}

} // namespace varrowmere
