// The output and preview options: enabling rules and the settings each handler writes.

#include "AppFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace varrowmere::test {

TEST_F(AppTest, PreviewOptionsWriteBothKeysOfTheirPair) {
    OutputOptions& o = *load().outputOptions;
    o.previewPerTable->click();
    EXPECT_EQ(stored("Option1"), "False");
    EXPECT_EQ(stored("Option2"), "True");
    o.previewPerFile->click();
    EXPECT_EQ(stored("Option1"), "True");
    EXPECT_EQ(stored("Option2"), "False");
    EXPECT_EQ(stored("Option3"), "<absent>");
}

TEST_F(AppTest, PreviewCheckBoxEnablesTheGranularityAndKeepsItsSelection) {
    OutputOptions& o = *load().outputOptions;
    o.previewPerTable->click();
    o.previewCheck->click();
    EXPECT_EQ(stored("Check1"), "0");
    EXPECT_FALSE(o.previewPerFile->isEnabled());
    EXPECT_FALSE(o.previewPerTable->isEnabled());
    EXPECT_TRUE(o.previewPerTable->isChecked());
    o.previewCheck->click();
    EXPECT_EQ(stored("Check1"), "1");
    EXPECT_TRUE(o.previewPerTable->isEnabled());
    EXPECT_TRUE(o.previewPerTable->isChecked());
}

TEST_F(AppTest, OutputPlaceOptionsWriteTheirPairAndSwitchTheFolderBox) {
    OutputOptions& o = *load().outputOptions;
    o.saveBesideSource->click();
    EXPECT_EQ(stored("Option3"), "False");
    EXPECT_EQ(stored("Option4"), "True");
    EXPECT_FALSE(o.folderGroup->isEnabled());
    EXPECT_FALSE(o.outputFolderEdit->isEnabled());
    EXPECT_FALSE(o.browseButton->isEnabled());
    EXPECT_EQ(o.outputFolderEdit->text(), desktop + "/"); // kept, and still stored
    EXPECT_EQ(stored("Text1"), desktop + "/");
    o.saveToFolder->click();
    EXPECT_EQ(stored("Option3"), "True");
    EXPECT_EQ(stored("Option4"), "False");
    EXPECT_TRUE(o.folderGroup->isEnabled());
    EXPECT_EQ(form->options().saveToFolder, true);
}

TEST_F(AppTest, TypingInTheFolderBoxStoresEveryKeystrokeAndTheNextStartRestoresIt) {
    OutputOptions& o = *load().outputOptions;
    o.outputFolderEdit->clear();
    EXPECT_EQ(stored("Text1"), "");
    for (const char* expected : {"/", "/q", "/qx"}) {
        QTest::keyClick(o.outputFolderEdit, QString(expected).back().toLatin1());
        EXPECT_EQ(stored("Text1"), expected);
    }
    EXPECT_EQ(load().outputOptions->outputFolderEdit->text(), "/qx");
}

TEST_F(AppTest, FolderButtonShowsTheChoiceWithAFinalSeparatorAndRemembersIt) {
    OutputOptions& o = *load().outputOptions;
    dialogs.folderAnswers = {"/data/Out", "/", ""};
    o.browseButton->click();
    EXPECT_EQ(o.outputFolderEdit->text(), "/data/Out/");
    EXPECT_EQ(stored("Text1"), "/data/Out/");
    EXPECT_EQ(stored("LastFolderDot"), "/data/Out");
    o.browseButton->click(); // the root keeps its single separator
    EXPECT_EQ(o.outputFolderEdit->text(), "/");
    EXPECT_EQ(stored("LastFolderDot"), "/");
    o.browseButton->click(); // cancelled: nothing changes
    EXPECT_EQ(o.outputFolderEdit->text(), "/");
    EXPECT_EQ(stored("LastFolderDot"), "/");
    ASSERT_EQ(dialogs.folderStarts.size(), 3u);
    EXPECT_EQ(dialogs.folderStarts[0], "");
    EXPECT_EQ(dialogs.folderStarts[1], "/data/Out");
    EXPECT_EQ(dialogs.folderStarts[2], "/");
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace varrowmere::test
