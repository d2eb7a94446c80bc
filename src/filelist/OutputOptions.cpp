/*
 * Builds the main window's three option groups (where documents are saved, what each document
 * carries and which engine it embeds, and the SQL preview) as children of the given form. It also
 * connects each control so that every user change is written to ProgramSettings at once, and reads
 * the controls back as ConversionOptions for a run. The constructor must finish before restore or
 * options is called: restore first fills the controls from the store, and only then does it call
 * the handlers that set which controls are enabled. A failed settings write goes to the
 * writeFailed callback, and the control keeps its new value. The server fields live in a
 * ServerOptions object, shown only while the engine combo box is on its server item.
 */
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

namespace varrowmere {

namespace {

// Translates in the "OutputOptions" context, the same context every QT_TRANSLATE_NOOP marker in
// this file uses, so the marked texts are found in the translation catalogue.
QString caption(const char* text) {
    return QCoreApplication::translate("OutputOptions", text);
}

// Sets the object name and hands back the same pointer, so a widget can be made and named in one
// expression and later found by that name.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Index of the server item in engineChoice, the third item added in buildDocumentGroup;
// chosenEngine, restore and showServerFields all rely on it.
constexpr int ServerChoice = 2;

} // namespace

OutputOptions::OutputOptions(QWidget* form, ProgramSettings& settings, Dialogs& dialogs,
                             std::function<void(const SettingError&)> writeFailed)
    : form_(form), settings_(settings), dialogs_(dialogs), writeFailed_(std::move(writeFailed)) {
    // The controls are made in the order the keyboard focus moves through them.
    buildSaveGroup();
    // buildDocumentGroup makes the ServerOptions object and passes it a copy of writeFailed_,
    // which the initializer list has already set.
    buildDocumentGroup();
    buildPreviewGroup();
    // Must follow the build steps, because it groups radio buttons that those steps create.
    setInitialChoices();
    // Connected only once every control exists; the handlers read several controls at a time.
    connectHandlers();
    setToolTips();
}

void OutputOptions::setToolTips() {
    // Each tooltip goes through caption so it is translated like the labels.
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
    // An untitled frame holding the folder box and its button, so that enableFolderGroup can
    // disable both with one call.
    folderGroup = named(new QGroupBox(saveGroup), "folderGroup");
    outputFolderEdit = named(new QLineEdit(folderGroup), "outputFolderEdit");
    browseButton =
        named(new QPushButton(caption(QT_TRANSLATE_NOOP("OutputOptions", "&Browse…")), folderGroup),
              "browseButton");
    // Without this, the button could become the default button that Enter presses while it has
    // focus, and Enter in the folder box would open the folder dialog.
    browseButton->setAutoDefault(false);
    browseButton->setToolTip(caption(
        QT_TRANSLATE_NOOP("OutputOptions", "Choose the folder the documents are saved in")));
    showHandOver(browseButton);
    saveBesideSource =
        named(new QRadioButton(caption(QT_TRANSLATE_NOOP(
                                   "OutputOptions", "Save each document beside its &Access file")),
                               saveGroup),
              "saveBesideSource");
    // The folder box takes the stretch, so the button keeps its natural width.
    auto* folderRow = new QHBoxLayout(folderGroup);
    folderRow->addWidget(outputFolderEdit, 1);
    folderRow->addWidget(browseButton);
    auto* saveColumn = new QVBoxLayout(saveGroup);
    saveColumn->addWidget(saveToFolder);
    auto* indented = new QHBoxLayout;
    // Indents the folder frame by two widths of 'M' in the radio's font, so it sits under the
    // radio's label; with an 'M' 9 pixels wide the indent is 18 pixels.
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
    // The order of these three items fixes the indices that chosenEngine and restore translate: 0,
    // 1 and ServerChoice.
    engineChoice = named(new QComboBox(documentGroup), "engineChoice");
    engineChoice->addItem(
        caption(QT_TRANSLATE_NOOP("OutputOptions", "HSQLDB (needs Java in LibreOffice)")));
    engineChoice->addItem(
        caption(QT_TRANSLATE_NOOP("OutputOptions", "Firebird (LibreOffice 6.1 or later)")));
    engineChoice->addItem(caption(QT_TRANSLATE_NOOP("OutputOptions", "PostgreSQL server…")));
    engineLabel->setBuddy(engineChoice);
    // These four start checked and the other three unchecked, the same split as byDefault in
    // ProgramSettings, so a fresh store and the initial form agree.
    carryDesignCheck->setChecked(true);
    carryQueriesCheck->setChecked(true);
    makeFormsCheck->setChecked(true);
    carryModulesCheck->setChecked(true);
    // Rows 0 to 3 hold the check boxes in two columns, row 4 holds the engine row across both
    // columns, and row 5 holds the server group.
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
    // The server group is placed inside this group box; its check callback turns a connection URI
    // into a description through ServerCheck::describe.
    server = std::make_unique<ServerOptions>(
        form_, documentGroup, settings_, dialogs_,
        [](const std::string& uri) { return ServerCheck::describe(uri); }, writeFailed_);
    documentGrid->addWidget(server->serverGroup, 5, 0, 1, 2);
    // The combo box starts at item 0 here, so the server fields start hidden.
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
    // Radio buttons that are checked before being grouped keep their state; one of each pair is
    // selected, so options() never sees both off at start.
    previewPerFile->setChecked(true);
    saveToFolder->setChecked(true);
    // Each QButtonGroup makes its two buttons exclusive of each other alone, whatever else shares
    // their parent; the groups are parented to the group boxes and are deleted with them.
    auto* preview = new QButtonGroup(previewGroup);
    preview->addButton(previewPerFile);
    preview->addButton(previewPerTable);
    auto* output = new QButtonGroup(saveGroup);
    output->addButton(saveToFolder);
    output->addButton(saveBesideSource);
}

void OutputOptions::connectHandlers() {
    // With form_ as the context object, each connection ends when the form is destroyed; clicked
    // fires only on user action, not on setChecked, so restore does not trigger these writes.
    QObject::connect(previewCheck, &QCheckBox::clicked, form_, [this] { onPreviewToggled(); });
    QObject::connect(previewPerFile, &QRadioButton::clicked, form_, [this] { onPreviewPerFile(); });
    QObject::connect(previewPerTable, &QRadioButton::clicked, form_,
                     [this] { onPreviewPerTable(); });
    QObject::connect(saveToFolder, &QRadioButton::clicked, form_, [this] { onSaveToFolder(); });
    QObject::connect(saveBesideSource, &QRadioButton::clicked, form_,
                     [this] { onSaveBesideSource(); });
    // textChanged fires for setText as well as for typing, so the folder that onBrowse puts into
    // the box is also stored through this handler.
    QObject::connect(outputFolderEdit, &QLineEdit::textChanged, form_,
                     [this] { onOutputFolderEdited(); });
    QObject::connect(browseButton, &QPushButton::clicked, form_, [this] { onBrowse(); });
    // A click on any one of these boxes rewrites all seven flags and the engine through
    // onDocumentOptionChanged.
    for (QCheckBox* box : {carryDesignCheck, addKeyColumnsCheck, textMappingCheck, carryBinaryCheck,
                           carryQueriesCheck, makeFormsCheck, carryModulesCheck})
        QObject::connect(box, &QCheckBox::clicked, form_, [this] { onDocumentOptionChanged(); });
    // activated fires only when the user picks an item, not on setCurrentIndex, which is why
    // restore calls showServerFields itself.
    QObject::connect(engineChoice, &QComboBox::activated, form_, [this] {
        showServerFields();
        onDocumentOptionChanged();
    });
}

// Defined here, where ServerOptions is a complete type, because the unique_ptr member needs it to
// delete the object.
OutputOptions::~OutputOptions() = default;

void OutputOptions::showServerFields() {
    server->serverGroup->setVisible(engineChoice->currentIndex() == ServerChoice);
}

// Only SettingError is caught; any other exception passes on to the caller, and the control keeps
// whatever the user set.
void OutputOptions::store(const std::function<void()>& write) {
    try {
        write();
    } catch (const SettingError& error) {
        if (writeFailed_) writeFailed_(error);
    }
}

void OutputOptions::enableFolderGroup() {
    folderGroup->setEnabled(saveToFolder->isChecked());
}

// Also called at the end of restore, both to enable the granularity radios and to write the
// switch's state back to the store.
void OutputOptions::onPreviewToggled() {
    const bool on = previewCheck->isChecked();
    previewPerFile->setEnabled(on);
    previewPerTable->setEnabled(on);
    store([&] { settings_.setPreviewEnabled(on); });
}

// When neither radio is checked this stores PerFile, the same as options() reads.
void OutputOptions::writePreviewPair() {
    store([&] {
        settings_.setPreviewPer(previewPerTable->isChecked() ? PreviewMode::PerTable
                                                             : PreviewMode::PerFile);
    });
}

// The frame is enabled or disabled before the write, so the form follows the choice even when the
// write fails.
void OutputOptions::writeOutputPair() {
    enableFolderGroup();
    store([&] {
        settings_.setDocumentPlace(saveBesideSource->isChecked() ? OutputDestination::BesideSource
                                                                 : OutputDestination::Folder);
    });
}

// Every keystroke writes the whole text, so the store always holds what the box shows.
void OutputOptions::onOutputFolderEdited() {
    store([&] { settings_.setOutputFolder(outputFolderEdit->text()); });
}

// The one place pairing each check box with its option, shared by restore and
// onDocumentOptionChanged so that the two agree.
std::vector<std::pair<QCheckBox*, DocumentOption>> OutputOptions::documentChecks() const {
    return {{carryDesignCheck, DocumentOption::CarryDesign},
            {addKeyColumnsCheck, DocumentOption::AddKeyColumns},
            {textMappingCheck, DocumentOption::TextMapping},
            {carryBinaryCheck, DocumentOption::CarryBinary},
            {carryQueriesCheck, DocumentOption::CarryQueries},
            {makeFormsCheck, DocumentOption::MakeForms},
            {carryModulesCheck, DocumentOption::CarryModules}};
}

DocumentEngine OutputOptions::chosenEngine() const {
    const int choice = engineChoice->currentIndex();
    // Item 0, and index -1 (which QComboBox gives when nothing is current), both map to Hsqldb.
    return choice == 1              ? DocumentEngine::Firebird
           : choice == ServerChoice ? DocumentEngine::Postgres
                                    : DocumentEngine::Hsqldb;
}

void OutputOptions::onDocumentOptionChanged() {
    // Each flag gets its own store call, so one failed write does not keep the flags after it from
    // being written.
    for (const auto& [box, option] : documentChecks())
        store([&] { settings_.setDocumentOption(option, box->isChecked()); });
    // The engine is written here too, because the combo box's handler shares this method.
    store([&] { settings_.setDocumentEngine(chosenEngine()); });
}

void OutputOptions::restore(QStringList& unreadable) {
    // Each setting on its own: one that cannot be read leaves its control as it is.
    const auto restoring = [&](const std::function<void()>& apply) {
        try {
            apply();
        } catch (const SettingError& error) {
            unreadable << QString::fromStdString(error.what());
        }
    };
    // Set before the read, so a stored value that cannot be read leaves the preview on.
    previewCheck->setChecked(true); // on unless stored otherwise
    restoring([&] { previewCheck->setChecked(settings_.previewEnabled()); });
    // Only the radio for the stored mode is checked; its button group unchecks the other. If the
    // read fails, the pair stays as setInitialChoices left it.
    restoring([&] {
        (settings_.previewPer() == PreviewMode::PerTable ? previewPerTable : previewPerFile)
            ->setChecked(true);
    });
    restoring([&] {
        (settings_.documentPlace() == OutputDestination::BesideSource ? saveBesideSource
                                                                      : saveToFolder)
            ->setChecked(true);
    });
    for (const auto& [box, option] : documentChecks())
        restoring([&] { box->setChecked(settings_.documentOption(option)); });
    restoring([&] {
        const DocumentEngine engine = settings_.documentEngine();
        // Any engine other than Firebird or the server maps to item 0, the reverse of
        // chosenEngine.
        engineChoice->setCurrentIndex(engine == DocumentEngine::Firebird   ? 1
                                      : engine == DocumentEngine::Postgres ? ServerChoice
                                                                           : 0);
    });
    server->restore();
    // setCurrentIndex and setChecked emit no activated or clicked signal, so the dependent states
    // are set here directly.
    showServerFields();
    enableFolderGroup();
    // Besides enabling the radios, this writes previewEnabled back, so an unreadable stored value
    // is replaced by the control's state.
    onPreviewToggled();
}

void OutputOptions::onBrowse() {
    const QString current = outputFolderEdit->text();
    QString start = current;
    // An empty box, or a path that is not an existing folder (for example "X:/gone/"), falls back
    // to the folder last chosen in the store.
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        rememberedFolder() = settings_.lastBrowsedFolder();
        start = rememberedFolder();
    }
    const QString chosen = browseForFolder(
        dialogs_, form_,
        caption(QT_TRANSLATE_NOOP("OutputOptions", "Choose the folder the documents are saved in")),
        start);
    // An empty result means the dialog was cancelled; the box and the store stay as they were.
    if (chosen.isEmpty()) return;
    rememberedFolder() = chosen;
    store([&] { settings_.setLastBrowsedFolder(chosen); });
    // A trailing slash is added when it is missing, so "D:/docs" becomes "D:/docs/"; setText then
    // fires textChanged, which stores the new folder.
    outputFolderEdit->setText(chosen.endsWith(QLatin1Char('/')) ? chosen
                                                                : chosen + QLatin1Char('/'));
}

ConversionOptions OutputOptions::options() const {
    ConversionOptions o;
    o.outputFolder = outputFolderEdit->text().toStdString();
    // With neither save option selected the chosen folder is used, as with the first.
    o.destination =
        saveBesideSource->isChecked() ? OutputDestination::BesideSource : OutputDestination::Folder;
    // With the preview unchecked, o.preview keeps the value it was constructed with.
    if (previewCheck->isChecked())
        o.preview = previewPerTable->isChecked() ? PreviewMode::PerTable : PreviewMode::PerFile;
    o.carryDesign = carryDesignCheck->isChecked();
    o.addKeyColumns = addKeyColumnsCheck->isChecked();
    o.textMapping = textMappingCheck->isChecked();
    o.carryBinary = carryBinaryCheck->isChecked();
    o.carryQueries = carryQueriesCheck->isChecked();
    o.makeForms = makeFormsCheck->isChecked();
    o.carryModules = carryModulesCheck->isChecked();
    o.engine = chosenEngine();
    // The server URI is read only for the server engine; for the other engines o.server is left
    // untouched.
    if (o.engine == DocumentEngine::Postgres) o.server = server->uri();
    return o;
}

} // namespace varrowmere
