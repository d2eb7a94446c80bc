#include "OutputOptions.h"

#include "BrowseForFolder.h"
#include "platform/qt/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace varrowmere {

namespace {

template <class W> W* place(W* widget, const QRect& where) {
    widget->setGeometry(where);
    return widget;
}

} // namespace

OutputOptions::OutputOptions(QWidget* form, SettingsStore& settings, Dialogs& dialogs,
                             ErrorReporter report)
    : form_(form), settings_(settings), dialogs_(dialogs), report_(std::move(report)) {
    previewGroup =
        place(new QGroupBox(QStringLiteral("SQL Preview"), form), twipsRect(120, 6100, 7800, 1065));
    previewGroup->setObjectName("Frame2");
    previewCheck =
        place(new QCheckBox(
                  QStringLiteral("Enable SQL Preview mode to see SQL commands or check for errors"),
                  previewGroup),
              twipsRect(240, 300, 6735, 255));
    previewCheck->setObjectName("Check1");
    previewPerFile =
        place(new QRadioButton(QStringLiteral("Show SQL Preview For Each File"), previewGroup),
              twipsRect(240, 630, 3135, 255));
    previewPerFile->setObjectName("Option1");
    previewPerTable =
        place(new QRadioButton(QStringLiteral("Show SQL Preview For Each Table"), previewGroup),
              twipsRect(3600, 630, 3375, 255));
    previewPerTable->setObjectName("Option2");

    saveGroup =
        place(new QGroupBox(QStringLiteral("Save Option"), form), twipsRect(120, 4230, 7800, 1815));
    saveGroup->setObjectName("Frame3");
    saveBesideSource = place(
        new QRadioButton(QStringLiteral("Save results in folder of original file"), saveGroup),
        twipsRect(240, 1410, 3615, 255));
    saveBesideSource->setObjectName("Option4");
    saveToFolder =
        place(new QRadioButton(QStringLiteral("Save results to this folder:"), saveGroup),
              twipsRect(240, 300, 3615, 255));
    saveToFolder->setObjectName("Option3");
    folderGroup = place(new QGroupBox(saveGroup), twipsRect(480, 510, 6840, 810));
    folderGroup->setObjectName("Frame4");
    outputFolderEdit = place(new QLineEdit(folderGroup), twipsRect(240, 300, 5670, 345));
    outputFolderEdit->setObjectName("Text1");
    browseButton =
        place(new QPushButton(QStringLiteral("..."), folderGroup), twipsRect(6000, 300, 600, 345));
    browseButton->setObjectName("PushButton11");
    browseButton->setFont(pushButtonFont());

    // Design-time selections; each pair excludes itself only.
    previewPerFile->setChecked(true);
    saveToFolder->setChecked(true);
    auto* preview = new QButtonGroup(previewGroup);
    preview->addButton(previewPerFile);
    preview->addButton(previewPerTable);
    auto* output = new QButtonGroup(saveGroup);
    output->addButton(saveToFolder);
    output->addButton(saveBesideSource);

    QObject::connect(previewCheck, &QCheckBox::clicked, form, [this] { onPreviewToggled(); });
    QObject::connect(previewPerFile, &QRadioButton::clicked, form, [this] { onPreviewPerFile(); });
    QObject::connect(previewPerTable, &QRadioButton::clicked, form,
                     [this] { onPreviewPerTable(); });
    QObject::connect(saveToFolder, &QRadioButton::clicked, form, [this] { onSaveToFolder(); });
    QObject::connect(saveBesideSource, &QRadioButton::clicked, form,
                     [this] { onSaveBesideSource(); });
    QObject::connect(outputFolderEdit, &QLineEdit::textChanged, form,
                     [this] { onOutputFolderEdited(); });
    QObject::connect(browseButton, &QPushButton::clicked, form, [this] { onBrowse(); });
}

int OutputOptions::previewCheckValue() const {
    return previewCheck->isChecked() ? 1 : 0;
}

void OutputOptions::setPreviewCheckValue(int value) {
    if (value != 0 && value != 1)
        throw std::invalid_argument("Invalid property value: " + std::to_string(value));
    previewCheck->setChecked(value == 1);
}

void OutputOptions::enableFolderGroup() {
    folderGroup->setEnabled(saveToFolder->isChecked());
}

void OutputOptions::onPreviewToggled() {
    const bool on = previewCheckValue() == 1;
    previewPerFile->setEnabled(on);
    previewPerTable->setEnabled(on);
    settings_.writeSetting("Check1", QString::number(previewCheckValue()));
}

void OutputOptions::writePreviewPair() {
    settings_.writeSetting("Option1", SettingsStore::fromBoolean(previewPerFile->isChecked()));
    settings_.writeSetting("Option2", SettingsStore::fromBoolean(previewPerTable->isChecked()));
}

void OutputOptions::writeOutputPair() {
    settings_.writeSetting("Option3", SettingsStore::fromBoolean(saveToFolder->isChecked()));
    settings_.writeSetting("Option4", SettingsStore::fromBoolean(saveBesideSource->isChecked()));
    enableFolderGroup();
}

void OutputOptions::onOutputFolderEdited() {
    settings_.writeSetting("Text1", outputFolderEdit->text());
}

void OutputOptions::onBrowse() {
    ErrorTrap trap(report_, windowLocation("MainWindow", "onBrowse"));
    QString chosen;
    trap.step(100, [&] { rememberedFolder() = settings_.readSetting("LastFolderDot", ""); });
    trap.step(102, [&] {
        chosen = browseForFolder(dialogs_, form_, "Please select folder:", rememberedFolder());
    });
    if (!trap.test(104, [&] { return !chosen.isEmpty(); })) return;
    trap.step(106, [&] {
        rememberedFolder() = chosen;
        settings_.writeSetting("LastFolderDot", chosen);
    });
    trap.step(108, [&] {
        outputFolderEdit->setText(chosen.endsWith(QLatin1Char('/')) ? chosen
                                                                    : chosen + QLatin1Char('/'));
    });
}

ConversionOptions OutputOptions::options() const {
    ConversionOptions o;
    o.outputFolder = outputFolderEdit->text().toStdString();
    o.saveToFolder = saveToFolder->isChecked();
    o.saveBesideSource = saveBesideSource->isChecked();
    o.preview = previewCheckValue() == 1;
    o.previewPerFile = previewPerFile->isChecked();
    o.previewPerTable = previewPerTable->isChecked();
    return o;
}

} // namespace varrowmere
