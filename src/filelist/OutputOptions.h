#pragma once
// The option groups of the main window: where results go ("Save Option"), what the documents
// carry ("Document"), and whether the statements are previewed first ("SQL Preview"). Every
// change is written to the settings store at once.

#include "ProgramSettings.h"
#include "convert/run/ConversionHost.h"
#include "platform/qt/Dialogs.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace varrowmere {

class ServerOptions;

class OutputOptions {
  public:
    // Builds the groups and their controls as children of `form`, each group with its own
    // layout; the form places the groups. `writeFailed` is told of every settings write that
    // fails (the option keeps its new value for this session).
    OutputOptions(QWidget* form, ProgramSettings& settings, Dialogs& dialogs,
                  std::function<void(const SettingError&)> writeFailed);
    ~OutputOptions();

    QGroupBox* previewGroup;
    QGroupBox* saveGroup;
    QGroupBox* folderGroup;
    QGroupBox* documentGroup;
    QCheckBox* previewCheck;
    QRadioButton* previewPerFile;
    QRadioButton* previewPerTable;
    QRadioButton* saveToFolder;
    QRadioButton* saveBesideSource;
    QLineEdit* outputFolderEdit;
    QPushButton* browseButton;
    QCheckBox* carryDesignCheck;
    QCheckBox* addKeyColumnsCheck;
    QCheckBox* textMappingCheck;
    QCheckBox* carryBinaryCheck;
    QCheckBox* carryQueriesCheck;
    QCheckBox* makeFormsCheck; // a Base form per table
    QCheckBox* carryModulesCheck; // the VBA code into the document's Basic library
    QLabel* engineLabel;
    QComboBox* engineChoice; // item 0 HSQLDB, item 1 Firebird, item 2 PostgreSQL server
    // The server's fields, shown while the engine choice is the PostgreSQL server.
    std::unique_ptr<ServerOptions> server;

    void onPreviewToggled();
    void onPreviewPerFile() { writePreviewPair(); }
    void onPreviewPerTable() { writePreviewPair(); }
    void onSaveToFolder() { writeOutputPair(); }
    void onSaveBesideSource() { writeOutputPair(); }
    void onOutputFolderEdited();
    // Picks the output folder, starting at the one in the box (or, when that does not exist,
    // at the folder last chosen).
    void onBrowse();
    void onDocumentOptionChanged();

    void enableFolderGroup();
    // Sets the controls from the store (defaults where a key is absent); a stored value that
    // cannot be read leaves its control at the default and is named in `unreadable`.
    void restore(QStringList& unreadable);

    ConversionOptions options() const;

  private:
    // The groups' controls and layouts, made as children of the form.
    void buildSaveGroup();
    void buildDocumentGroup();
    void buildPreviewGroup();
    // The radio choices selected at start, and each pair made one choice.
    void setInitialChoices();
    void connectHandlers();
    // What each option does, shown when the pointer rests on it.
    void setToolTips();
    // Shows the server's fields when the choice is the server.
    void showServerFields();
    void writePreviewPair();
    // The document's check boxes with the option each one sets.
    std::vector<std::pair<QCheckBox*, DocumentOption>> documentChecks() const;
    DocumentEngine chosenEngine() const;
    void writeOutputPair();
    // Runs one write of a setting; a failure goes to writeFailed_ and the program goes on.
    void store(const std::function<void()>& write);

    QWidget* form_;
    ProgramSettings& settings_;
    Dialogs& dialogs_;
    std::function<void(const SettingError&)> writeFailed_;
};

} // namespace varrowmere
