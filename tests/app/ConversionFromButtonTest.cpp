// "Start Converting" from the main window with the real reader and writer, over the shared
// Access fixtures; the written documents are reopened and queried.

#include "AppFixture.h"
#include "app/ResultsView.h"
#include "platform/engine/EngineFactory.h"
#include "support/OdbDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace varrowmere::test {

namespace {

const QString FixturesDir = QStringLiteral(VARROWMERE_FIXTURES_DIR);

QJsonObject expectedOf(const QString& base) {
    QFile file(FixturesDir + "/expected/" + base + ".json");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class ConversionFromButtonTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!QDir(FixturesDir + "/access").exists())
            GTEST_SKIP() << "shared Access fixtures not found at " << FixturesDir.toStdString();
        output = root.path() + "/out";
        QDir().mkpath(output);
        store("previewEnabled", "false"); // preview off: every statement runs at once
        store("outputFolder", output + "/");
    }

    MainWindow& loadWith(const QStringList& fixtures) {
        MainWindow& f = load(makeConversionEngine());
        for (const QString& name : fixtures)
            f.fileList->append(FixturesDir + "/access/" + name);
        return f;
    }

    // Every table of the expected reading is in the document with all its rows.
    void expectTablesOf(const QString& base) {
        const QString document = output + "/" + base + ".odb";
        ASSERT_TRUE(QFile::exists(document)) << document.toStdString();
        OdbDatabase database = OdbDatabase::open(document.toStdString());
        const QJsonArray tables = expectedOf(base)["tables"].toArray();
        ASSERT_FALSE(tables.isEmpty());
        for (const QJsonValue& table : tables) {
            const std::string name = table["name"].toString().toStdString();
            const auto rows = database.query("SELECT COUNT(*) FROM \"" + name + "\"");
            ASSERT_EQ(rows.size(), 1u) << name;
            EXPECT_EQ(rows[0][0].value_or(""), std::to_string(table["rowCount"].toInt())) << name;
        }
    }

    QString output;
};

TEST_F(ConversionFromButtonTest, WritesOneDocumentPerListedFile) {
    MainWindow& f = loadWith({"v2000-numeric.mdb", "v2000-fixed-text.mdb"});
    std::vector<int> progress;
    QObject::connect(f.progressBar, &QProgressBar::valueChanged,
                     [&](int value) { progress.push_back(value); });
    f.startButton->click();
    EXPECT_TRUE(f.running());
    EXPECT_FALSE(f.startButton->isEnabled()); // a second Start is refused, and looks it
    EXPECT_FALSE(f.clearListButton->isEnabled());
    ASSERT_TRUE(waitForRun(f));
    EXPECT_TRUE(f.startButton->isEnabled());

    // The run ends in the results, not in a box.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    ASSERT_NE(f.resultsView(), nullptr);
    EXPECT_TRUE(f.resultsView()->isVisible());
    EXPECT_EQ(f.fileList->status(1), "Converted");
    EXPECT_EQ(f.fileList->status(2), "Converted");
    // Each file's share when it starts (with the rows of its tables between), then empty.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 50);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 100), progress.end());
    EXPECT_EQ(progress.back(), 0);
    EXPECT_FALSE(f.busy());
    EXPECT_FALSE(state.running);
    EXPECT_EQ(f.fileList->count(), 2); // the run leaves the list as it was
    expectTablesOf("v2000-numeric");
    expectTablesOf("v2000-fixed-text");
    OdbDatabase numeric = OdbDatabase::open((output + "/v2000-numeric.odb").toStdString());
    const auto rows = numeric.query("SELECT \"col1\" FROM \"test\"");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].value_or(""), "some data");
}

TEST_F(ConversionFromButtonTest, ClosingTheWindowStopsTheRunAndKeepsFinishedDocuments) {
    const QString temporary = root.path() + "/tmp";
    QDir().mkpath(temporary);
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toLocal8Bit());
    MainWindow& f = loadWith({"v2000-numeric.mdb", "v2003-numeric.mdb"});
    // Closed once the second file has started.
    QObject::connect(f.progressBar, &QProgressBar::valueChanged, &f, [&](int value) {
        if (value == 100) QTimer::singleShot(0, &f, [&] { f.close(); });
    });
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));
    qputenv("TMPDIR", oldTmp);

    EXPECT_TRUE(f.closing());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    expectTablesOf("v2000-numeric");
    // The second file was stopped somewhere in its run. Whether a stopped document is left at
    // its path is the document writer's affair (checked in the live-window test).
    EXPECT_TRUE(QDir(temporary).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(temporary)
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               .join(", ")
               .toStdString();
}

TEST_F(ConversionFromButtonTest, AFileThatIsNotADocumentWhereOneWouldGoIsKeptAndReported) {
    // An Access file of the user's, named as the first file's document would be.
    const QString kept = output + "/v2000-numeric.odb";
    ASSERT_TRUE(QFile::copy(FixturesDir + "/access/v2000-numeric.mdb", kept));
    auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes(kept);
    MainWindow& f = loadWith({"v2000-numeric.mdb", "v2000-fixed-text.mdb"});
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));
    // Said in the results, with the file's outcome; no box.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    ASSERT_NE(f.resultsView(), nullptr);
    const RunResults& results = f.resultsView()->results();
    ASSERT_EQ(results.files.size(), 2u);
    EXPECT_EQ(results.files[0].outcome, FileOutcome::Failed);
    ASSERT_EQ(results.files[0].faults.size(), 1u);
    EXPECT_NE(results.files[0].faults[0].cause.find("is not a Base document"), std::string::npos)
        << results.files[0].faults[0].cause;
    EXPECT_TRUE(results.files[0].document.isEmpty());
    EXPECT_EQ(bytes(kept), before);
    expectTablesOf("v2000-fixed-text"); // the other file is converted all the same
}

// Ctrl+Return starts the run wherever the focus is (here the list).
TEST_F(ConversionFromButtonTest, EmptyListOnlySaysSo) {
    MainWindow& f = loadWith({});
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.fileList->setFocus();
    QTest::keyClick(f.fileList, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitForRun(f));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The list is empty. Add Access files first (File > Add Files).");
    EXPECT_FALSE(f.busy());
    EXPECT_TRUE(f.progressBar->text().isEmpty()) << "an idle bar says nothing";
}

// Two sources with one document name: the second document is renamed, and the results say so
// with that file, whose document is the renamed one.
TEST_F(ConversionFromButtonTest, ARenamedDocumentIsNotedWithItsFile) {
    const QString copy = root.path() + "/elsewhere";
    QDir().mkpath(copy);
    ASSERT_TRUE(
        QFile::copy(FixturesDir + "/access/v2016-currency.accdb", copy + "/v2016-currency.mdb"));
    MainWindow& f = loadWith({"v2016-currency.accdb"});
    f.fileList->append(copy + "/v2016-currency.mdb");
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    ASSERT_NE(f.resultsView(), nullptr);
    const RunResults& results = f.resultsView()->results();
    ASSERT_EQ(results.files.size(), 2u);
    EXPECT_EQ(results.files[0].document, output + "/v2016-currency.odb");
    EXPECT_EQ(results.files[1].document, output + "/v2016-currency (2).odb");
    const auto renamed = [](const FileResult& file) {
        return std::count_if(file.notes.begin(), file.notes.end(), [](const Note& note) {
            return note.kind == NoteKind::DocumentRenamed;
        });
    };
    EXPECT_EQ(renamed(results.files[0]), 0);
    EXPECT_EQ(renamed(results.files[1]), 1);
    f.resultsView()->selectFile(1);
    EXPECT_TRUE(f.resultsView()->detailsText->toPlainText().contains("Document renamed:"));
    EXPECT_TRUE(QFile::exists(output + "/v2016-currency.odb"));
    EXPECT_TRUE(QFile::exists(output + "/v2016-currency (2).odb"));
}

} // namespace varrowmere::test
