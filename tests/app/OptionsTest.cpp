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
    o.Option2->click();
    EXPECT_EQ(stored("Option1"), "False");
    EXPECT_EQ(stored("Option2"), "True");
    o.Option1->click();
    EXPECT_EQ(stored("Option1"), "True");
    EXPECT_EQ(stored("Option2"), "False");
    EXPECT_EQ(stored("Option3"), "<absent>");
}

TEST_F(AppTest, PreviewCheckBoxEnablesTheGranularityAndKeepsItsSelection) {
    OutputOptions& o = *load().outputOptions;
    o.Option2->click();
    o.Check1->click();
    EXPECT_EQ(stored("Check1"), "0");
    EXPECT_FALSE(o.Option1->isEnabled());
    EXPECT_FALSE(o.Option2->isEnabled());
    EXPECT_TRUE(o.Option2->isChecked());
    o.Check1->click();
    EXPECT_EQ(stored("Check1"), "1");
    EXPECT_TRUE(o.Option2->isEnabled());
    EXPECT_TRUE(o.Option2->isChecked());
}

TEST_F(AppTest, OutputPlaceOptionsWriteTheirPairAndSwitchTheFolderBox) {
    OutputOptions& o = *load().outputOptions;
    o.Option4->click();
    EXPECT_EQ(stored("Option3"), "False");
    EXPECT_EQ(stored("Option4"), "True");
    EXPECT_FALSE(o.Frame4->isEnabled());
    EXPECT_FALSE(o.Text1->isEnabled());
    EXPECT_FALSE(o.PushButton11->isEnabled());
    EXPECT_EQ(o.Text1->text(), desktop + "/"); // kept, and still stored
    EXPECT_EQ(stored("Text1"), desktop + "/");
    o.Option3->click();
    EXPECT_EQ(stored("Option3"), "True");
    EXPECT_EQ(stored("Option4"), "False");
    EXPECT_TRUE(o.Frame4->isEnabled());
    EXPECT_EQ(form->options().saveToFolder, true);
}

TEST_F(AppTest, TypingInTheFolderBoxStoresEveryKeystrokeAndTheNextStartRestoresIt) {
    OutputOptions& o = *load().outputOptions;
    o.Text1->clear();
    EXPECT_EQ(stored("Text1"), "");
    for (const char* expected : {"/", "/q", "/qx"}) {
        QTest::keyClick(o.Text1, QString(expected).back().toLatin1());
        EXPECT_EQ(stored("Text1"), expected);
    }
    EXPECT_EQ(load().outputOptions->Text1->text(), "/qx");
}

TEST_F(AppTest, FolderButtonShowsTheChoiceWithAFinalSeparatorAndRemembersIt) {
    OutputOptions& o = *load().outputOptions;
    dialogs.folderAnswers = {"/data/Out", "/", ""};
    o.PushButton11->click();
    EXPECT_EQ(o.Text1->text(), "/data/Out/");
    EXPECT_EQ(stored("Text1"), "/data/Out/");
    EXPECT_EQ(stored("LastFolderDot"), "/data/Out");
    o.PushButton11->click(); // the root keeps its single separator
    EXPECT_EQ(o.Text1->text(), "/");
    EXPECT_EQ(stored("LastFolderDot"), "/");
    o.PushButton11->click(); // cancelled: nothing changes
    EXPECT_EQ(o.Text1->text(), "/");
    EXPECT_EQ(stored("LastFolderDot"), "/");
    ASSERT_EQ(dialogs.folderStarts.size(), 3u);
    EXPECT_EQ(dialogs.folderStarts[0], "");
    EXPECT_EQ(dialogs.folderStarts[1], "/data/Out");
    EXPECT_EQ(dialogs.folderStarts[2], "/");
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace varrowmere::test
