// The sample files: the list taken at the first start, kept as plain paths, and the button that
// adds the recorded files.

#include "app/SampleFiles.h"

#include "AppFixture.h"

#include <QPushButton>
#include <QUrl>

namespace varrowmere::test {

TEST_F(AppTest, SampleListRecordsEverySampleAndTheButtonListsThemOnce) {
    const QString samples = appFolder + "/Samples";
    makeFile(samples + "/Contacts.mdb");
    makeFile(samples + "/notes.txt");
    makeFile(samples + "/Staff.accdb");
    makeFile(samples + "/sub/ignored.mdb");
    MainWindow& f = load();

    EXPECT_EQ(
        recordedSampleFiles(ProgramSettings(settings)),
        QStringList({samples + "/Contacts.mdb", samples + "/Staff.accdb", samples + "/notes.txt"}));

    QFile::remove(samples + "/notes.txt"); // deleted since: skipped without a word
    f.fileList->append(samples.toUpper() + "/CONTACTS.MDB"); // another file on Linux
    dialogs.questionAnswers = {false, true};
    f.samplesButton->click();
    f.samplesButton->click(); // the same files again: listed once
    EXPECT_EQ(f.fileList->texts(),
              QStringList({samples.toUpper() + "/CONTACTS.MDB", samples + "/Contacts.mdb",
                           samples + "/Staff.accdb"}));
    // Our sample files are small made-up files, not Access databases: marked as they come.
    EXPECT_TRUE(f.fileList->refused(2));
    const auto questions = dialogs.ofKind(ScriptedDialogs::Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].title, "Varrowmere");
    EXPECT_TRUE(questions[0].text.startsWith("Would you like to open the folder"));
    ASSERT_EQ(dialogs.openedUrls.size(), 1u);
    EXPECT_EQ(QUrl(dialogs.openedUrls[0]).toLocalFile(), samples + "/");
    EXPECT_TRUE(dialogs.ofKind(ScriptedDialogs::Kind::Warning).empty());
}

TEST_F(AppTest, EmptySamplesFolderIsRecordedAgainAtTheNextStart) {
    QDir().mkpath(appFolder + "/Samples");
    MainWindow& first = load();
    EXPECT_EQ(stored("sampleFiles"), "");
    first.samplesButton->click();
    EXPECT_EQ(first.fileList->count(), 0);
    EXPECT_EQ(dialogs.ofKind(ScriptedDialogs::Kind::Question).size(), 1u);

    makeFile(appFolder + "/Samples/Orders.mdb");
    MainWindow& second = load();
    second.samplesButton->click();
    EXPECT_EQ(second.fileList->texts(), QStringList({appFolder + "/Samples/Orders.mdb"}));
}

} // namespace varrowmere::test
