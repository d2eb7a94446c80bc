// Start-up of the main window: restored options (also under their earlier keys), first-start
// defaults, unreadable stored texts, the skin, the layout, the pointers and the help window.

#include "AppFixture.h"
#include "app/Appearance.h"
#include "app/HelpWindow.h"
#include "app/SampleFiles.h"
#include "platform/qt/ApplicationTitle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextBrowser>

namespace varrowmere::test {

// With nothing stored, the options take their defaults: preview on and per file, documents saved
// to a folder, and that folder the desktop plus "/". The start also writes the defaults to the
// store.
TEST_F(AppTest, FirstStartWithAnEmptyStoreTakesTheDefaultsAndStoresThem) {
    MainWindow& f = load();
    const OutputOptions& o = *f.outputOptions;
    EXPECT_TRUE(o.previewCheck->isChecked());
    EXPECT_TRUE(o.previewPerFile->isChecked());
    EXPECT_FALSE(o.previewPerTable->isChecked());
    EXPECT_TRUE(o.saveToFolder->isChecked());
    EXPECT_FALSE(o.saveBesideSource->isChecked());
    EXPECT_TRUE(o.previewPerFile->isEnabled());
    EXPECT_TRUE(o.folderGroup->isEnabled());
    EXPECT_EQ(o.outputFolderEdit->text(), desktop + "/");
    EXPECT_EQ(stored("outputFolder"), desktop + "/");
    EXPECT_EQ(stored("previewEnabled"), "true");
    // With no Samples folder, an empty list is stored rather than none. As the sample test shows,
    // this empty text is taken again at the next start.
    EXPECT_EQ(stored("sampleFiles"), ""); // no Samples folder: taken again at the next start
    // "<absent>" is what the fixture's stored() gives for a key that is not present. Per-file
    // preview is the default, so nothing is stored under previewPer.
    EXPECT_EQ(stored("previewPer"), "<absent>");
    EXPECT_EQ(stored("settingsVersion"), "2");
    EXPECT_EQ(f.windowTitle(), "Varrowmere");
    EXPECT_EQ(applicationTitle(), "Varrowmere");
    EXPECT_EQ(f.fileList->headerItem()->text(0), "Access file");
    EXPECT_EQ(f.fileList->headerItem()->text(1), "Status");
    EXPECT_EQ(f.fileList->count(), 0);
    EXPECT_TRUE(f.progressBar->text().isEmpty()) << "an idle bar says nothing";
    EXPECT_TRUE(dialogs.messages.empty());
}

// Settings of earlier versions (texts under the first version's keys and "True"/"False" texts
// under the later ones) are read once, written anew as typed values and removed.
TEST_F(AppTest, SettingsOfEarlierVersionsAreMovedOnceToTypedValues) {
    // Mixes the first version's keys with later keys that hold "True"/"False"-style texts. The
    // flags arrive in several spellings ("0", "-1", "True", "TRUE", "1").
    const std::pair<const char*, const char*> earlier[] = {
        {"Text1", "/srv/out/"},
        {"Check1", "0"},
        {"Option1", "False"},
        {"Option2", "True"},
        {"Option3", "0"},
        {"Option4", "-1"},
        {"LastFolderDot", "/older"},
        {"lastBrowsedFolder", "/newer"}, // a value under the present key wins
        {"carryDesign", "False"},
        {"makeForms", "1"},
        {"addKeyColumns", "TRUE"},
        {"accessNumberTypes", "True"},
        {"documentEngine", "Firebird"},
        {"recentFiles", "/a.mdb\n/b, c.mdb"},
        {"sampleFiles", "/kept.mdb"},
        {"Snapshot", "\xce\xd1"}}; // an earlier, obscured list of the samples
    // Stored as Latin-1 so each byte becomes one character, exactly as written above.
    for (const auto& [key, value] : earlier)
        store(key, QString::fromLatin1(value));
    // Although a Samples file now exists, the stored sample list is kept and not taken again.
    makeFile(appFolder + "/Samples/new.mdb");
    MainWindow& f = load();
    const OutputOptions& o = *f.outputOptions;
    EXPECT_EQ(o.outputFolderEdit->text(), "/srv/out/");
    EXPECT_FALSE(o.previewCheck->isChecked());
    // Per-table preview stays chosen but disabled while preview itself is off.
    EXPECT_FALSE(o.previewPerTable->isEnabled());
    EXPECT_TRUE(o.previewPerTable->isChecked());
    EXPECT_TRUE(o.saveBesideSource->isChecked());
    EXPECT_FALSE(o.folderGroup->isEnabled());
    EXPECT_FALSE(o.carryDesignCheck->isChecked());
    EXPECT_TRUE(o.makeFormsCheck->isChecked());
    EXPECT_TRUE(o.addKeyColumnsCheck->isChecked());
    EXPECT_EQ(f.options().engine, DocumentEngine::Firebird);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();

    // After the move, each value sits under its present key as a typed value. The recent files
    // come back joined by "|" instead of newlines, and a comma inside a path survives.
    const std::pair<const char*, const char*> moved[] = {
        {"settingsVersion", "2"},
        {"outputFolder", "/srv/out/"},
        {"previewEnabled", "false"},
        {"previewPer", "table"},
        {"documentPlace", "besideSource"},
        {"lastBrowsedFolder", "/newer"},
        {"carryDesign", "false"},
        {"makeForms", "true"},
        {"addKeyColumns", "true"},
        {"documentEngine", "Firebird"},
        {"recentFiles", "/a.mdb|/b, c.mdb"},
        {"sampleFiles", "/kept.mdb"}, // a stored list is not taken again
        {"textMapping", "<absent>"}};
    for (const auto& [key, value] : moved)
        EXPECT_EQ(stored(key), QString::fromLatin1(value)) << key;
    // Every earlier key is gone after the move, including the per-choice keys previewPerFile,
    // previewPerTable, saveToFolder and saveBesideSource.
    for (const char* gone : {"Text1", "Check1", "Option1", "Option2", "Option3", "Option4",
                             "LastFolderDot", "previewPerFile", "previewPerTable", "saveToFolder",
                             "saveBesideSource", "accessNumberTypes", "Snapshot"})
        EXPECT_EQ(stored(gone), "<absent>") << gone;

    // Once moved, the store is not read under the earlier keys again.
    store("Text1", "/old/");
    // Once settingsVersion is 2, a fresh "Text1" is neither read nor removed. The folder stays
    // "/srv/out/" and "Text1" stays stored.
    EXPECT_EQ(load().outputOptions->outputFolderEdit->text(), "/srv/out/");
    EXPECT_EQ(stored("Text1"), "/old/");
    // A further start keeps the moved per-table choice.
    EXPECT_TRUE(load().outputOptions->previewPerTable->isChecked());
}

// A value that cannot be read, earlier text or present typed value, is named in one warning;
// its option starts at its default and the others are restored.
TEST_F(AppTest, UnreadableStoredValuesAreNamedInOneWarningAndTheStartGoesOn) {
    // "abc" and "maybe" fit no flag under the earlier keys. "False" under carryQueries is still an
    // earlier text here and is read as false.
    store("Check1", "abc");
    store("Option3", "maybe");
    store("carryQueries", "False");
    MainWindow& f = load();
    // Both unreadable values are reported together in one warning, not in one box each.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ScriptedDialogs::Message& warning = dialogs.messages[0];
    EXPECT_EQ(warning.kind, ScriptedDialogs::Kind::Warning);
    EXPECT_EQ(warning.title, "Varrowmere");
    EXPECT_TRUE(warning.text.contains("\"abc\"")) << warning.text.toStdString();
    EXPECT_TRUE(warning.text.contains("\"maybe\"")) << warning.text.toStdString();
    // The options whose stored values failed fall back to their defaults: preview on and saving to
    // a folder.
    EXPECT_TRUE(f.outputOptions->previewCheck->isChecked());
    EXPECT_TRUE(f.outputOptions->saveToFolder->isChecked());
    EXPECT_TRUE(f.outputOptions->folderGroup->isEnabled());
    EXPECT_TRUE(f.outputOptions->previewPerFile->isEnabled());
    EXPECT_FALSE(f.outputOptions->carryQueriesCheck->isChecked());
    // The default is written back under the present key. The unreadable earlier key is removed
    // like any other.
    EXPECT_EQ(stored("previewEnabled"), "true");
    EXPECT_EQ(stored("Check1"), "<absent>");

    // After the move only typed values are read: an earlier text is no longer a flag, nor an
    // engine this version does not have a choice.
    store("carryDesign", "False");
    store("documentEngine", "Access");
    MainWindow& next = load();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const QString text = dialogs.messages[1].text;
    EXPECT_TRUE(text.contains("carryDesign") && text.contains("\"False\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Access\"")) << text.toStdString();
    // Both options fall back to their defaults: carryDesign on and the Hsqldb engine.
    EXPECT_TRUE(next.outputOptions->carryDesignCheck->isChecked());
    EXPECT_EQ(next.options().engine, DocumentEngine::Hsqldb);
}

TEST_F(AppTest, WithoutADesktopFolderResultsGoToTheHomeFolder) {
    // Both an unknown desktop (empty path) and a desktop path that does not exist fall back to the
    // home folder plus "/".
    for (const QString& missing : {QString(), root.path() + "/NoDesktop"}) {
        desktop = missing;
        MainWindow& f = load();
        EXPECT_EQ(f.outputOptions->outputFolderEdit->text(), home + "/");
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
        // Clears the store so each pass starts as a first start.
        QSettings(SettingsStore::Organisation, SettingsStore::Application).clear();
    }
    store("outputFolder", "/stored/"); // a stored folder wins
    EXPECT_EQ(load().outputOptions->outputFolderEdit->text(), "/stored/");
}

TEST_F(AppTest, SkinFileIsAStyleSheetForTheMainWindowOnly) {
    const MainWindow& plain = load();
    // Without a skin the window has the desktop's colours and font.
    EXPECT_EQ(plain.palette().color(QPalette::Window),
              QApplication::palette(&plain).color(QPalette::Window));
    // Without a skin, both the window and a button keep the application font.
    EXPECT_EQ(plain.font(), QApplication::font(&plain));
    EXPECT_EQ(plain.startButton->font(), QApplication::font(plain.startButton));
    EXPECT_TRUE(plain.styleSheet().isEmpty());

    // A style.qss file in the application folder becomes the main window's style sheet, taken as
    // is.
    makeFile(appFolder + "/style.qss", "QPushButton { color: rgb(1, 2, 3); }");
    const MainWindow& skinned = load();
    EXPECT_EQ(skinned.styleSheet(), "QPushButton { color: rgb(1, 2, 3); }");
    // With a skin, the window background takes the button-face colour, and so do controls inside
    // the options.
    EXPECT_EQ(skinned.palette().color(QPalette::Window), buttonFaceColour());
    EXPECT_EQ(skinned.outputOptions->previewPerFile->palette().color(QPalette::Window),
              buttonFaceColour());
}

TEST_F(AppTest, PushButtonsShowTheHandAndABusyWindowShowsTheWaitPointerEverywhere) {
    MainWindow& f = load();
    QPushButton* buttons[] = {
        f.addFilesButton, f.addFolderButton, f.removeButton, f.clearListButton,
        f.samplesButton,  f.startButton,     f.helpButton,   f.outputOptions->browseButton};
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor)
            << button->objectName().toStdString();
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    // Busy sets the wait pointer on the window and on each button. The buttons carry their own
    // hand pointer, which would otherwise hide the window's pointer.
    f.setBusy(true);
    EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->cursor().shape(), Qt::WaitCursor) << button->objectName().toStdString();
    // Leaving busy gives each button back its hand pointer.
    f.setBusy(false);
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AppTest, HelpIsAWindowOfItsOwnWithTheOptionsAndTheContact) {
    MainWindow& f = load();
    f.show();
    f.helpButton->click();
    ASSERT_NE(f.helpWindow(), nullptr);
    EXPECT_TRUE(f.helpWindow()->isVisible());
    EXPECT_FALSE(f.helpWindow()->isModal());
    EXPECT_TRUE(dialogs.messages.empty()) << "no message box";
    const QString text = f.helpWindow()->text()->toPlainText();
    // Captions are compared with the '&' mnemonic marker removed, since the help text shows them
    // as read.
    for (const QString& part :
         {QString("Where documents go"), f.outputOptions->carryDesignCheck->text().remove('&'),
          f.outputOptions->carryBinaryCheck->text().remove('&'),
          f.outputOptions->carryQueriesCheck->text().remove('&'),
          f.outputOptions->textMappingCheck->text().remove('&'), QString("password"),
          QString("https://varrowmere.example.org/contact")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    EXPECT_FALSE(text.contains("32767")) << "no stale row limit";
    // A second click shows the same help window again; exactly one HelpWindow child exists.
    f.helpButton->click(); // shown again, not a second window
    EXPECT_EQ(f.findChildren<HelpWindow*>().size(), 1);
}

} // namespace varrowmere::test

namespace varrowmere::test {

TEST_F(AppTest, ProgressTextIsShownAsGivenOnOneLine) {
    MainWindow& f = load();
    f.show();
    f.setProgressValue(50);
    f.setProgressText("Please wait.. Processing file /data/50%p 100%v.mdb");
    // U+2060 characters are stripped before comparing, since the bar's text may carry them. "%p"
    // and "%v" must appear as typed, not replaced by QProgressBar's percent and value.
    EXPECT_EQ(f.progressBar->text().remove(QChar(0x2060)),
              "Please wait.. Processing file /data/50%p 100%v.mdb");
    // A path of 300 'x' characters is far wider than the bar, so the text has to be shortened.
    const std::string longPath = "Please wait.. Processing file /" + std::string(300, 'x') + ".mdb";
    f.setProgressText(longPath);
    const QString shown = f.progressBar->text();
    // The start and the end of the long text are both kept, which means the middle is what gets
    // elided. The shortened text still fits the bar's width.
    EXPECT_TRUE(shown.startsWith("Please wait..") && shown.endsWith("x.mdb"));
    EXPECT_LE(f.progressBar->fontMetrics().horizontalAdvance(shown), f.progressBar->width());
    f.setProgressText("");
    EXPECT_TRUE(f.progressBar->text().isEmpty());
}

} // namespace varrowmere::test

namespace varrowmere::test {

TEST_F(AppTest, TabOrderGoesTopToBottomAndEveryControlHasItsOwnMnemonic) {
    MainWindow& f = load();
    const QStringList expected = {"addFilesButton",     "addFolderButton",  "samplesButton",
                                  "helpButton",         "fileList",         "removeButton",
                                  "clearListButton",    "saveToFolder",     "saveBesideSource",
                                  "outputFolderEdit",   "browseButton",     "carryDesignCheck",
                                  "addKeyColumnsCheck", "textMappingCheck", "carryBinaryCheck",
                                  "carryQueriesCheck",  "engineChoice",     "previewCheck",
                                  "previewPerFile",     "previewPerTable",  "startButton"};
    QStringList order;
    // Walks the focus ring once, from the file list back round to it. Each expected control is
    // recorded on its first visit, and focusable helper widgets are skipped.
    QWidget* w = f.fileList;
    do {
        if (expected.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != f.fileList);
    // The focus chain is a ring: start the comparison at the first control.
    const qsizetype first = order.indexOf("addFilesButton");
    ASSERT_GE(first, 0);
    // Rotates the ring to begin at addFilesButton. For example, [fileList, ..., addFilesButton,
    // ...] becomes [addFilesButton, ..., fileList, ...].
    order = order.mid(first) + order.mid(0, first);
    EXPECT_EQ(order, expected);

    QMap<QChar, QString> taken;
    for (const QAbstractButton* button : f.findChildren<QAbstractButton*>()) {
        const QString text = button->text();
        const qsizetype amp = text.indexOf('&');
        // Skips buttons with no '&', with '&' as the last character, or hidden in the window.
        if (amp < 0 || amp + 1 >= text.size() || !button->isVisibleTo(&f)) continue;
        // The mnemonic is the character after the first '&', compared in lower case, so "&Add" and
        // "&about" would collide.
        const QChar key = text[amp + 1].toLower();
        EXPECT_FALSE(taken.contains(key))
            << text.toStdString() << " and " << taken.value(key).toStdString();
        taken.insert(key, text);
    }
    // At least 15 controls must carry a distinct mnemonic.
    EXPECT_GE(taken.size(), 15);
}

} // namespace varrowmere::test

namespace varrowmere::test {

namespace {

// Every control shows its whole caption and lies inside its parent.
void expectNothingClipped(const QWidget& window, const std::string& where) {
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) continue;
        const QString name = control->objectName();
        const bool captioned = qobject_cast<const QAbstractButton*>(control) ||
                               qobject_cast<const QLabel*>(control) ||
                               qobject_cast<const QComboBox*>(control);
        // Only buttons, labels and combo boxes are held to their size hint, since those sizes
        // follow their captions.
        if (captioned) {
            EXPECT_GE(control->width(), control->sizeHint().width())
                << where << ": " << name.toStdString() << " narrower than its caption";
            EXPECT_GE(control->height(), control->sizeHint().height())
                << where << ": " << name.toStdString() << " lower than its caption";
        }
        const QWidget* parent = control->parentWidget();
        // Children of scroll areas, and of their "qt_scrollarea_viewport", are exempt, because
        // scrolled content may be larger than what shows.
        if (parent && !qobject_cast<const QAbstractScrollArea*>(parent) &&
            parent->objectName() != "qt_scrollarea_viewport") {
            EXPECT_TRUE(parent->rect().contains(control->geometry()))
                << where << ": " << name.toStdString() << " reaches outside its parent";
        }
    }
}

} // namespace

TEST_F(AppTest, WindowResizesAndKeepsItsControlsUnclippedWithLargerFonts) {
    for (const double factor : {1.0, 1.5, 2.0}) {
        MainWindow& f = load();
        if (factor != 1.0) {
            // Scales every widget's font, for example 9 pt to 13.5 pt at 1.5, so controls with a
            // font of their own grow too.
            for (QWidget* control : f.findChildren<QWidget*>()) {
                QFont font = control->font();
                font.setPointSizeF(font.pointSizeF() * factor);
                control->setFont(font);
            }
        }
        f.show();
        QCoreApplication::processEvents();
        const std::string where = "font x" + std::to_string(factor);
        // Resizable, with room to grow and a minimum that still shows Start.
        EXPECT_LT(f.minimumSize().width(), f.maximumSize().width()) << where;
        EXPECT_LT(f.minimumSize().height(), f.maximumSize().height()) << where;
        // Top to bottom: the list, the options, then Start beside the progress bar.
        const OutputOptions& o = *f.outputOptions;
        QWidget* content = f.optionsScroll->widget();
        // Measures positions in the scroll area's content, so the column order holds wherever the
        // content is scrolled.
        const auto y = [&](const QWidget* w) { return w->mapTo(content, QPoint(0, 0)).y(); };
        const QWidget* column[] = {f.addFilesButton, f.fileList, o.saveGroup, o.documentGroup,
                                   o.previewGroup};
        // Each element must start no higher than one pixel above the bottom of the one before it.
        // This allows adjacent frames to share a border line.
        for (size_t i = 1; i < std::size(column); ++i)
            EXPECT_GE(y(column[i]), y(column[i - 1]) + column[i - 1]->height() - 1)
                << where << ": " << column[i]->objectName().toStdString();
        EXPECT_EQ(f.addFilesButton->y(), f.addFolderButton->y());
        EXPECT_LT(f.addFilesButton->x(), f.addFolderButton->x());
        EXPECT_LT(o.saveToFolder->y(), o.folderGroup->y());
        EXPECT_LT(o.folderGroup->y(), o.saveBesideSource->y());
        // Start lies below the scroll area, outside it, so it shows without scrolling.
        EXPECT_GE(f.startButton->y(), f.optionsScroll->geometry().bottom());
        expectNothingClipped(f, where);
        // Grows the window by 200x100 and checks that the file list still has width.
        f.resize(f.width() + 200, f.height() + 100);
        QCoreApplication::processEvents();
        EXPECT_GT(f.fileList->width(), 0);
        f.hide();
    }
}

TEST_F(AppTest, GeometryIsRememberedFromOneStartToTheNext) {
    MainWindow& first = load();
    first.show();
    // A size above the minimum, so the window accepts it.
    first.resize(first.minimumWidth() + 123, first.minimumHeight() + 45);
    const QSize size = first.size();
    first.close();
    // The second start must open at the size the first had when it was closed.
    MainWindow& second = load();
    second.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(second.size(), size);
}

} // namespace varrowmere::test
