// The sample files: the snapshot taken at the first start, its scrambling, and the button that
// lists the recorded files.

#include "app/SampleFiles.h"

#include "AppFixture.h"

#include <QPushButton>
#include <QUrl>

namespace varrowmere::test {

TEST(ScrambleTextTest, AddsAndSubtractsTheKeyCodesWithTheirWrapAround) {
    EXPECT_EQ(scrambleText("a", SnapshotKey), "\xCE");   // 97 + 109
    EXPECT_EQ(scrambleText("\xC8", SnapshotKey), "6");   // 200 + 109 - 255 = 54
    EXPECT_EQ(unscrambleText("6", SnapshotKey), "\xC8"); // 54 - 109 + 255
    // The key's letters are used in turn and start again after the eighth.
    EXPECT_EQ(scrambleText(std::string(9, '\x01'), SnapshotKey), "nbsjhpmen");
    int turns = 0;
    scrambleText("abc", SnapshotKey, [&] { ++turns; });
    EXPECT_EQ(turns, 3);
}

TEST(ScrambleTextTest, EveryTextOfCodesOneTo255ComesBack) {
    std::string all;
    for (int c = 1; c <= 255; ++c)
        all.push_back(static_cast<char>(c));
    const std::string path = "/opt/Varrowmere/Samples/Caf\xc3\xa9 & Co (2021).mdb|/x/~y.accdb";
    for (const std::string& text : {all, path}) {
        const std::string scrambled = scrambleText(text, SnapshotKey);
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(unscrambleText(scrambled, SnapshotKey), text);
    }
}

TEST_F(AppTest, SnapshotRecordsEverySampleAndTheButtonListsThemOnce) {
    const QString samples = appFolder + "/Samples";
    makeFile(samples + "/Contacts.mdb");
    makeFile(samples + "/notes.txt");
    makeFile(samples + "/Staff.accdb");
    makeFile(samples + "/sub/ignored.mdb");
    MainWindow& f = load();

    const QByteArray stored = settings.readSetting("Snapshot", "").toLatin1();
    const QString plain =
        samples + "/Contacts.mdb|" + samples + "/Staff.accdb|" + samples + "/notes.txt";
    EXPECT_FALSE(stored.contains("Contacts"));
    EXPECT_EQ(unscrambleText(stored.toStdString(), SnapshotKey), plain.toStdString());

    QFile::remove(samples + "/notes.txt"); // deleted since: skipped without a word
    f.fileList->append(samples.toUpper() + "/CONTACTS.MDB");
    dialogs.questionAnswers = {false, true};
    f.samplesButton->click();
    f.samplesButton->click();
    EXPECT_EQ(f.fileList->texts(),
              QStringList({samples.toUpper() + "/CONTACTS.MDB", samples + "/Contacts.mdb",
                           samples + "/Staff.accdb"}));
    const auto questions = dialogs.ofKind(ScriptedDialogs::Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].title, "Varrowmere");
    EXPECT_TRUE(questions[0].text.startsWith("Would you like this software to open the folder"));
    ASSERT_EQ(dialogs.openedUrls.size(), 1u);
    EXPECT_EQ(QUrl(dialogs.openedUrls[0]).toLocalFile(), samples + "/");
    EXPECT_TRUE(dialogs.ofKind(ScriptedDialogs::Kind::Warning).empty());
}

TEST_F(AppTest, EmptySamplesFolderIsRecordedAgainAtTheNextStart) {
    QDir().mkpath(appFolder + "/Samples");
    MainWindow& first = load();
    EXPECT_EQ(stored("Snapshot"), "");
    first.samplesButton->click();
    EXPECT_EQ(first.fileList->count(), 0);
    EXPECT_EQ(dialogs.ofKind(ScriptedDialogs::Kind::Question).size(), 1u);

    makeFile(appFolder + "/Samples/Orders.mdb");
    MainWindow& second = load();
    second.samplesButton->click();
    EXPECT_EQ(second.fileList->texts(), QStringList({appFolder + "/Samples/Orders.mdb"}));
}

} // namespace varrowmere::test
