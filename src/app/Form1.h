#pragma once
// The main window: the file list, the buttons that fill and clear it, the output and preview
// options, the progress bar and "Start Converting". It is the conversion driver's host.

#include "convert/ConversionDriver.h"
#include "convert/ConversionHost.h"
#include "convert/ErrorTrap.h"
#include "convert/WorkState.h"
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

class Form1 : public QWidget, public ConversionHost {
  public:
    struct Environment {
        QString applicationFolder; // holds the program, no final "/"
        QString desktopFolder;     // "" when the desktop cannot be found
        static Environment standard();
    };

    Form1(WorkState& state, Dialogs& dialogs, ConversionEngine engine, Environment environment,
          QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; runs before the window is first shown.
    void Form_Load();
    // Shows the SQL Preview window modally; set by the program once that window exists.
    void setPreviewWindow(std::function<void()> show) { showPreview_ = std::move(show); }

    FileListView* ListView1;
    QPushButton* PushButton1;
    QPushButton* PushButton5;
    QPushButton* PushButton6;
    QPushButton* PushButton7;
    QPushButton* PushButton9;
    QPushButton* PushButton10;
    QProgressBar* ProgressBar1;
    std::unique_ptr<OutputOptions> outputOptions; // Frame2, Frame3 and their controls

    void PushButton1_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton9_Click();
    void PushButton10_Click();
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
    void reportError(const std::string& description, const std::string& location,
                     int line) override;
    void showPreview() override;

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

    WorkState& state_;
    Dialogs& dialogs_;
    SettingsStore settings_;
    Environment environment_;
    ConversionDriver driver_;
    std::function<void()> showPreview_;
    std::optional<QCursor> handPointer_;
    int mousePointer_ = 0;
    bool closing_ = false;
    bool centred_ = false;
};

} // namespace varrowmere
