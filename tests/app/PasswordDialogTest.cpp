// A protected file in the window: marked "Password needed" as it is added, its password asked
// at its turn in the run (again when wrong), Cancel refuses it and the run goes on. The
// password is not kept: not in the settings, not in the results.

#include "AppFixture.h"
#include "app/ResultsView.h"
#include "platform/engine/EngineFactory.h"
#include "support/OdbDatabase.h"

#include <QPushButton>
#include <optional>

namespace varrowmere::test {

namespace {

const QString FixturesDir = QStringLiteral(VARROWMERE_FIXTURES_DIR);

} // namespace

class PasswordDialogTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!QDir(FixturesDir + "/access").exists())
            GTEST_SKIP() << "shared Access fixtures not found at " << FixturesDir.toStdString();
        output = root.path() + "/out";
        QDir().mkpath(output);
        store("previewEnabled", "false");
        store("outputFolder", output + "/");
    }
    QString output;
};

TEST_F(PasswordDialogTest, ThePasswordIsAskedAtTheFilesTurn) {
    struct Case {
        const char* what;
        std::deque<std::optional<QString>> answers;
        FileOutcome outcome;
        int asked;
        const char* says; // in the file's fault; none when converted
    };
    const Case cases[] = {
        {"answered", {QString("password")}, FileOutcome::Converted, 1, nullptr},
        {"wrong then right",
         {QString("Password"), QString("password")},
         FileOutcome::Converted,
         2,
         nullptr},
        {"cancelled", {std::nullopt}, FileOutcome::Refused, 1, "password needed"},
        {"wrong then cancelled",
         {QString("Tr0ub4dor"), std::nullopt},
         FileOutcome::Refused,
         2,
         "wrong password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(output).removeRecursively();
        QDir().mkpath(output);
        dialogs.passwordLabels.clear();
        dialogs.passwordAnswers = c.answers;
        MainWindow& f = load(makeConversionEngine());
        f.fileList->addFile(FixturesDir + "/access/v2003-password.mdb");
        f.fileList->addFile(FixturesDir + "/access/v2000-numeric.mdb");
        EXPECT_EQ(f.fileList->status(1), "Password needed");
        EXPECT_TRUE(dialogs.passwordLabels.isEmpty()); // asked at its turn, not when added
        f.startButton->click();
        ASSERT_TRUE(waitForRun(f));

        ASSERT_EQ(dialogs.passwordLabels.size(), c.asked);
        EXPECT_TRUE(dialogs.passwordLabels.front().contains("v2003-password.mdb"));
        if (c.asked > 1) EXPECT_TRUE(dialogs.passwordLabels.back().startsWith("Wrong password"));
        ASSERT_NE(f.resultsView(), nullptr);
        const RunResults& results = f.resultsView()->results();
        ASSERT_EQ(results.files.size(), 2u);
        EXPECT_EQ(results.files[0].outcome, c.outcome);
        EXPECT_EQ(results.files[1].outcome, FileOutcome::Converted); // the run went on
        EXPECT_EQ(QFile::exists(output + "/v2003-password.odb"), c.says == nullptr);
        if (c.says) {
            ASSERT_EQ(results.files[0].faults.size(), 1u);
            const std::string cause = results.files[0].faults[0].cause;
            EXPECT_NE(cause.find(c.says), std::string::npos) << cause;
            EXPECT_EQ(cause.find("Tr0ub4dor"), std::string::npos) << cause;
        } else {
            auto db = OdbDatabase::open((output + "/v2003-password.odb").toStdString());
            EXPECT_EQ(db.tables(), std::vector<std::string>{"Table1"});
        }
        // Nothing typed is kept in the settings.
        QSettings stored(SettingsStore::Organisation, SettingsStore::Application);
        for (const QString& key : stored.allKeys())
            for (const auto& answer : c.answers)
                if (answer) EXPECT_NE(stored.value(key).toString(), *answer) << key.toStdString();
        form.reset();
    }
}

} // namespace varrowmere::test
