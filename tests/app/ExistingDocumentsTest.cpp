// Before a run writes over documents of an earlier one, one question names them: replace, keep
// both (the new document takes a new name) or skip those files; the answer can be remembered.
// A missing output folder is offered to be made. Real reader and writer over a shared fixture.

#include "AppFixture.h"
#include "app/ResultsView.h"
#include "platform/engine/EngineFactory.h"

#include <QAction>
#include <QActionGroup>
#include <QPushButton>

namespace varrowmere::test {

namespace {

const QString FixturesDir = QStringLiteral(VARROWMERE_FIXTURES_DIR);

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ExistingDocumentsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!QFile::exists(FixturesDir + "/access/v2000-numeric.mdb"))
            GTEST_SKIP() << "shared Access fixtures not found at " << FixturesDir.toStdString();
        output = root.path() + "/out";
        QDir().mkpath(output);
        store("previewEnabled", "false");
        store("outputFolder", output + "/");
    }

    MainWindow& loadWithFixture() {
        MainWindow& f = load(makeConversionEngine());
        f.fileList->append(FixturesDir + "/access/v2000-numeric.mdb");
        return f;
    }

    // Runs the list and waits for its end; false when no run started.
    bool run(MainWindow& f) {
        f.startButton->click();
        if (!f.running()) return false;
        return waitForRun(f);
    }

    QString document() const { return output + "/v2000-numeric.odb"; }
    QString second() const { return output + "/v2000-numeric (2).odb"; }

    QString output;
};

TEST_F(ExistingDocumentsTest, EachAnswerToTheQuestionDoesWhatItSays) {
    MainWindow& f = loadWithFixture();
    ASSERT_TRUE(run(f)); // no document yet: nothing to ask
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    ASSERT_TRUE(QFile::exists(document()));
    // A mark in the earlier document shows whether it was written over.
    QFile marked(document());
    ASSERT_TRUE(marked.open(QIODevice::ReadWrite | QIODevice::Append));
    marked.write("earlier run");
    marked.close();
    const QByteArray earlier = bytesOf(document());

    // Cancel: no run, nothing touched.
    EXPECT_FALSE(run(f));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::Question);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        "1 document from an earlier run would be replaced:\n" + document() + "\n"))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains("“v2000-numeric (2).odb”"));
    EXPECT_EQ(bytesOf(document()), earlier);

    // Skip: the file ends Skipped, the document stays.
    dialogs.replaceAnswers = {ReplaceAnswer::Skip};
    ASSERT_TRUE(run(f));
    ASSERT_NE(f.resultsView(), nullptr);
    EXPECT_EQ(f.resultsView()->results().files.at(0).outcome, FileOutcome::Skipped);
    EXPECT_EQ(bytesOf(document()), earlier);
    EXPECT_FALSE(QFile::exists(second()));

    // Keep both: the earlier document stays, the new one takes the next name.
    dialogs.replaceAnswers = {ReplaceAnswer::KeepBoth};
    ASSERT_TRUE(run(f));
    EXPECT_EQ(f.resultsView()->results().files.at(0).outcome, FileOutcome::Converted);
    EXPECT_EQ(f.resultsView()->results().files.at(0).document, second());
    EXPECT_EQ(bytesOf(document()), earlier);
    EXPECT_TRUE(QFile::exists(second()));

    // Replace: written over.
    dialogs.replaceAnswers = {ReplaceAnswer::Replace};
    ASSERT_TRUE(run(f));
    EXPECT_EQ(f.resultsView()->results().files.at(0).document, document());
    EXPECT_NE(bytesOf(document()), earlier);
    EXPECT_FALSE(bytesOf(document()).endsWith("earlier run"));
    EXPECT_EQ(dialogs.ofKind(ScriptedDialogs::Kind::Question).size(), 4u);
    EXPECT_EQ(stored("existingDocuments"), "<absent>"); // nothing remembered unasked
}

TEST_F(ExistingDocumentsTest, ARememberedAnswerIsNotAskedAgain) {
    MainWindow& f = loadWithFixture();
    ASSERT_TRUE(run(f));
    dialogs.replaceAnswers = {ReplaceAnswer::KeepBoth};
    dialogs.rememberReplaceAnswer = true;
    ASSERT_TRUE(run(f));
    EXPECT_EQ(stored("existingDocuments"), "KeepBoth");
    QAction* checked = f.existingDocumentsChoice->checkedAction();
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text(), "&Keep Both (the New Ones Get New Names)");
    // Asked once only; the third run keeps both again: "(3)".
    ASSERT_TRUE(run(f));
    EXPECT_EQ(dialogs.ofKind(ScriptedDialogs::Kind::Question).size(), 1u);
    EXPECT_TRUE(QFile::exists(output + "/v2000-numeric (3).odb"));
}

TEST_F(ExistingDocumentsTest, AMissingOutputFolderIsOfferedToBeMade) {
    const QString missing = root.path() + "/not yet/there";
    store("outputFolder", missing + "/");
    MainWindow& f = loadWithFixture();
    dialogs.questionAnswers = {false};
    EXPECT_FALSE(run(f));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The folder “" + missing + "/” does not exist. Create it?");
    EXPECT_FALSE(QFileInfo::exists(missing));

    dialogs.questionAnswers = {true};
    ASSERT_TRUE(run(f));
    EXPECT_TRUE(QFile::exists(missing + "/v2000-numeric.odb"));
    EXPECT_EQ(dialogs.messages.size(), 2u) << dialogs.texts().join("\n").toStdString();
}

} // namespace varrowmere::test
