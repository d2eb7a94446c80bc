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

    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QCheckBox* Check1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QLineEdit* Text1;
    QPushButton* PushButton11;

    void Check1_Click();
    void Option1_Click() { writePreviewPair(); }
    void Option2_Click() { writePreviewPair(); }
    void Option3_Click() { writeOutputPair(); }
    void Option4_Click() { writeOutputPair(); }
    void Text1_Change();
    void PushButton11_Click();

    // Check1 as a whole number: 1 ticked, 0 clear.
    int check1Value() const;
    // Throws std::invalid_argument for values other than 0 and 1.
    void setCheck1Value(int value);
    void enableFrame4();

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
