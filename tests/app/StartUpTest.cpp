// Start-up of the main window: restored options (also under their earlier keys), first-start
// defaults, unreadable stored texts, the skin, the layout and the pointers.

#include "AppFixture.h"
#include "app/Appearance.h"
#include "platform/qt/ApplicationTitle.h"
#include "platform/qt/Twips.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace varrowmere::test {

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
    EXPECT_EQ(stored("previewEnabled"), "1");
    EXPECT_EQ(stored("Snapshot"), ""); // no Samples folder: taken again at the next start
    EXPECT_EQ(stored("previewPerFile"), "<absent>");
    EXPECT_EQ(f.windowTitle(), "Varrowmere");
    EXPECT_EQ(applicationTitle(), "Varrowmere");
    EXPECT_EQ(f.fileList->headerItem()->text(0), "MS Access File(s)");
    EXPECT_EQ(f.fileList->count(), 0);
    EXPECT_GE(f.fileList->columnWidth(0),
              f.fileList->fontMetrics().horizontalAdvance(f.fileList->headerItem()->text(0)));
    EXPECT_LT(f.fileList->columnWidth(0), f.fileList->width());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Settings written under the keys of earlier versions are read once and kept under their
// present names.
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
    EXPECT_EQ(stored("previewEnabled"), "0");
    EXPECT_EQ(stored("outputFolder"), "/srv/out/");
    EXPECT_EQ(stored("saveBesideSource"), "-1");
    for (const char* earlier : {"Text1", "Check1", "Option1", "Option2", "Option3", "Option4"})
        EXPECT_EQ(stored(earlier), "<absent>") << earlier;
    EXPECT_TRUE(dialogs.messages.empty());

    // A value under the present key wins over one left under an earlier key.
    store("Text1", "/old/");
    EXPECT_EQ(load().outputOptions->outputFolderEdit->text(), "/srv/out/");
    EXPECT_EQ(stored("Text1"), "<absent>");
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
    EXPECT_EQ(stored("previewEnabled"), "0");
}

TEST_F(AppTest, WithoutADesktopFolderResultsGoToTheHomeFolder) {
    for (const QString& missing : {QString(), root.path() + "/NoDesktop"}) {
        desktop = missing;
        MainWindow& f = load();
        EXPECT_EQ(f.outputOptions->outputFolderEdit->text(), home + "/");
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
        QSettings(SettingsStore::Organisation, SettingsStore::Application).clear();
    }
    store("outputFolder", "/stored/"); // a stored folder wins
    EXPECT_EQ(load().outputOptions->outputFolderEdit->text(), "/stored/");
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

TEST_F(AppTest, PushButtonsShowTheHandAndABusyWindowShowsTheWaitPointerEverywhere) {
    MainWindow& f = load();
    QPushButton* buttons[] = {f.addFilesButton,
                              f.addFolderButton,
                              f.clearListButton,
                              f.samplesButton,
                              f.startButton,
                              f.helpButton,
                              f.outputOptions->browseButton};
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor)
            << button->objectName().toStdString();
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    f.setBusy(true);
    EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->cursor().shape(), Qt::WaitCursor) << button->objectName().toStdString();
    f.setBusy(false);
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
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
    const QStringList expected = {
        "fileList",           "addFilesButton",         "addFolderButton",
        "clearListButton",    "samplesButton",          "previewCheck",
        "previewPerFile",     "previewPerTable",        "startButton",
        "helpButton",         "saveBesideSource",       "saveToFolder",
        "outputFolderEdit",   "browseButton",           "carryDesignCheck",
        "addKeyColumnsCheck", "textMappingCheck",       "carryBinaryCheck",
        "carryQueriesCheck",  "engineChoice"};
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
        if (captioned) {
            EXPECT_GE(control->width(), control->sizeHint().width())
                << where << ": " << name.toStdString() << " narrower than its caption";
            EXPECT_GE(control->height(), control->sizeHint().height())
                << where << ": " << name.toStdString() << " lower than its caption";
        }
        const QWidget* parent = control->parentWidget();
        if (parent && !qobject_cast<const QAbstractScrollArea*>(parent) &&
            parent->objectName() != "qt_scrollarea_viewport") {
            EXPECT_TRUE(parent->rect().contains(control->geometry()))
                << where << ": " << name.toStdString() << " reaches outside its parent";
        }
    }
}

} // namespace

TEST_F(AppTest, LayoutKeepsTheControlsInOrderFixedInSizeAndUnclippedWithLargerFonts) {
    for (const double factor : {1.0, 1.5, 2.0}) {
        MainWindow& f = load();
        if (factor != 1.0) {
            f.setFont(captionFont(9.0 * factor));
            for (QWidget* control : f.findChildren<QWidget*>()) {
                QFont font = control->font();
                font.setPointSizeF(font.pointSizeF() * factor);
                control->setFont(font);
            }
        }
        f.show();
        QCoreApplication::processEvents();
        const std::string where = "font x" + std::to_string(factor);
        // Fixed in size and without a maximise box.
        EXPECT_EQ(f.minimumSize(), f.maximumSize()) << where;
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
        // Top to bottom in the order of the old window, the document group before the preview.
        const OutputOptions& o = *f.outputOptions;
        const QWidget* column[] = {f.helpButton,      f.fileList,    f.addFilesButton,
                                   f.clearListButton, o.saveGroup,   o.documentGroup,
                                   o.previewGroup,    f.startButton, f.progressBar};
        for (size_t i = 1; i < std::size(column); ++i)
            EXPECT_GE(column[i]->y(), column[i - 1]->geometry().bottom())
                << where << ": " << column[i]->objectName().toStdString();
        EXPECT_EQ(f.addFilesButton->y(), f.addFolderButton->y());
        EXPECT_LT(f.addFilesButton->x(), f.addFolderButton->x());
        EXPECT_LT(o.saveToFolder->y(), o.folderGroup->y());
        EXPECT_LT(o.folderGroup->y(), o.saveBesideSource->y());
        expectNothingClipped(f, where);
        f.hide();
    }
}

} // namespace varrowmere::test
