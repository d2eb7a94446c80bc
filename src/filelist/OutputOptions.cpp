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
    Frame2 =
        place(new QGroupBox(QStringLiteral("SQL Preview"), form), twipsRect(120, 6100, 7800, 1065));
    Frame2->setObjectName("Frame2");
    Check1 =
        place(new QCheckBox(
                  QStringLiteral("Enable SQL Preview mode to see SQL commands or check for errors"),
                  Frame2),
              twipsRect(240, 300, 6735, 255));
    Check1->setObjectName("Check1");
    Option1 = place(new QRadioButton(QStringLiteral("Show SQL Preview For Each File"), Frame2),
                    twipsRect(240, 630, 3135, 255));
    Option1->setObjectName("Option1");
    Option2 = place(new QRadioButton(QStringLiteral("Show SQL Preview For Each Table"), Frame2),
                    twipsRect(3600, 630, 3375, 255));
    Option2->setObjectName("Option2");

    Frame3 =
        place(new QGroupBox(QStringLiteral("Save Option"), form), twipsRect(120, 4230, 7800, 1815));
    Frame3->setObjectName("Frame3");
    Option4 =
        place(new QRadioButton(QStringLiteral("Save results in folder of original file"), Frame3),
              twipsRect(240, 1410, 3615, 255));
    Option4->setObjectName("Option4");
    Option3 = place(new QRadioButton(QStringLiteral("Save results to this folder:"), Frame3),
                    twipsRect(240, 300, 3615, 255));
    Option3->setObjectName("Option3");
    Frame4 = place(new QGroupBox(Frame3), twipsRect(480, 510, 6840, 810));
    Frame4->setObjectName("Frame4");
    Text1 = place(new QLineEdit(Frame4), twipsRect(240, 300, 5670, 345));
    Text1->setObjectName("Text1");
    PushButton11 =
        place(new QPushButton(QStringLiteral("..."), Frame4), twipsRect(6000, 300, 600, 345));
    PushButton11->setObjectName("PushButton11");
    PushButton11->setFont(pushButtonFont());

    // Design-time selections; each pair excludes itself only.
    Option1->setChecked(true);
    Option3->setChecked(true);
    auto* preview = new QButtonGroup(Frame2);
    preview->addButton(Option1);
    preview->addButton(Option2);
    auto* output = new QButtonGroup(Frame3);
    output->addButton(Option3);
    output->addButton(Option4);

    QObject::connect(Check1, &QCheckBox::clicked, form, [this] { Check1_Click(); });
    QObject::connect(Option1, &QRadioButton::clicked, form, [this] { Option1_Click(); });
    QObject::connect(Option2, &QRadioButton::clicked, form, [this] { Option2_Click(); });
    QObject::connect(Option3, &QRadioButton::clicked, form, [this] { Option3_Click(); });
    QObject::connect(Option4, &QRadioButton::clicked, form, [this] { Option4_Click(); });
    QObject::connect(Text1, &QLineEdit::textChanged, form, [this] { Text1_Change(); });
    QObject::connect(PushButton11, &QPushButton::clicked, form, [this] { PushButton11_Click(); });
}

int OutputOptions::check1Value() const {
    return Check1->isChecked() ? 1 : 0;
}

void OutputOptions::setCheck1Value(int value) {
    if (value != 0 && value != 1)
        throw std::invalid_argument("Invalid property value: " + std::to_string(value));
    Check1->setChecked(value == 1);
}

void OutputOptions::enableFrame4() {
    Frame4->setEnabled(Option3->isChecked());
}

void OutputOptions::Check1_Click() {
    const bool on = check1Value() == 1;
    Option1->setEnabled(on);
    Option2->setEnabled(on);
    settings_.WriteSetting("Check1", QString::number(check1Value()));
}

void OutputOptions::writePreviewPair() {
    settings_.WriteSetting("Option1", SettingsStore::fromBoolean(Option1->isChecked()));
    settings_.WriteSetting("Option2", SettingsStore::fromBoolean(Option2->isChecked()));
}

void OutputOptions::writeOutputPair() {
    settings_.WriteSetting("Option3", SettingsStore::fromBoolean(Option3->isChecked()));
    settings_.WriteSetting("Option4", SettingsStore::fromBoolean(Option4->isChecked()));
    enableFrame4();
}

void OutputOptions::Text1_Change() {
    settings_.WriteSetting("Text1", Text1->text());
}

void OutputOptions::PushButton11_Click() {
    ErrorTrap trap(report_, windowLocation("Form1", "PushButton11_Click"));
    QString chosen;
    trap.step(100, [&] { RememberedFolder() = settings_.ReadSetting("LastFolderDot", ""); });
    trap.step(102, [&] {
        chosen = BrowseForFolder(dialogs_, form_, "Please select folder:", RememberedFolder());
    });
    if (!trap.test(104, [&] { return !chosen.isEmpty(); })) return;
    trap.step(106, [&] {
        RememberedFolder() = chosen;
        settings_.WriteSetting("LastFolderDot", chosen);
    });
    trap.step(108, [&] {
        Text1->setText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
    });
}

ConversionOptions OutputOptions::options() const {
    ConversionOptions o;
    o.outputFolder = Text1->text().toStdString();
    o.saveToFolder = Option3->isChecked();
    o.saveBesideSource = Option4->isChecked();
    o.preview = check1Value() == 1;
    o.previewPerFile = Option1->isChecked();
    o.previewPerTable = Option2->isChecked();
    return o;
}

} // namespace varrowmere
