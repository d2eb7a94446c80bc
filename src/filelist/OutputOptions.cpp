#include "OutputOptions.h"

#include "BrowseForFolder.h"
#include "ServerOptions.h"
#include "platform/postgres/ServerCheck.h"
#include "platform/qt/Pointers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace varrowmere {

namespace {

QString caption(const char* text) {
    return QCoreApplication::translate("OutputOptions", text);
}

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

constexpr const char* EngineNames[] = {"HSQLDB", "Firebird", "PostgreSQL"};
constexpr int ServerChoice = 2;

} // namespace

std::vector<std::pair<QString, QString>> earlierOptionKeys() {
    return {{"Text1", OptionKey::OutputFolder},      {"Check1", OptionKey::PreviewEnabled},
            {"Option1", OptionKey::PreviewPerFile},  {"Option2", OptionKey::PreviewPerTable},
            {"Option3", OptionKey::SaveToFolder},    {"Option4", OptionKey::SaveBesideSource},
            {"LastFolderDot", OptionKey::LastFolder}};
}

OutputOptions::OutputOptions(QWidget* form, SettingsStore& settings, Dialogs& dialogs,
                             std::function<void(const SettingError&)> writeFailed)
    : form_(form), settings_(settings), dialogs_(dialogs), writeFailed_(std::move(writeFailed)) {
    // The controls are made in the order the keyboard focus moves through them.
    buildSaveGroup();
    buildDocumentGroup();
    buildPreviewGroup();
    setInitialChoices();
    connectHandlers();
    setToolTips();
}

void OutputOptions::setToolTips() {
    const auto tip = [](QWidget* control, const char* text) { control->setToolTip(caption(text)); };
    tip(saveToFolder,
        QT_TRANSLATE_NOOP("OutputOptions", "Every document goes to the folder below, named after "
                                           "its Access file"));
    tip(outputFolderEdit,
        QT_TRANSLATE_NOOP("OutputOptions", "The folder the documents are saved in; a folder that "
                                           "does not exist is offered to be made at the start"));
    tip(saveBesideSource,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "Each document goes to the folder of its Access file, named after it"));
    tip(carryDesignCheck,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "Primary keys, autonumbers, indexes, required fields, defaults and "
                          "relationships come along, so that Base can edit the tables"));
    tip(addKeyColumnsCheck,
        QT_TRANSLATE_NOOP("OutputOptions", "A table without a primary key gets an autonumber "
                                           "column \"ID\", so that Base can edit it"));
    tip(textMappingCheck,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "Numbers and dates become text columns, as earlier versions wrote "
                          "them; off, each field gets the column closest to its Access type"));
    tip(carryBinaryCheck,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "OLE Object, binary and attachment fields come along (pictures and "
                          "files unwrapped); off, they are left out"));
    tip(carryQueriesCheck,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "Saved select, union and crosstab queries become queries of the "
                          "document"));
    tip(makeFormsCheck,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "Each table gets a form of its own in the document, one labelled "
                          "field per column, to type into at once"));
    tip(carryModulesCheck,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "The code of the file's modules, forms and reports goes into a Basic "
                          "library of the document, for porting; it never runs by itself"));
    tip(engineChoice,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "HSQLDB opens in every LibreOffice with Java; Firebird needs no Java "
                          "(LibreOffice 6.1 or later); a PostgreSQL server lets several people "
                          "work in the data at once"));
    tip(previewCheck,
        QT_TRANSLATE_NOOP("OutputOptions",
                          "Shows the SQL statements before they run, to read, change, search "
                          "or skip them"));
    tip(previewPerFile,
        QT_TRANSLATE_NOOP("OutputOptions", "One preview with all statements of a file"));
    tip(previewPerTable,
        QT_TRANSLATE_NOOP("OutputOptions", "One preview for each table, before its rows go in"));
}

// Save Option: the folder choice with its own frame for the folder box and its button.
void OutputOptions::buildSaveGroup() {
    saveGroup = named(
        new QGroupBox(caption(QT_TRANSLATE_NOOP("OutputOptions", "Where documents go")), form_),
        "saveGroup");
    saveToFolder =
        named(new QRadioButton(
                  caption(QT_TRANSLATE_NOOP("OutputOptions", "Save documents in this f&older:")),
                  saveGroup),
              "saveToFolder");
    folderGroup = named(new QGroupBox(saveGroup), "folderGroup");
    outputFolderEdit = named(new QLineEdit(folderGroup), "outputFolderEdit");
    browseButton =
        named(new QPushButton(caption(QT_TRANSLATE_NOOP("OutputOptions", "&Browse…")), folderGroup),
              "browseButton");
    browseButton->setAutoDefault(false);
    browseButton->setToolTip(caption(
        QT_TRANSLATE_NOOP("OutputOptions", "Choose the folder the documents are saved in")));
    showHandOver(browseButton);
    saveBesideSource =
        named(new QRadioButton(caption(QT_TRANSLATE_NOOP(
                                   "OutputOptions", "Save each document beside its &Access file")),
                               saveGroup),
              "saveBesideSource");
    auto* folderRow = new QHBoxLayout(folderGroup);
    folderRow->addWidget(outputFolderEdit, 1);
    folderRow->addWidget(browseButton);
    auto* saveColumn = new QVBoxLayout(saveGroup);
    saveColumn->addWidget(saveToFolder);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(saveToFolder->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    indented->addWidget(folderGroup, 1);
    saveColumn->addLayout(indented);
    saveColumn->addWidget(saveBesideSource);
}

// Document: what the written documents carry and which engine they embed.
void OutputOptions::buildDocumentGroup() {
    documentGroup =
        named(new QGroupBox(caption(QT_TRANSLATE_NOOP("OutputOptions", "Document")), form_),
              "documentGroup");
    carryDesignCheck =
        named(new QCheckBox(caption(QT_TRANSLATE_NOOP(
                                "OutputOptions", "Carry &keys, autonumbers and relationships")),
                            documentGroup),
              "carryDesignCheck");
    addKeyColumnsCheck =
        named(new QCheckBox(caption(QT_TRANSLATE_NOOP("OutputOptions",
                                                      "Add a key col&umn where a table has none")),
                            documentGroup),
              "addKeyColumnsCheck");
    textMappingCheck =
        named(new QCheckBox(caption(QT_TRANSLATE_NOOP(
                                "OutputOptions", "&Numbers and dates as text, as earlier versions "
                                                 "wrote them")),
                            documentGroup),
              "textMappingCheck");
    carryBinaryCheck =
        named(new QCheckBox(caption(QT_TRANSLATE_NOOP("OutputOptions",
                                                      "Carry &pictures, files and attachments")),
                            documentGroup),
              "carryBinaryCheck");
    carryQueriesCheck =
        named(new QCheckBox(caption(QT_TRANSLATE_NOOP("OutputOptions", "Carry saved &queries")),
                            documentGroup),
              "carryQueriesCheck");
    makeFormsCheck = named(
        new QCheckBox(caption(QT_TRANSLATE_NOOP("OutputOptions", "Make a for&m for each table")),
                      documentGroup),
        "makeFormsCheck");
    carryModulesCheck = named(
        new QCheckBox(caption(QT_TRANSLATE_NOOP("OutputOptions",
                                                "Carry the &VBA code into a Basic library")),
                      documentGroup),
        "carryModulesCheck");
    engineLabel =
        new QLabel(caption(QT_TRANSLATE_NOOP("OutputOptions", "Database &engine in the document:")),
                   documentGroup);
    engineChoice = named(new QComboBox(documentGroup), "engineChoice");
    engineChoice->addItem(
        caption(QT_TRANSLATE_NOOP("OutputOptions", "HSQLDB (needs Java in LibreOffice)")));
    engineChoice->addItem(
        caption(QT_TRANSLATE_NOOP("OutputOptions", "Firebird (LibreOffice 6.1 or later)")));
    engineChoice->addItem(caption(QT_TRANSLATE_NOOP("OutputOptions", "PostgreSQL server…")));
    engineLabel->setBuddy(engineChoice);
    carryDesignCheck->setChecked(true);
    carryQueriesCheck->setChecked(true);
    makeFormsCheck->setChecked(true);
    carryModulesCheck->setChecked(true);
    auto* documentGrid = new QGridLayout(documentGroup);
    documentGrid->addWidget(carryDesignCheck, 0, 0);
    documentGrid->addWidget(addKeyColumnsCheck, 0, 1);
    documentGrid->addWidget(textMappingCheck, 1, 0);
    documentGrid->addWidget(carryBinaryCheck, 1, 1);
    auto* engineRow = new QHBoxLayout;
    engineRow->addWidget(engineLabel);
    engineRow->addWidget(engineChoice, 1);
    documentGrid->addWidget(carryQueriesCheck, 2, 0);
    documentGrid->addWidget(makeFormsCheck, 2, 1);
    documentGrid->addWidget(carryModulesCheck, 3, 0);
    documentGrid->addLayout(engineRow, 4, 0, 1, 2);
    server = std::make_unique<ServerOptions>(
        form_, documentGroup, settings_, dialogs_,
        [](const std::string& uri) { return ServerCheck::describe(uri); }, writeFailed_);
    documentGrid->addWidget(server->serverGroup, 5, 0, 1, 2);
    showServerFields();
}

// SQL Preview: on or off, and per file or per table.
void OutputOptions::buildPreviewGroup() {
    previewGroup =
        named(new QGroupBox(caption(QT_TRANSLATE_NOOP("OutputOptions", "SQL Preview")), form_),
              "previewGroup");
    previewCheck = named(
        new QCheckBox(caption(QT_TRANSLATE_NOOP(
                          "OutputOptions",
                          "Revie&w the SQL statements before they run, to check or change them")),
                      previewGroup),
        "previewCheck");
    previewPerFile =
        named(new QRadioButton(caption(QT_TRANSLATE_NOOP("OutputOptions", "Once for each f&ile")),
                               previewGroup),
              "previewPerFile");
    previewPerTable =
        named(new QRadioButton(caption(QT_TRANSLATE_NOOP("OutputOptions", "Once for each &table")),
                               previewGroup),
              "previewPerTable");
    auto* previewColumn = new QVBoxLayout(previewGroup);
    previewColumn->addWidget(previewCheck);
    auto* granularity = new QHBoxLayout;
    granularity->addWidget(previewPerFile);
    granularity->addWidget(previewPerTable);
    granularity->addStretch(1);
    previewColumn->addLayout(granularity);
}

// Design-time selections; each pair excludes itself only.
void OutputOptions::setInitialChoices() {
    previewPerFile->setChecked(true);
    saveToFolder->setChecked(true);
    auto* preview = new QButtonGroup(previewGroup);
    preview->addButton(previewPerFile);
    preview->addButton(previewPerTable);
    auto* output = new QButtonGroup(saveGroup);
    output->addButton(saveToFolder);
    output->addButton(saveBesideSource);
}

void OutputOptions::connectHandlers() {
    QObject::connect(previewCheck, &QCheckBox::clicked, form_, [this] { onPreviewToggled(); });
    QObject::connect(previewPerFile, &QRadioButton::clicked, form_, [this] { onPreviewPerFile(); });
    QObject::connect(previewPerTable, &QRadioButton::clicked, form_,
                     [this] { onPreviewPerTable(); });
    QObject::connect(saveToFolder, &QRadioButton::clicked, form_, [this] { onSaveToFolder(); });
    QObject::connect(saveBesideSource, &QRadioButton::clicked, form_,
                     [this] { onSaveBesideSource(); });
    QObject::connect(outputFolderEdit, &QLineEdit::textChanged, form_,
                     [this] { onOutputFolderEdited(); });
    QObject::connect(browseButton, &QPushButton::clicked, form_, [this] { onBrowse(); });
    for (QCheckBox* box : {carryDesignCheck, addKeyColumnsCheck, textMappingCheck, carryBinaryCheck,
                           carryQueriesCheck, makeFormsCheck, carryModulesCheck})
        QObject::connect(box, &QCheckBox::clicked, form_, [this] { onDocumentOptionChanged(); });
    QObject::connect(engineChoice, &QComboBox::activated, form_, [this] {
        showServerFields();
        onDocumentOptionChanged();
    });
}

OutputOptions::~OutputOptions() = default;

void OutputOptions::showServerFields() {
    server->serverGroup->setVisible(engineChoice->currentIndex() == ServerChoice);
}

void OutputOptions::store(const QString& key, const QString& value) {
    try {
        settings_.writeSetting(key, value);
    } catch (const SettingError& error) {
        if (writeFailed_) writeFailed_(error);
    }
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
    store(OptionKey::PreviewEnabled, QString::number(previewCheckValue()));
}

void OutputOptions::writePreviewPair() {
    store(OptionKey::PreviewPerFile, SettingsStore::fromBoolean(previewPerFile->isChecked()));
    store(OptionKey::PreviewPerTable, SettingsStore::fromBoolean(previewPerTable->isChecked()));
}

void OutputOptions::writeOutputPair() {
    enableFolderGroup();
    store(OptionKey::SaveToFolder, SettingsStore::fromBoolean(saveToFolder->isChecked()));
    store(OptionKey::SaveBesideSource, SettingsStore::fromBoolean(saveBesideSource->isChecked()));
}

void OutputOptions::onOutputFolderEdited() {
    store(OptionKey::OutputFolder, outputFolderEdit->text());
}

void OutputOptions::onDocumentOptionChanged() {
    store(OptionKey::CarryDesign, SettingsStore::fromBoolean(carryDesignCheck->isChecked()));
    store(OptionKey::AddKeyColumns, SettingsStore::fromBoolean(addKeyColumnsCheck->isChecked()));
    store(OptionKey::TextMapping, SettingsStore::fromBoolean(textMappingCheck->isChecked()));
    store(OptionKey::CarryBinary, SettingsStore::fromBoolean(carryBinaryCheck->isChecked()));
    store(OptionKey::CarryQueries, SettingsStore::fromBoolean(carryQueriesCheck->isChecked()));
    store(OptionKey::MakeForms, SettingsStore::fromBoolean(makeFormsCheck->isChecked()));
    store(OptionKey::CarryModules, SettingsStore::fromBoolean(carryModulesCheck->isChecked()));
    store(OptionKey::DocumentEngine,
          QLatin1String(EngineNames[std::max(0, engineChoice->currentIndex())]));
}

void OutputOptions::restoreDocumentOptions() {
    const auto flag = [&](QCheckBox* box, const QString& key, const char* byDefault) {
        box->setChecked(SettingsStore::toBoolean(settings_.readSetting(key, byDefault)));
    };
    flag(carryDesignCheck, OptionKey::CarryDesign, "True");
    flag(addKeyColumnsCheck, OptionKey::AddKeyColumns, "False");
    // Columns close to the Access types are the default now, so a saved "Keep Access number
    // types" (either value: off was the only mapping earlier versions offered by default)
    // leaves the text mapping off until it is chosen.
    flag(textMappingCheck, OptionKey::TextMapping, "False");
    flag(carryBinaryCheck, OptionKey::CarryBinary, "False");
    flag(carryQueriesCheck, OptionKey::CarryQueries, "True");
    flag(makeFormsCheck, OptionKey::MakeForms, "True");
    flag(carryModulesCheck, OptionKey::CarryModules, "True");
    const QString engine = settings_.readSetting(OptionKey::DocumentEngine, EngineNames[0]);
    for (int i = 0; i < int(std::size(EngineNames)); ++i) {
        if (engine.compare(QLatin1String(EngineNames[i]), Qt::CaseInsensitive) == 0) {
            engineChoice->setCurrentIndex(i);
            server->restore();
            showServerFields();
            return;
        }
    }
    throw SettingError("Unknown database engine: \"" + engine.toStdString() + "\"");
}

void OutputOptions::onBrowse() {
    const QString current = outputFolderEdit->text();
    QString start = current;
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        rememberedFolder() = settings_.readSetting(OptionKey::LastFolder, "");
        start = rememberedFolder();
    }
    const QString chosen = browseForFolder(
        dialogs_, form_,
        caption(QT_TRANSLATE_NOOP("OutputOptions", "Choose the folder the documents are saved in")),
        start);
    if (chosen.isEmpty()) return;
    rememberedFolder() = chosen;
    store(OptionKey::LastFolder, chosen);
    outputFolderEdit->setText(chosen.endsWith(QLatin1Char('/')) ? chosen
                                                                : chosen + QLatin1Char('/'));
}

ConversionOptions OutputOptions::options() const {
    ConversionOptions o;
    o.outputFolder = outputFolderEdit->text().toStdString();
    // With neither save option selected the chosen folder is used, as with the first.
    o.destination =
        saveBesideSource->isChecked() ? OutputDestination::BesideSource : OutputDestination::Folder;
    if (previewCheckValue() == 1)
        o.preview = previewPerTable->isChecked() ? PreviewMode::PerTable : PreviewMode::PerFile;
    o.carryDesign = carryDesignCheck->isChecked();
    o.addKeyColumns = addKeyColumnsCheck->isChecked();
    o.textMapping = textMappingCheck->isChecked();
    o.carryBinary = carryBinaryCheck->isChecked();
    o.carryQueries = carryQueriesCheck->isChecked();
    o.makeForms = makeFormsCheck->isChecked();
    o.carryModules = carryModulesCheck->isChecked();
    const int choice = engineChoice->currentIndex();
    o.engine = choice == 1              ? DocumentEngine::Firebird
               : choice == ServerChoice ? DocumentEngine::Postgres
                                        : DocumentEngine::Hsqldb;
    if (o.engine == DocumentEngine::Postgres) o.server = server->uri();
    return o;
}

} // namespace varrowmere
