#pragma once
// The main window: the file list, the buttons that fill and clear it, the output and preview
// options, the progress bar and "Start Converting". It is the conversion driver's host.

#include "convert/ConversionDriver.h"
#include "convert/ConversionHost.h"
#include "convert/ErrorTrap.h"
#include "convert/PreviewSession.h"
#include "filelist/FileListView.h"
#include "filelist/OutputOptions.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/SettingsStore.h"

#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QPushButton;

namespace varrowmere {

namespace fs {
class FolderWalk;
}

class MainWindow : public QWidget, public ConversionHost {
  public:
    struct Environment {
        QString applicationFolder; // the program's data folder (DataFolder.h), no final "/"
        QString desktopFolder;     // "" when the desktop cannot be found
        static Environment standard();
    };

    MainWindow(PreviewSession& state, Dialogs& dialogs, ConversionEngine engine,
               Environment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; runs before the window is first shown.
    void restoreSettings();
    // Shows the SQL Preview window modally and returns how it was left; set by the program.
    using PreviewWindow = std::function<PreviewDecision(StatementRunner&)>;
    void setPreviewWindow(PreviewWindow show) { showPreview_ = std::move(show); }

    FileListView* fileList;
    QPushButton* addFilesButton;
    QPushButton* helpButton;
    QPushButton* addFolderButton;
    QPushButton* startButton;
    QPushButton* clearListButton;
    QPushButton* samplesButton;
    QProgressBar* progressBar;
    std::unique_ptr<OutputOptions> outputOptions; // previewGroup, saveGroup and their controls

    void onAddFiles();
    void onHelp();
    void onAddFolder();
    void onStart();
    void onClearList();
    void onLoadSamples();
    void dropNames(const QStringList& names);

    // Pointer codes 0, 11, 99 (see Appearance.h).
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int code);
    // The hand over push buttons, the arrow elsewhere; never while busy.
    void applyPointerRule(bool overPushButton);
    bool hasHandPointer() const { return handPointer_.has_value(); }

    // The window's "Application Error" reporter; unwinds instead once the window is closed.
    ErrorReporter errorReporter();
    bool closing() const { return closing_; }

    // ConversionHost
    int fileCount() override;
    std::string fileAt(int index) override;
    ConversionOptions options() override;
    void setProgressValue(int percent) override;
    void setProgressText(const std::string& text) override;
    void setBusy(bool busy) override;
    void processEvents() override;
    void showMessage(const std::string& text) override;
    void reportError(const Fault& fault) override;
    PreviewDecision showPreview(StatementRunner& runner) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPushButton* makePushButton(const QString& caption, const QRect& where, const char* name);
    void setUpTabOrder();
    // Runs a handler; a close during it ends it quietly.
    void guarded(const std::function<void()>& handler);
    fs::FolderWalk folderWalk();

    PreviewSession& state_;
    Dialogs& dialogs_;
    SettingsStore settings_;
    Environment environment_;
    ConversionDriver driver_;
    PreviewWindow showPreview_;
    std::optional<QCursor> handPointer_;
    int mousePointer_ = 0;
    bool closing_ = false;
    bool centred_ = false;
};

} // namespace varrowmere
