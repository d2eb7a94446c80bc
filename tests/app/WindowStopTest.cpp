// The window's Stop reaches the engines: clicked while a checkpoint, a backup or the package of
// the document is under way (the run held at that stage until the click arrives, or the click
// arriving while the stage works), the run ends stopped at once, its document is not written,
// the earlier document at its path stays byte for byte, and nothing is left in the output or
// temporary folder. The Access file is written by our own writer for this test.

#include "AppFixture.h"
#include "app/ResultsView.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/engine/EngineFactory.h"
#include "platform/firebird/FbClient.h"

#include <QMetaObject>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <thread>

namespace varrowmere::test {

namespace {

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks the window's Stop (on the window's thread, as a user would) when the run reaches
// `stage`. Held: the stage waits until the stop has arrived. Midway: it goes on at once, and
// the stop arrives while it works.
class StopAtStage : public StageHook {
  public:
    // `window`: the window whose run reaches the stage (it lives while the run does).
    StopAtStage(const std::unique_ptr<MainWindow>& window, RunStage stage, bool midway)
        : window_(window), stage_(stage), midway_(midway) {}

    void reached(RunStage stage, long long, StopToken& stop) override {
        if (stage != stage_ || reached_.exchange(true)) return;
        MainWindow* window = window_.get();
        QMetaObject::invokeMethod(window, [window] { window->requestStop(); },
                                  Qt::QueuedConnection);
        if (midway_) return;
        for (int waited = 0; !stop.raised() && waited < 60000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool reached() const { return reached_; }

  private:
    const std::unique_ptr<MainWindow>& window_;
    RunStage stage_;
    bool midway_;
    std::atomic<bool> reached_{false};
};

struct Case {
    const char* engine; // as the settings name it
    RunStage stage;
    bool midway;
};

} // namespace

class WindowStopTest : public AppTest {
  protected:
    static void SetUpTestSuite() {
        sourceFolder = new QTemporaryDir;
        source = sourceFolder->path() + "/People.mdb";
        jet::writeDatabase(jet::benchmarkDatabase(60000), source.toStdString(), jet::Format::Jet4);
        // The embedded Firebird engine keeps its lock files for the life of the process, in
        // the temporary folder of its first use: the usual one, not the one a case checks.
        varrowmere::firebird::prepareEmbeddedEngine();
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
        store("previewEnabled", "0");
        store("outputFolder", output + "/");
        store("existingDocuments", "Replace"); // the earlier document, without a question
    }
    void TearDown() override {
        form.reset(); // ends a run that a failed expectation left going
        qputenv("TMPDIR", oldTmp);
        AppTest::TearDown();
    }

    // Converts the source in a new window whose run's stages `hook` (may be null) is told of;
    // false when the run has not ended within two minutes.
    bool convert(StageHook* hook) {
        MainWindow& f = load(makeConversionEngine());
        f.setStageHook(hook);
        f.fileList->append(source);
        f.startButton->click();
        return waitForRun(f);
    }
    // The file's outcome in the last run's results.
    FileOutcome outcome() const {
        if (!form->resultsView() || form->resultsView()->results().files.size() != 1)
            return FileOutcome::Failed;
        return form->resultsView()->results().files[0].outcome.value_or(FileOutcome::Failed);
    }

    static QTemporaryDir* sourceFolder;
    static QString source;
    QString output;
    QString temporary;
    QByteArray oldTmp;
};

QTemporaryDir* WindowStopTest::sourceFolder = nullptr;
QString WindowStopTest::source;

TEST_F(WindowStopTest, StopDuringACheckpointBackupOrPackageEndsTheRunAndWritesNothing) {
    const std::vector<Case> cases = {
        {"HSQLDB", RunStage::Checkpoint, false}, {"HSQLDB", RunStage::Checkpoint, true},
        {"HSQLDB", RunStage::Zip, false},        {"HSQLDB", RunStage::Rename, false},
        {"Firebird", RunStage::Backup, false},   {"Firebird", RunStage::Backup, true},
        {"Firebird", RunStage::Zip, false},
    };
    const QString document = output + "/People.odb";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " at " + runStageName(c.stage) +
                     (c.midway ? " (midway)" : " (held)"));
        store("documentEngine", c.engine);
        QFile::remove(document);
        ASSERT_TRUE(convert(nullptr));
        ASSERT_EQ(outcome(), FileOutcome::Converted);
        const QByteArray earlier = bytesOf(document);
        ASSERT_FALSE(earlier.isEmpty());

        StopAtStage stopper(form, c.stage, c.midway);
        ASSERT_TRUE(convert(&stopper));
        ASSERT_TRUE(stopper.reached());
        EXPECT_TRUE(form->resultsView()->results().stopped);
        EXPECT_EQ(outcome(), FileOutcome::Stopped);
        EXPECT_TRUE(bytesOf(document) == earlier);
        EXPECT_EQ(entriesOf(output), QStringList{"People.odb"});
        EXPECT_TRUE(entriesOf(temporary).isEmpty()) << entriesOf(temporary).join(", ").toStdString();
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    }
}

} // namespace varrowmere::test
