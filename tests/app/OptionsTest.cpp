// The output and preview options: enabling rules and the settings each handler writes.

#include "AppFixture.h"
#include "filelist/ServerOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

namespace varrowmere::test {

// Each click on a granularity button writes only `previewPer`. `documentPlace` is still reported
// as `"<absent>"`, so choosing a granularity stores no other choice as a side effect.
TEST_F(AppTest, ThePreviewsGranularityIsOneStoredChoice) {
    OutputOptions& o = *load().outputOptions;
    o.previewPerTable->click();
    EXPECT_EQ(stored("previewPer"), "table");
    o.previewPerFile->click();
    EXPECT_EQ(stored("previewPer"), "file");
    EXPECT_EQ(stored("documentPlace"), "<absent>");
}

// The options a run gets: one value for the preview (its box and the pair of buttons) and one
// for where the documents go.
TEST_F(AppTest, EachChoiceOfTheFormIsOneValueOfTheRunsOptions) {
    OutputOptions& o = *load().outputOptions;
    // A click toggles the box, so the test only clicks when the box is off. Otherwise it could
    // switch the preview off before the granularity checks.
    if (!o.previewCheck->isChecked()) o.previewCheck->click();
    o.previewPerTable->click();
    EXPECT_EQ(o.options().preview, PreviewMode::PerTable);
    o.previewPerFile->click();
    EXPECT_EQ(o.options().preview, PreviewMode::PerFile);
    // Unchecking the box gives `Off` even though the per-file button stays selected: the box takes
    // precedence over the pair of buttons.
    o.previewCheck->click();
    EXPECT_EQ(o.options().preview, PreviewMode::Off);
    // With nothing stored yet, the destination starts at `Folder`.
    EXPECT_EQ(o.options().destination, OutputDestination::Folder);
    o.saveBesideSource->click();
    EXPECT_EQ(o.options().destination, OutputDestination::BesideSource);
}

TEST_F(AppTest, PreviewCheckBoxEnablesTheGranularityAndKeepsItsSelection) {
    OutputOptions& o = *load().outputOptions;
    o.previewPerTable->click();
    // The box starts checked, so this single click turns the preview off and stores `"false"`.
    o.previewCheck->click();
    EXPECT_EQ(stored("previewEnabled"), "false");
    EXPECT_FALSE(o.previewPerFile->isEnabled());
    EXPECT_FALSE(o.previewPerTable->isEnabled());
    // Disabling the buttons keeps the per-table selection, so turning the preview back on restores
    // it without asking again.
    EXPECT_TRUE(o.previewPerTable->isChecked());
    o.previewCheck->click();
    EXPECT_EQ(stored("previewEnabled"), "true");
    EXPECT_TRUE(o.previewPerTable->isEnabled());
    EXPECT_TRUE(o.previewPerTable->isChecked());
}

TEST_F(AppTest, OutputPlaceIsOneStoredChoiceAndSwitchesTheFolderBox) {
    OutputOptions& o = *load().outputOptions;
    o.saveBesideSource->click();
    EXPECT_EQ(stored("documentPlace"), "besideSource");
    EXPECT_FALSE(o.folderGroup->isEnabled());
    EXPECT_FALSE(o.outputFolderEdit->isEnabled());
    EXPECT_FALSE(o.browseButton->isEnabled());
    // The default output folder is the desktop path with a trailing separator; turning the folder
    // box off leaves both its text and its stored value as they were.
    EXPECT_EQ(o.outputFolderEdit->text(), desktop + "/"); // kept, and still stored
    EXPECT_EQ(stored("outputFolder"), desktop + "/");
    o.saveToFolder->click();
    EXPECT_EQ(stored("documentPlace"), "folder");
    EXPECT_TRUE(o.folderGroup->isEnabled());
    // `form` reaches the same window that `load()` returned, here through the options it hands to
    // a run.
    EXPECT_EQ(form->options().destination, OutputDestination::Folder);
}

TEST_F(AppTest, TypingInTheFolderBoxStoresEveryKeystrokeAndTheNextStartRestoresIt) {
    OutputOptions& o = *load().outputOptions;
    // Clearing the box is already a change, so an empty string is stored before any key is typed.
    o.outputFolderEdit->clear();
    EXPECT_EQ(stored("outputFolder"), "");
    for (const char* expected : {"/", "/q", "/qx"}) {
        // Only the last character of each expected string is typed. The box therefore grows
        // through `"/"`, `"/q"` and `"/qx"`, and the store is checked after each keystroke.
        QTest::keyClick(o.outputFolderEdit, QString(expected).back().toLatin1());
        EXPECT_EQ(stored("outputFolder"), expected);
    }
    // A second `load()` builds a new window from the stored settings, so the typed text has to
    // come back from the store.
    EXPECT_EQ(load().outputOptions->outputFolderEdit->text(), "/qx");
}

// The picker starts at the folder in the box; when that folder does not exist, at the one chosen
// last.
TEST_F(AppTest, FolderButtonStartsAtTheOutputFolderShowsTheChoiceAndRemembersIt) {
    OutputOptions& o = *load().outputOptions;
    // Scripted answers are used one per click, in order; the empty answer stands for a cancelled
    // picker.
    dialogs.folderAnswers = {"/data/Out", "/", ""};
    o.browseButton->click();
    // The chosen folder is shown and stored with a separator appended, while `lastBrowsedFolder`
    // keeps it exactly as the picker returned it.
    EXPECT_EQ(o.outputFolderEdit->text(), "/data/Out/");
    EXPECT_EQ(stored("outputFolder"), "/data/Out/");
    EXPECT_EQ(stored("lastBrowsedFolder"), "/data/Out");
    o.browseButton->click(); // the root keeps its single separator
    EXPECT_EQ(o.outputFolderEdit->text(), "/");
    EXPECT_EQ(stored("lastBrowsedFolder"), "/");
    o.browseButton->click(); // cancelled: nothing changes
    EXPECT_EQ(o.outputFolderEdit->text(), "/");
    EXPECT_EQ(stored("lastBrowsedFolder"), "/");
    ASSERT_EQ(dialogs.folderStarts.size(), 3u);
    EXPECT_EQ(dialogs.folderStarts[0], desktop + "/");
    // On the second click the box holds `"/data/Out/"`. Since the picker's second start is
    // `"/data/Out"`, that start came from the folder chosen last, not from the box.
    EXPECT_EQ(dialogs.folderStarts[1], "/data/Out");
    EXPECT_EQ(dialogs.folderStarts[2], "/");
    EXPECT_EQ(dialogs.folderCaptions[0], "Choose the folder the documents are saved in");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AppTest, DocumentOptionsReachTheConversionOptionsAndAreRemembered) {
    OutputOptions& o = *load().outputOptions;
    // Each row ties a check box to its settings key, the `ConversionOptions` member it sets
    // (through a pointer to member) and its default value. The same loops can then check all six
    // flags.
    struct Flag {
        QCheckBox* box;
        const char* key;
        bool ConversionOptions::*field;
        bool byDefault;
    };
    const Flag flags[] = {
        {o.carryDesignCheck, "carryDesign", &ConversionOptions::carryDesign, true},
        {o.addKeyColumnsCheck, "addKeyColumns", &ConversionOptions::addKeyColumns, false},
        {o.textMappingCheck, "textMapping", &ConversionOptions::textMapping, false},
        {o.carryBinaryCheck, "carryBinary", &ConversionOptions::carryBinary, false},
        {o.carryQueriesCheck, "carryQueries", &ConversionOptions::carryQueries, true},
        {o.carryModulesCheck, "carryModules", &ConversionOptions::carryModules, true},
    };
    const ConversionOptions first = form->options();
    for (const Flag& flag : flags) {
        EXPECT_EQ(first.*flag.field, flag.byDefault) << flag.key;
        EXPECT_EQ(flag.box->isChecked(), flag.byDefault) << flag.key;
    }
    EXPECT_EQ(first.engine, DocumentEngine::Hsqldb);
    // The engine list has three entries: index 1 is Firebird and index 2 is PostgreSQL.
    EXPECT_EQ(o.engineChoice->count(), 3);

    for (const Flag& flag : flags) {
        flag.box->click();
        // A click flips the default, so the stored text is the opposite of `byDefault`.
        EXPECT_EQ(stored(flag.key), flag.byDefault ? "false" : "true") << flag.key;
    }
    o.engineChoice->setCurrentIndex(1);
    // `setCurrentIndex` alone does not emit `activated`, so the signal is emitted here to run the
    // handler as a user's choice would.
    emit o.engineChoice->activated(1);
    EXPECT_EQ(stored("documentEngine"), "Firebird");
    const ConversionOptions changed = form->options();
    for (const Flag& flag : flags)
        EXPECT_EQ(changed.*flag.field, !flag.byDefault) << flag.key;
    EXPECT_EQ(changed.engine, DocumentEngine::Firebird);

    // The next start shows and hands on the same choices.
    const ConversionOptions restored = load().options();
    for (const Flag& flag : flags)
        EXPECT_EQ(restored.*flag.field, !flag.byDefault) << flag.key;
    EXPECT_EQ(restored.engine, DocumentEngine::Firebird);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
}

TEST_F(AppTest, AnUnwritableSettingsStoreIsReportedOnceAndTheWindowGoesOn) {
    MainWindow& f = load();
    // A folder where the store's file belongs: no write can reach it, whoever runs the test.
    const QString file =
        QSettings(SettingsStore::Organisation, SettingsStore::Application).fileName();
    QFile::remove(file);
    // A directory at the settings file's path makes every write to the store fail.
    ASSERT_TRUE(QDir().mkpath(file));
    // The destructor removes the directory even when an `ASSERT` ends the test early, so later
    // tests get a writable store again.
    struct RemoveFolder {
        QString path;
        ~RemoveFolder() { QDir(path).removeRecursively(); }
    } removeFolder{file};

    OutputOptions& o = *f.outputOptions;
    // Four different handlers each try to write, yet only one warning may result.
    o.previewCheck->click();
    o.saveBesideSource->click();
    o.carryBinaryCheck->click();
    QTest::keyClick(o.outputFolderEdit, 'z');

    // Every choice took effect for this session; one message said it cannot be kept.
    EXPECT_FALSE(o.previewCheck->isChecked());
    EXPECT_FALSE(o.previewPerFile->isEnabled());
    EXPECT_FALSE(o.folderGroup->isEnabled());
    EXPECT_TRUE(f.options().carryBinary);
    EXPECT_EQ(f.options().destination, OutputDestination::BesideSource);
    const auto warnings = dialogs.ofKind(ScriptedDialogs::Kind::Warning);
    ASSERT_EQ(warnings.size(), 1u) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(warnings[0].title, "Varrowmere");
    EXPECT_TRUE(warnings[0].text.contains("cannot be saved"));

    // A start with the store still unwritable: again one message.
    load();
    // The count includes the first warning, so each start reports the unwritable store once.
    EXPECT_EQ(dialogs.ofKind(ScriptedDialogs::Kind::Warning).size(), 2u)
        << dialogs.texts().join("\n").toStdString();
}

// "PostgreSQL server…" shows the server's fields; what is typed there reaches the run as one
// address and is remembered, never with a password; "Test connection" says why a server
// cannot be reached.
TEST_F(AppTest, TheServerChoiceTakesItsAddressFromItsFields) {
    OutputOptions& o = *load().outputOptions;
    ServerOptions& server = *o.server;
    // The server fields stay hidden until the PostgreSQL entry is chosen.
    EXPECT_TRUE(server.serverGroup->isHidden());
    o.engineChoice->setCurrentIndex(2);
    emit o.engineChoice->activated(2);
    EXPECT_FALSE(server.serverGroup->isHidden());
    EXPECT_EQ(stored("documentEngine"), "PostgreSQL");
    const std::pair<QLineEdit*, const char*> typed[] = {{server.hostEdit, "/tmp/no such folder"},
                                                        {server.portEdit, "5433"},
                                                        {server.databaseEdit, "accounts"},
                                                        {server.userEdit, "office"}};
    for (const auto& [edit, text] : typed) {
        // Focus goes to each field before typing so that the key clicks reach that field.
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // The host's slashes become `%2F` and its spaces `%20`. The user goes before `@`, the port
    // after the colon and the database after the last slash.
    const std::string address = "postgresql://office@%2Ftmp%2Fno%20such%20folder:5433/accounts";
    EXPECT_EQ(form->options().engine, DocumentEngine::Postgres);
    EXPECT_EQ(form->options().server, address);
    EXPECT_EQ(stored("serverHost"), "/tmp/no such folder");
    EXPECT_EQ(stored("serverUser"), "office");
    const QStringList keys =
        QSettings(SettingsStore::Organisation, SettingsStore::Application).allKeys();
    // No stored key may even mention a password, whatever its value.
    for (const QString& key : keys)
        EXPECT_FALSE(key.contains("password", Qt::CaseInsensitive)) << key.toStdString();

    // The host names a folder that does not exist, so the connection fails and the warning must
    // name that host.
    server.testConnectionButton->click();
    const auto warnings = dialogs.ofKind(ScriptedDialogs::Kind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].text.contains("/tmp/no such folder")) << warnings[0].text.toStdString();

    // The reload restores the engine choice and the fields from the store; `form` now refers to
    // this new window, so the same address must come out.
    OutputOptions& restored = *load().outputOptions;
    EXPECT_FALSE(restored.server->serverGroup->isHidden());
    EXPECT_EQ(form->options().server, address);
}

} // namespace varrowmere::test
