#pragma once
// The main window: the file list, the buttons that fill and clear it, the output, document and
// preview options, the progress bar and "Start Converting". Conversions run on a thread of
// their own; the window stays live and is the conversion driver's host on its own thread.

#include "app/RunResults.h"
#include "convert/run/ConversionDriver.h"
#include "convert/run/ConversionHost.h"
#include "convert/values/PreviewSession.h"
#include "filelist/FileListView.h"
#include "filelist/OutputOptions.h"
#include "filelist/ProgramSettings.h"
#include "platform/qt/Dialogs.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace varrowmere {

namespace fs {
class FolderWalk;
}

class ConversionThread;
class HelpWindow;
class ResultsView;

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    struct Environment {
        QString applicationFolder; // the program's data folder (DataFolder.h), no final "/"
        QString desktopFolder;     // "" when the desktop cannot be found
        QString homeFolder;        // the output folder when there is no desktop
        static Environment standard();
    };

    MainWindow(PreviewSession& state, Dialogs& dialogs, ConversionEngine engine,
               Environment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; runs before the window is first shown.
    void restoreSettings();
    // Shows the SQL Preview window modally and returns how it was left; set by the program.
    // Called on the window's thread while the run waits.
    using PreviewWindow = std::function<PreviewDecision(StatementRunner&)>;
    void setPreviewWindow(PreviewWindow show) { showPreview_ = std::move(show); }

    FileListView* fileList;
    QPushButton* addFilesButton;
    QPushButton* helpButton;
    QPushButton* addFolderButton;
    QPushButton* startButton;
    QPushButton* removeButton;
    QPushButton* clearListButton;
    QPushButton* samplesButton;
    QScrollArea* optionsScroll; // the list and the options; Start and the bar stay below it
    QProgressBar* progressBar;
    std::unique_ptr<OutputOptions> outputOptions; // the option groups and their controls
    // The menu bar (File, Edit, Tools, Help) and the actions tests reach.
    QMenuBar* menuBar;
    QAction* startAction;       // Ctrl+Return
    QAction* undoRemovalAction; // Ctrl+Z
    QAction* helpAction;        // F1
    QAction* aboutAction;
    QMenu* recentFilesMenu;
    QMenu* recentFoldersMenu;
    // Tools > When Documents Exist: Ask, Replace, Keep Both, Skip (the setting's values).
    QActionGroup* existingDocumentsChoice;

    void onAddFiles();
    // Shows the help window (created on first use).
    void onHelp();
    HelpWindow* helpWindow() const { return helpWindow_; }
    void onRemove();
    void onUndoRemoval();
    // The About box: the version, and the licences of the engines and libraries.
    void onAbout();
    // A file's path, size, date, whether it can be read, and what the run said of it.
    void showFileDetails(int item);
    void onAddFolder();
    // Starts a run on the conversion thread and returns; refused while a run is under way.
    void onStart();
    void onClearList();
    void onLoadSamples();
    void dropNames(const QStringList& names);

    // True from Start until the run has ended and the window has taken its result.
    bool running() const { return running_; }
    // True while the busy pointer is shown.
    bool busy() const { return busy_; }
    // Stops the run at once, a checkpoint, backup or package being written included; the window
    // stays open.
    void requestStop();
    // Told of every stage of the runs started from now on (see StageHook); the program gives
    // none, tests one that holds a run at a stage.
    void setStageHook(StageHook* hook) { stageHook_ = hook; }

    bool closing() const { return closing_; }

    // What a run asks and shows, on the window's thread. A run reaches these through the
    // conversion thread's host, which brings every call here. Files are numbered from 1.
    int fileCount();
    std::string fileAt(int index);
    ConversionOptions options();
    void setProgressValue(int percent);
    void setProgressText(const std::string& text);
    void setRowProgress(long long done, long long total);
    void setBusy(bool busy);
    void processEvents();
    void showMessage(const std::string& text);
    // Why a run did not start, in the window's words.
    void refuseRun(RunRefusal why);
    // The error report of a fault of this program; nothing while one is shown or on closing.
    void reportError(const Fault& fault);
    // A run's files as it tells them (files from 0): the list's Status column follows, and the
    // results view shows them all once the run has ended.
    void resultsStarted(int files);
    void fileConverting(int index, const QString& path);
    void fileResult(int index, FileResult result);
    void runFault(const Fault& fault);
    void runNote(const Note& note);
    // Shows `results` in the results view (created on first use), not modally.
    void showResults(const RunResults& results);
    // The results of the last run; null before the first run has ended.
    ResultsView* resultsView() const { return resultsView_; }
    PreviewDecision showPreview(StatementRunner& runner);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class RunHost;
    // MainWindowMenus.cpp: the menu bar, the tooltips of the options, the recent files.
    void buildMenus();
    void setToolTips();
    void fillRecentMenu(QMenu* menu, RecentList key);
    void rememberRecent(RecentList key, const QStringList& paths);
    void openRecent(RecentList key, const QString& path);
    // What to do with existing documents; nothing when the user is asked each time (also for
    // a stored choice this version does not know).
    std::optional<ExistingDocuments> storedExistingDocuments() const;
    void chooseExistingDocuments(std::optional<ExistingDocuments> value);
    // Before a run (MainWindowRun.cpp): a missing output folder is offered to be made, and the
    // documents a run would write over are named in one question. False: do not start.
    bool prepareOutputFolder();
    bool askAboutExistingDocuments();
    QPushButton* makePushButton(const QString& caption, const char* name);
    void buildLayout();
    void setUpTabOrder();
    // Runs a handler: a close during it ends it quietly; any other exception that escapes it is
    // shown once in the error report, as the failure of `action`.
    void guarded(const QString& action, const std::function<void()>& handler);
    // Why a file cannot be converted ("" when it can): the check made as it is listed.
    QString refusalOf(const QString& path) const;
    // Asks for the password of the protected file `path` during a run (MainWindowPassword.cpp);
    // nullopt when the user cancels. `wrong`: the password typed before did not open it.
    std::optional<QString> askPassword(const QString& path, bool wrong);
    // The start of the file and folder dialogs: the folder last chosen, else the output folder.
    QString browseStart() const;
    void rememberBrowsed(const QString& folder);
    fs::FolderWalk folderWalk();
    // The caption of the window's message boxes: the window title in full.
    QString messageTitle() const;
    void settingWriteFailed(const SettingError& error);
    void runEnded();
    // Gives the files the run did not reach the outcome `unreached`, in the list too.
    void endUnreached(FileOutcome unreached);
    // The list's item (from 1) of the run's file `index` named `path`; 0 when it is gone.
    int listItemOf(int index, const QString& path) const;
    void enableDuringRun(bool running);
    // Handles events until the run has ended (or `milliseconds` have passed).
    void waitForRunEnd(int milliseconds);

    PreviewSession& state_;
    Dialogs& dialogs_;
    SettingsStore store_;
    ProgramSettings settings_{store_};
    Environment environment_;
    ConversionDriver driver_;
    PreviewWindow showPreview_;
    // The stop token of the run under way (or of the last one): made at each start, raised by
    // Stop, by Stop Converting in the preview and by closing the window.
    std::unique_ptr<StopToken> runStop_;
    StageHook* stageHook_ = nullptr;
    std::unique_ptr<ConversionThread> thread_;
    std::unique_ptr<RunHost> runHost_;
    bool running_ = false;
    bool busy_ = false;
    bool closing_ = false;
    bool centred_ = false;
    bool settingFailureShown_ = false;
    HelpWindow* helpWindow_ = nullptr;
    ResultsView* resultsView_ = nullptr;
    RunResults results_;          // of the run under way, then of the last run
    bool resultsStarted_ = false; // the run under way has started converting
    bool errorReportShown_ = false;
    // What the run under way does with documents that exist already.
    ExistingDocuments existingDocuments_ = ExistingDocuments::Replace;
};

} // namespace varrowmere
