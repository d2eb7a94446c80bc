// The window during a long run: it keeps handling events, the bar follows the rows of the
// table, and closing it ends the run at once with nothing half-written left behind. The Access
// file (200,000 rows) is written by our own writer for this test.

#include "AppFixture.h"
#include "app/ResultsView.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/engine/EngineFactory.h"
#include "support/OdbDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace varrowmere::test {

// The bar's text within the big table: "Row 1,001 of 200,000 in table People of ...", the
// numbers as the locale writes them.
const QString RowOfBigTable =
    QStringLiteral("^Row [\\d,.\\s\\x{a0}\\x{202f}]+ of 200\\D?000 in table");

namespace {

constexpr std::uint64_t BigTableRows = 200000;

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class LiveWindowTest : public AppTest {
  protected:
    static void SetUpTestSuite() {
        sourceFolder = new QTemporaryDir;
        bigFile = sourceFolder->path() + "/People.mdb";
        jet::writeDatabase(jet::benchmarkDatabase(BigTableRows), bigFile.toStdString(),
                           jet::Format::Jet4);
    }
    static void TearDownTestSuite() {
        delete sourceFolder;
        sourceFolder = nullptr;
    }

    void SetUp() override {
        AppTest::SetUp();
        output = root.path() + "/out";
        temporary = root.path() + "/tmp";
        QDir().mkpath(output);
        QDir().mkpath(temporary);
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.toLocal8Bit());
        store("previewEnabled", "false");
        store("outputFolder", output + "/");
    }
    void TearDown() override {
        form.reset(); // ends a run that a failed expectation left going
        qputenv("TMPDIR", oldTmp);
        AppTest::TearDown();
    }

    static QTemporaryDir* sourceFolder;
    static QString bigFile;
    QString output;
    QString temporary;
    QByteArray oldTmp;
};

QTemporaryDir* LiveWindowTest::sourceFolder = nullptr;
QString LiveWindowTest::bigFile;

// Timings are printed as figures, not asserted: the machine's load sets them. What is asserted
// is that the window kept handling its timer throughout the run and that closing ends the run.
TEST_F(LiveWindowTest, WindowStaysLiveDuringABigTableAndClosingEndsTheRun) {
    MainWindow& f = load(makeConversionEngine());
    f.fileList->append(bigFile);
    f.show();

    // A timer that should fire every 20 ms: the longest wait between two firings.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    qint64 longestGapAt = 0;
    QElapsedTimer run;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (ticks++ > 0 && sinceTick.elapsed() > longestGap) {
            longestGap = sinceTick.elapsed();
            longestGapAt = run.elapsed();
        }
        sinceTick.restart();
    });
    std::vector<int> values;
    QStringList texts;
    QObject::connect(f.progressBar, &QProgressBar::valueChanged, [&](int value) {
        values.push_back(value);
        texts << f.progressBar->text();
    });

    run.start();
    ticker.start();
    sinceTick.start();
    // The same timer before the run: what the machine alone costs the window.
    QTest::qWait(1000);
    std::printf("[ figures  ] before the run: longest gap %lld ms in %d ticks\n",
                (long long)longestGap, ticks);
    longestGap = 0;
    const int ticksBefore = ticks;
    run.restart();
    f.startButton->click();
    // Let the run go well into the table: the bar moves below 100 % several times.
    const auto withinTable = [&] {
        return std::count_if(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return withinTable() >= 3 && run.elapsed() > 2000; }, 120000))
        << "values seen: " << values.size();
    ASSERT_TRUE(f.running());
    // Start and Clear List are refused during the run, and look it; the window answers at once.
    EXPECT_FALSE(f.startButton->isEnabled());
    EXPECT_FALSE(f.clearListButton->isEnabled());
    // Where the documents go and what they hold are the run's: locked until it ends.
    QWidget* const locked[] = {f.outputOptions->outputFolderEdit, f.outputOptions->browseButton,
                               f.outputOptions->saveBesideSource, f.outputOptions->engineChoice,
                               f.outputOptions->carryDesignCheck, f.outputOptions->previewCheck};
    for (QWidget* option : locked)
        EXPECT_FALSE(option->isEnabled()) << option->objectName().toStdString();
    QElapsedTimer refused;
    refused.start();
    f.onClearList();
    f.onStart();
    f.fileList->onDoubleClick();
    std::printf("[ figures  ] refused handlers answered in %lld ms\n",
                (long long)refused.elapsed());
    EXPECT_EQ(f.fileList->texts(), QStringList({bigFile}));
    EXPECT_TRUE(f.helpButton->isEnabled());

    QElapsedTimer closing;
    closing.start();
    f.close();
    const qint64 closeTook = closing.elapsed();
    ticker.stop();
    std::printf(
        "[ figures  ] run %lld ms before close, %d ticks, longest gap %lld ms (at %lld ms), close "
        "took %lld ms, %zu progress values\n",
        (long long)run.elapsed() - closeTook, ticks, (long long)longestGap, (long long)longestGapAt,
        (long long)closeTook, values.size());

    EXPECT_FALSE(f.running()); // close() returns only once the run has stopped
    // The timer kept firing during the run: at least one tick in five of its 20 ms periods.
    EXPECT_GE(ticks - ticksBefore, (run.elapsed() - closeTook) / 100) << "ticks during the run";
    // The bar rose within the table, with the rows in its text.
    std::vector<int> inTable;
    std::copy_if(values.begin(), values.end(), std::back_inserter(inTable),
                 [](int v) { return v > 0 && v < 100; });
    EXPECT_TRUE(std::is_sorted(inTable.begin(), inTable.end()));
    EXPECT_LT(inTable.front(), inTable.back());
    EXPECT_TRUE(texts.filter(QRegularExpression(RowOfBigTable)).size() > 0)
        << texts.join("\n").toStdString();
    // A stopped run leaves nothing temporary, and at most the document's own path.
    EXPECT_TRUE(entriesOf(temporary).isEmpty()) << entriesOf(temporary).join(", ").toStdString();
    const QStringList left = entriesOf(output);
    EXPECT_TRUE(left.isEmpty() || left == QStringList({"People.odb"}))
        << left.join(", ").toStdString();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
}

// Escape stops the run within the big file: the file before it is converted, the big one and
// the one after it are stopped, in the results and in the list.
TEST_F(LiveWindowTest, AStoppedRunEndsInTheResultsWithEveryFilesOutcome) {
    const QString small = root.path() + "/Small.mdb";
    jet::writeDatabase(jet::benchmarkDatabase(50), small.toStdString(), jet::Format::Jet4);
    MainWindow& f = load(makeConversionEngine());
    f.fileList->append(small);
    f.fileList->append(bigFile);
    f.fileList->append(small);
    f.show();
    bool stopped = false;
    QObject::connect(f.progressBar, &QProgressBar::valueChanged, &f, [&] {
        if (!stopped && f.progressBar->toolTip().contains(QRegularExpression(RowOfBigTable))) {
            stopped = true;
            QTest::keyClick(&f, Qt::Key_Escape);
        }
    });
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));
    ASSERT_TRUE(stopped);

    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    ASSERT_NE(f.resultsView(), nullptr);
    const RunResults& results = f.resultsView()->results();
    EXPECT_TRUE(results.stopped);
    ASSERT_EQ(results.files.size(), 3u);
    const std::vector<FileOutcome> expected = {FileOutcome::Converted, FileOutcome::Stopped,
                                               FileOutcome::Stopped};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(results.files[i].outcome, expected[i]) << i;
        EXPECT_EQ(f.fileList->status(int(i) + 1), outcomeText(expected[i])) << i;
    }
    EXPECT_TRUE(results.files[1].reached);
    EXPECT_FALSE(results.files[2].reached);
    EXPECT_EQ(results.files[0].document, output + "/Small.odb");
    EXPECT_TRUE(results.files[1].document.isEmpty());
    EXPECT_TRUE(f.resultsView()->summaryLabel->text().contains("stopped"));
}

// The preview is a window: it is shown on the window's thread while the run waits, and the
// statements it runs from there land in the document being written.
TEST_F(LiveWindowTest, PreviewIsShownOnTheWindowsThreadAndItsStatementsRunInTheDocument) {
    const QString small = root.path() + "/Small.mdb";
    jet::writeDatabase(jet::benchmarkDatabase(50), small.toStdString(), jet::Format::Jet4);
    store("previewEnabled", "true"); // one preview per file
    MainWindow& f = load(makeConversionEngine());
    f.fileList->append(small);
    int previews = 0;
    bool onWindowThread = false;
    bool runWaiting = false;
    QString barText;
    f.setPreviewWindow([&](StatementRunner& runner) {
        ++previews;
        onWindowThread = QThread::currentThread() == f.thread();
        runWaiting = f.running();
        barText = f.progressBar->toolTip(); // the bar's whole text
        for (int i = 1; i <= state.statements.count(); ++i)
            runner.execute(i);
        return PreviewDecision::RunAll;
    });
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));

    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(onWindowThread);
    EXPECT_TRUE(runWaiting);
    EXPECT_EQ(barText, "Waiting for the SQL Preview");
    int rowStatements = 0;
    for (int i = 1; i <= state.statements.count(); ++i) {
        EXPECT_TRUE(state.statements.executed(i)) << i;
        rowStatements += state.statements.kind(i) == StatementKind::Row;
    }
    EXPECT_EQ(rowStatements, 50); // one INSERT per row, after the table's definition
    EXPECT_TRUE(dialogs.ofKind(ScriptedDialogs::Kind::Warning).empty() &&
                dialogs.ofKind(ScriptedDialogs::Kind::Error).empty())
        << dialogs.texts().join("\n").toStdString();
    OdbDatabase document = OdbDatabase::open((output + "/Small.odb").toStdString());
    const auto rows = document.query("SELECT COUNT(*) FROM \"People\"");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].value_or(""), "50");
}

// Stop Converting in the preview ends the run as the window's own stop does: no document, no
// message box, the bar idle and Start ready again.
TEST_F(LiveWindowTest, PreviewLeftWithStopEndsTheRunWithNothingWritten) {
    const QString small = root.path() + "/Small.mdb";
    jet::writeDatabase(jet::benchmarkDatabase(5), small.toStdString(), jet::Format::Jet4);
    store("previewEnabled", "true");
    MainWindow& f = load(makeConversionEngine());
    f.fileList->append(small);
    int previews = 0;
    f.setPreviewWindow([&](StatementRunner& runner) {
        ++previews;
        for (int i = 1; i <= state.statements.count(); ++i)
            runner.execute(i);
        return PreviewDecision::Stop;
    });
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));

    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_TRUE(entriesOf(output).isEmpty()) << entriesOf(output).join(", ").toStdString();
    EXPECT_TRUE(f.progressBar->toolTip().isEmpty()) << f.progressBar->toolTip().toStdString();
    EXPECT_EQ(f.progressBar->value(), 0);
    EXPECT_TRUE(f.startButton->isEnabled());
    ASSERT_NE(f.resultsView(), nullptr);
    EXPECT_TRUE(f.resultsView()->results().stopped);
    ASSERT_EQ(f.resultsView()->results().files.size(), 1u);
    EXPECT_EQ(f.resultsView()->results().files[0].outcome, FileOutcome::Stopped);
}

} // namespace varrowmere::test
