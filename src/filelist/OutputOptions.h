#pragma once
// The "Save Option" and "SQL Preview" groups of the main window: where results go and whether
// the statements are previewed first. Every change is written to the settings store at once.

#include "convert/ConversionHost.h"
#include "convert/ErrorTrap.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/SettingsStore.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace varrowmere {

class OutputOptions {
  public:
    // Builds the frames and their controls on `form` at their fixed places.
    OutputOptions(QWidget* form, SettingsStore& settings, Dialogs& dialogs, ErrorReporter report);

    QGroupBox* previewGroup;
    QGroupBox* saveGroup;
    QGroupBox* folderGroup;
    QCheckBox* previewCheck;
    QRadioButton* previewPerFile;
    QRadioButton* previewPerTable;
    QRadioButton* saveToFolder;
    QRadioButton* saveBesideSource;
    QLineEdit* outputFolderEdit;
    QPushButton* browseButton;

    void onPreviewToggled();
    void onPreviewPerFile() { writePreviewPair(); }
    void onPreviewPerTable() { writePreviewPair(); }
    void onSaveToFolder() { writeOutputPair(); }
    void onSaveBesideSource() { writeOutputPair(); }
    void onOutputFolderEdited();
    void onBrowse();

    // previewCheck as a whole number: 1 ticked, 0 clear.
    int previewCheckValue() const;
    // Throws std::invalid_argument for values other than 0 and 1.
    void setPreviewCheckValue(int value);
    void enableFolderGroup();

    ConversionOptions options() const;

  private:
    void writePreviewPair();
    void writeOutputPair();

    QWidget* form_;
    SettingsStore& settings_;
    Dialogs& dialogs_;
    ErrorReporter report_;
};

} // namespace varrowmere
