// Start-up of the main window: restored options, first-start defaults, unreadable stored texts,
// the skin, the pointer pictures and the pointer rule.

#include "AppFixture.h"
#include "app/Appearance.h"
#include "platform/qt/ApplicationTitle.h"
#include "platform/qt/PointerFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace varrowmere::test {

namespace {

void moveMouseOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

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
    EXPECT_EQ(stored("Text1"), desktop + "/");
    EXPECT_EQ(stored("Check1"), "1");
    EXPECT_EQ(stored("Snapshot"), ""); // no Samples folder: taken again at the next start
    EXPECT_EQ(stored("Option1"), "<absent>");
    EXPECT_EQ(f.windowTitle(), "Varrowmere");
    EXPECT_EQ(applicationTitle(), "Varrowmere");
    EXPECT_EQ(f.fileList->headerItem()->text(0), "MS Access File(s)");
    EXPECT_EQ(f.fileList->columnWidth(0), 467);
    EXPECT_EQ(f.fileList->count(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    // Fixed places at 15 twips per pixel.
    EXPECT_EQ(f.size(), QSize(536, 557));
    EXPECT_EQ(f.startButton->geometry(), QRect(8, 486, 520, 27));
    EXPECT_EQ(o.outputFolderEdit->geometry(), QRect(16, 20, 378, 23));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(AppTest, LaterStartRestoresStoredOptions) {
    store("Text1", "/srv/out/");
    store("Check1", "0");
    store("Option1", "False");
    store("Option2", "True");
    store("Option3", "0");
    store("Option4", "-1");
    store("Snapshot", "kept");
    makeFile(appFolder + "/Samples/new.mdb");
    MainWindow& f = load();
    const OutputOptions& o = *f.outputOptions;
    EXPECT_EQ(o.outputFolderEdit->text(), "/srv/out/");
    EXPECT_FALSE(o.previewCheck->isChecked());
    EXPECT_FALSE(o.previewPerFile->isEnabled());
    EXPECT_FALSE(o.previewPerTable->isEnabled());
    EXPECT_TRUE(o.previewPerTable->isChecked());
    EXPECT_TRUE(o.saveBesideSource->isChecked());
    EXPECT_FALSE(o.saveToFolder->isChecked());
    EXPECT_FALSE(o.folderGroup->isEnabled());
    EXPECT_EQ(stored("Snapshot"), "kept"); // a stored snapshot is not taken again
    EXPECT_EQ(stored("Check1"), "0");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AppTest, UnreadableStoredTextsAreReportedAndTheStartGoesOn) {
    store("Check1", "abc");
    store("Option3", "maybe");
    MainWindow& f = load();
    const auto reports = dialogs.ofKind(ScriptedDialogs::Kind::Warning);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].title, "Application Error");
    EXPECT_EQ(reports[0].text.toStdString(),
              composeErrorReport("Type mismatch: \"abc\" is not a number",
                                 "in Tovelkin2021/08/31.MainWindow.restoreSettings ", 116));
    EXPECT_TRUE(reports[1].text.contains("\"maybe\""));
    EXPECT_TRUE(reports[1].text.contains("restoreSettings at line 122\r\r"));
    // The controls keep their design-time values and the later steps ran.
    EXPECT_FALSE(f.outputOptions->previewCheck->isChecked());
    EXPECT_TRUE(f.outputOptions->saveToFolder->isChecked());
    EXPECT_TRUE(f.outputOptions->folderGroup->isEnabled());
    EXPECT_FALSE(f.outputOptions->previewPerFile->isEnabled());
    EXPECT_EQ(stored("Check1"), "0");
}

TEST_F(AppTest, MissingDesktopLeavesTheFolderBoxEmptyAfterOneReport) {
    desktop.clear();
    store("Text1", "/stored/");
    MainWindow& f = load();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("at line 114"));
    EXPECT_EQ(f.outputOptions->outputFolderEdit->text(), "");
}

TEST_F(AppTest, SkinFileIsAStyleSheetForTheMainWindowOnly) {
    const MainWindow& plain = load();
    EXPECT_EQ(plain.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(plain.styleSheet().isEmpty());

    makeFile(appFolder + "/x/o.cjs", "QPushButton { color: rgb(1, 2, 3); }");
    const MainWindow& skinned = load();
    EXPECT_EQ(skinned.styleSheet(), "QPushButton { color: rgb(1, 2, 3); }");
    EXPECT_EQ(skinned.palette().color(QPalette::Window), buttonFaceColour());
    EXPECT_EQ(skinned.outputOptions->previewPerFile->palette().color(QPalette::Window),
              buttonFaceColour());
}

TEST_F(AppTest, BuiltPointerFilesLoadWithTheirHotSpots) {
    const QString bin = QCoreApplication::applicationDirPath();
    const auto hand = loadPointerFile(bin + "/HAND-M.CUR");
    ASSERT_TRUE(hand.has_value()) << "HAND-M.CUR beside the program";
    EXPECT_EQ(hand->hotSpot(), QPoint(14, 4));
    EXPECT_EQ(hand->pixmap().size(), QSize(32, 32));
    const auto drag = loadPointerFile(bin + "/drag.ico");
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->hotSpot(), QPoint(16, 16));
    EXPECT_FALSE(loadPointerFile(appFolder + "/missing.cur").has_value());
}

TEST_F(AppTest, PointerRuleShowsTheHandOverButtonsButNeverReplacesTheBusyPointer) {
    QFile::copy(QCoreApplication::applicationDirPath() + "/HAND-M.CUR", appFolder + "/HAND-M.CUR");
    MainWindow& f = load();
    f.show();
    ASSERT_TRUE(f.hasHandPointer());
    moveMouseOver(f.addFilesButton);
    EXPECT_EQ(f.mousePointer(), 99);
    EXPECT_EQ(f.cursor().shape(), Qt::BitmapCursor);
    moveMouseOver(f.outputOptions->saveGroup);
    EXPECT_EQ(f.mousePointer(), 0);
    moveMouseOver(f.outputOptions->browseButton);
    EXPECT_EQ(f.mousePointer(), 99);
    f.setBusy(true);
    moveMouseOver(f.startButton);
    moveMouseOver(f.fileList->viewport());
    EXPECT_EQ(f.mousePointer(), 11);
    EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
    f.setBusy(false);
    moveMouseOver(f.fileList->viewport());
    EXPECT_EQ(f.mousePointer(), 0);
}

TEST_F(AppTest, HelpShowsTheUsageNotesUnderTheApplicationTitle) {
    MainWindow& f = load();
    f.helpButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::Information);
    EXPECT_EQ(dialogs.messages[0].title, "Varrowmere");
    EXPECT_EQ(dialogs.messages[0].text, QString::fromStdString(helpText()));
}

} // namespace varrowmere::test

namespace varrowmere::test {

TEST_F(AppTest, ProgressTextIsShownAsGivenOnOneLine) {
    MainWindow& f = load();
    f.setProgressValue(50);
    f.setProgressText("Please wait.. Processing file /data/50%p 100%v.mdb");
    EXPECT_EQ(f.progressBar->text().remove(QChar(0x2060)),
              "Please wait.. Processing file /data/50%p 100%v.mdb");
    const std::string longPath = "Please wait.. Processing file /" + std::string(300, 'x') + ".mdb";
    f.setProgressText(longPath);
    const QString shown = f.progressBar->text();
    EXPECT_TRUE(shown.startsWith("Please wait..") && shown.endsWith("x.mdb"));
    EXPECT_LE(f.progressBar->fontMetrics().horizontalAdvance(shown), f.progressBar->width());
}

} // namespace varrowmere::test

namespace varrowmere::test {

TEST_F(AppTest, TabOrderFollowsTheControlTable) {
    MainWindow& f = load();
    const QStringList expected = {"ListView1",    "PushButton1", "PushButton6", "PushButton9",
                                  "PushButton10", "Check1",      "Option1",     "Option2",
                                  "PushButton7",  "PushButton5", "Option4",     "Option3",
                                  "Text1",        "PushButton11"};
    QStringList order;
    QWidget* w = f.fileList;
    do {
        if (expected.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != f.fileList);
    EXPECT_EQ(order, expected);
}

} // namespace varrowmere::test
