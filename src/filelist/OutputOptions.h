#pragma once
// The option groups of the main window: where results go ("Save Option"), what the documents
// carry ("Document"), and whether the statements are previewed first ("SQL Preview"). Every
// change is written to the settings store at once.

#include "convert/run/ConversionHost.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/SettingsStore.h"

#include <functional>
#include <memory>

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

// The settings keys of the options.
namespace OptionKey {
inline const QString OutputFolder = QStringLiteral("outputFolder");
inline const QString PreviewEnabled = QStringLiteral("previewEnabled");
inline const QString PreviewPerFile = QStringLiteral("previewPerFile");
inline const QString PreviewPerTable = QStringLiteral("previewPerTable");
inline const QString SaveToFolder = QStringLiteral("saveToFolder");
inline const QString SaveBesideSource = QStringLiteral("saveBesideSource");
inline const QString LastFolder = QStringLiteral("lastBrowsedFolder");
inline const QString CarryDesign = QStringLiteral("carryDesign");
inline const QString AddKeyColumns = QStringLiteral("addKeyColumns");
inline const QString TextMapping = QStringLiteral("textMapping");
// Written by earlier versions for "Keep Access number types"; read only when TextMapping is unset.
inline const QString AccessNumberTypes = QStringLiteral("accessNumberTypes");
inline const QString CarryBinary = QStringLiteral("carryBinary");
inline const QString CarryQueries = QStringLiteral("carryQueries");
inline const QString MakeForms = QStringLiteral("makeForms");
inline const QString CarryModules = QStringLiteral("carryModules");
inline const QString DocumentEngine = QStringLiteral("documentEngine");
// What a run does with documents that exist already: "Ask", "Replace", "KeepBoth" or "Skip".
inline const QString ExistingDocuments = QStringLiteral("existingDocuments");
// The Access files and folders added last, newest first, one a line.
inline const QString RecentFiles = QStringLiteral("recentFiles");
inline const QString RecentFolders = QStringLiteral("recentFolders");
} // namespace OptionKey

// The keys the settings had under earlier names, with their present names.
std::vector<std::pair<QString, QString>> earlierOptionKeys();

class OutputOptions {
  public:
    // Builds the groups and their controls as children of `form`, each group with its own
    // layout; the form places the groups. `writeFailed` is told of every settings write that
    // fails (the option keeps its new value for this session).
    OutputOptions(QWidget* form, SettingsStore& settings, Dialogs& dialogs,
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

    // previewCheck as a whole number: 1 ticked, 0 clear.
    int previewCheckValue() const;
    // Throws std::invalid_argument for values other than 0 and 1.
    void setPreviewCheckValue(int value);
    void enableFolderGroup();
    // Sets the document controls from the store (defaults where a key is absent); throws
    // SettingError for a stored text that cannot be read.
    void restoreDocumentOptions();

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
    void writeOutputPair();
    // Writes one setting; a failure goes to writeFailed_ and the program goes on.
    void store(const QString& key, const QString& value);

    QWidget* form_;
    SettingsStore& settings_;
    Dialogs& dialogs_;
    std::function<void(const SettingError&)> writeFailed_;
};

} // namespace varrowmere
