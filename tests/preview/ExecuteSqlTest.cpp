// Execute SQL against the real HSQLDB engine of the document writer; the written documents are
// reopened and queried afterwards.

#include "PreviewFixture.h"
#include "platform/office/HsqldbOffice.h"
#include "support/OdbDatabase.h"
#include "platform/odb/TempFolder.h"
#include "preview/EditStatementDialog.h"
#include "preview/FindReplaceDialog.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <set>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

class ExecuteSqlTest : public PreviewFixture {
  protected:
    TempFolder scratch{"varrowmere-preview-test"};
    HsqldbOffice office;
    std::string path = scratch.path() + "/Preview.odb";
    std::unique_ptr<BaseDocument> document = office.createDocument(path);

    void SetUp() override { runner.setTarget(&document->statement()); }

    std::vector<TextRow> finishAndQuery(const std::string& sql) {
        document->finish();
        runner.setTarget(nullptr);
        return OdbDatabase::open(path).query(sql);
    }

    // Rewrites a row the way a user does: Enter on it, a new text, "OK".
    void editRow(int row, const std::string& text) {
        form.listView()->selectRow(row);
        inNextModal(
            [&] {
                form.editStatement().statementEdit()->setPlainText(QString::fromStdString(text));
                form.editStatement().okButton()->click();
            },
            [&] { form.onStatementClicked(); });
    }

    // Find and Replace over the whole list.
    void findAndReplace(const QString& find, const QString& replacement) {
        inNextModal(
            [&] {
                form.findReplace().findEdit()->setText(find);
                form.findReplace().replaceEdit()->setText(replacement);
                form.findReplace().replaceAllButton()->click();
                form.findReplace().cancelButton()->click();
            },
            [&] { form.findReplaceButton()->click(); });
    }

    // A one-column table and `rows` rows for it.
    void fillNumbers(int rows, const std::string& table = "N") {
        state.statements.append("CREATE TABLE \"" + table + "\" (\"ID\" INTEGER)");
        for (int i = 1; i <= rows; ++i)
            state.statements.append("INSERT INTO \"" + table + "\" VALUES (" + std::to_string(i) +
                                        ")",
                                    StatementKind::Row);
    }

    bool greyed(int row) const {
        return form.statements().index(row - 1).data(Qt::ForegroundRole).isValid();
    }
};

const QString RejectedMessage = "The database rejected statement 2. Its message is shown under the "
                                "list; mend the statement (double-click it) and run again.";

TextRow row(std::initializer_list<const char*> values) {
    TextRow cells;
    for (const char* value : values)
        cells.emplace_back(value);
    return cells;
}

} // namespace

// The run stopped at the rejected row resumes there once it is mended: no "already exists",
// no row twice, and rows that ran can no longer be changed.
TEST_F(ExecuteSqlTest, ARejectedRowMendedRunsOnFromThereAndNoRowRunsTwice) {
    fill({"CREATE TABLE \"T\" (\"ID\" INTEGER, \"NAME\" VARCHAR(5))",
          "INSERT INTO \"T\" VALUES (1, 'far too long')", "INSERT INTO \"T\" VALUES (2, 'b')",
          "INSERT INTO \"T\" VALUES (3, 'c')", "INSERT INTO \"T\" VALUES (4, 'd')"});
    struct AtMessage {
        int value;
        QString format;
        Qt::CursorShape pointer;
    };
    std::vector<AtMessage> atMessages;
    dialogs.onMessage = [&](const ScriptedDialogs::Message&) {
        atMessages.push_back(
            {form.progressBar()->value(), form.progressBar()->format(), form.cursor().shape()});
    };
    bool editLineOpened = false;
    const bool open = whileShown([&] {
        form.executeButton()->click();
        waitForRunEnd(form);
        EXPECT_EQ(dialogs.texts(), QStringList{RejectedMessage});
        EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::Warning);
        EXPECT_EQ(form.failedRow, 2);
        EXPECT_EQ(form.listView()->selectedRow(), 2);
        EXPECT_TRUE(form.errorTextValue().contains("java.sql.SQLException"));
        EXPECT_TRUE(form.errorTextValue().contains("Value too long"))
            << form.errorTextValue().toStdString();
        // Shown without the Java class; copied and mailed whole.
        EXPECT_FALSE(form.errorText()->toPlainText().contains("java.sql"));
        EXPECT_TRUE(form.errorTextValue().endsWith(form.errorText()->toPlainText()));
        EXPECT_EQ(form.decision(), PreviewDecision::Stop);
        EXPECT_TRUE(state.statements.executed(1));
        EXPECT_FALSE(state.statements.executed(2));
        EXPECT_TRUE(greyed(1));
        EXPECT_FALSE(greyed(2));

        // The row that ran stays as the document holds it: Find and Replace passes it by and
        // a click on it explains instead of opening Edit Line.
        findAndReplace("INTEGER", "BIGINT");
        EXPECT_EQ(form.statements().text(1),
                  "CREATE TABLE \"T\" (\"ID\" INTEGER, \"NAME\" VARCHAR(5))");
        form.listView()->selectRow(1);
        QTimer::singleShot(0, [&] {
            if (form.editStatement().isVisible())
                editLineOpened = true, form.editStatement().close();
        });
        form.onStatementClicked();
        QCoreApplication::processEvents(); // the check above runs now, Edit Line open or not

        editRow(2, "INSERT INTO \"T\" VALUES (1, 'a')");
        form.executeButton()->click(); // rows 2 to 5 run: the window closes
    });
    EXPECT_FALSE(open);
    EXPECT_FALSE(editLineOpened);
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
    EXPECT_EQ(state.statements.count(), 0);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{RejectedMessage,
                           "Row 1 has already run in the document and can no longer be changed."}));
    ASSERT_FALSE(atMessages.empty());
    EXPECT_EQ(atMessages[0].value, 0);
    EXPECT_EQ(atMessages[0].format, "");
    EXPECT_EQ(atMessages[0].pointer, Qt::ArrowCursor);
    EXPECT_TRUE(errorReports().isEmpty());

    EXPECT_EQ(
        finishAndQuery("SELECT \"ID\", \"NAME\" FROM \"T\" ORDER BY \"ID\""),
        (std::vector<TextRow>{row({"1", "a"}), row({"2", "b"}), row({"3", "c"}), row({"4", "d"})}));
}

// A file's saved queries follow its statements as a group of their own: each shows its name,
// a refused one stops the run like a rejected statement, and once mended Execute SQL has the
// engine check it without changing the database.
TEST_F(ExecuteSqlTest, SavedQueriesAreShownByNameCheckedByTheEngineAndEditable) {
    fill({"CREATE TABLE \"T\" (\"ID\" INTEGER, \"NAME\" VARCHAR(5))",
          "INSERT INTO \"T\" VALUES (1, 'a')"});
    state.statements.appendQuery("Names", "SELECT \"T\".\"NAME\" FROM \"T\"");
    state.statements.appendQuery("Missing", "SELECT \"T\".\"PRICE\" FROM \"T\"");
    StatementListModel* model = &form.statements();
    const bool open = whileShown([&] {
        EXPECT_EQ(model->data(model->index(2, 0), Qt::DisplayRole).toString(),
                  "Saved query \"Names\": SELECT \"T\".\"NAME\" FROM \"T\"");
        form.executeButton()->click();
        waitForRunEnd(form);
        EXPECT_EQ(form.failedRow, 4);
        EXPECT_TRUE(form.errorTextValue().contains("PRICE")) << form.errorTextValue().toStdString();
        EXPECT_TRUE(state.statements.executed(3));
        editRow(4, "SELECT \"T\".\"ID\" FROM \"T\"");
        form.executeButton()->click();
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
    EXPECT_EQ(finishAndQuery("SELECT COUNT(*) FROM \"T\""), std::vector<TextRow>{row({"1"})});
}

// During a run the window handles its events, shows progress a few times a second, and every
// control that would do nothing is disabled; the handlers hold off as well.
TEST_F(ExecuteSqlTest, ARunKeepsTheWindowResponsiveWithThrottledProgressAndDisabledControls) {
    constexpr int Rows = 30000;
    fillNumbers(Rows);
    std::set<QString> progressTexts;
    qint64 longestGap = 0;
    int turnsWhileRunning = 0;
    bool editorOpened = false;
    bool controlsAsExpected = true;
    QElapsedTimer sinceTurn;
    QTimer meddler;
    QObject::connect(&meddler, &QTimer::timeout, [&] {
        if (form.findReplace().isVisible() || form.editStatement().isVisible()) {
            editorOpened = true;
            form.findReplace().close();
            form.editStatement().close();
        }
        if (!form.running()) return;
        if (sinceTurn.isValid()) longestGap = std::max(longestGap, sinceTurn.elapsed());
        sinceTurn.start();
        ++turnsWhileRunning;
        progressTexts.insert(form.progressBar()->format());
        // Execute SQL is Stop SQL meanwhile; skipping waits until the run has stopped.
        controlsAsExpected = controlsAsExpected && form.executeButton()->isEnabled() &&
                             form.executeButton()->text() == "Sto&p SQL" &&
                             !form.skipTableButton()->isEnabled() &&
                             !form.skipFileButton()->isEnabled() &&
                             !form.findReplaceButton()->isEnabled() &&
                             form.stopButton()->isEnabled() && form.copySqlButton()->isEnabled() &&
                             form.cursor().shape() == Qt::WaitCursor;
        form.onSkipTable();
        form.onSkipFile();
        form.onExecute(); // a second run
        form.onFindReplace();
        form.listView()->selectRow(2);
        form.onStatementClicked(); // Edit Line
    });
    QElapsedTimer took;
    took.start();
    meddler.start(5);
    const bool open = whileShown([&] { form.executeButton()->click(); });
    meddler.stop();
    const qint64 runMs = took.elapsed();

    EXPECT_FALSE(open);
    EXPECT_FALSE(editorOpened);
    EXPECT_TRUE(controlsAsExpected);
    EXPECT_GT(turnsWhileRunning, 5);
    // The run used to hold the window for all of its seconds. A turn at least every 250 ms
    // leaves room for this shared machine's scheduler (the timer asks for one every 5 ms).
    EXPECT_LT(longestGap, 250) << "the window went " << longestGap << " ms without a turn";
    // Progress shows rows within the run, at most about every 250 ms.
    EXPECT_GE(progressTexts.size(), 1u);
    EXPECT_LE(static_cast<qint64>(progressTexts.size()),
              runMs / SqlPreviewDialog::ProgressIntervalMs + 2);
    for (const QString& text : progressTexts)
        EXPECT_TRUE(text.startsWith("Please wait.. Processing row: ")) << text.toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
    EXPECT_EQ(finishAndQuery("SELECT COUNT(*), COUNT(DISTINCT \"ID\") FROM \"N\""),
              std::vector<TextRow>{row({"30000", "30000"})});
}

// Closing the window (or Stop Converting) mid-run stops it within a second; the rows that ran
// are whole rows, each once.
TEST_F(ExecuteSqlTest, ClosingTheWindowMidRunStopsItWithinASecond) {
    constexpr int Rows = 200000;
    struct Case {
        const char* name;
        std::string table;
        std::function<void(SqlPreviewDialog&)> leave;
    };
    const Case cases[] = {
        {"close box", "C", [](SqlPreviewDialog& f) { f.close(); }},
        {"Stop Converting", "B", [](SqlPreviewDialog& f) { f.stopButton()->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillNumbers(Rows, c.table);
        qint64 stopMs = -1;
        QElapsedTimer sinceLeave;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (form.running() && form.progressBar()->value() >= 1 && !sinceLeave.isValid()) {
                sinceLeave.start();
                c.leave(form);
            }
        });
        watcher.start(20);
        QTimer::singleShot(0, &form, [&] { form.executeButton()->click(); });
        const PreviewDecision decision = form.showModal(runner);
        if (sinceLeave.isValid()) stopMs = sinceLeave.elapsed();
        watcher.stop();
        EXPECT_EQ(decision, PreviewDecision::Stop);
        EXPECT_FALSE(form.running());
        ASSERT_GE(stopMs, 0) << "the run ended before it could be stopped";
        EXPECT_LT(stopMs, 1000);
        EXPECT_EQ(state.statements.count(), 0); // the list went with the window
    }
    document->finish();
    runner.setTarget(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextRow> counts = OdbDatabase::open(path).query(
            "SELECT COUNT(*), COUNT(DISTINCT \"ID\") FROM \"" + c.table + "\"");
        ASSERT_EQ(counts.size(), 1u);
        const long long ran = std::stoll(counts[0][0].value_or("0"));
        EXPECT_GT(ran, 0);
        EXPECT_LT(ran, Rows);
        EXPECT_EQ(counts[0][0], counts[0][1]) << "a row ran twice";
    }
}

// Stop SQL mid-run: the window stays with the rows that ran; Execute SQL goes on after them and,
// at the end, leaves the window. Every row runs once.
TEST_F(ExecuteSqlTest, StopSqlHaltsTheRunInTheWindowAndExecuteSqlResumesIt) {
    constexpr int Rows = 200000;
    fillNumbers(Rows);
    bool stopClicked = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!stopClicked && form.running() && form.progressBar()->value() >= 1) {
            stopClicked = true;
            EXPECT_EQ(form.executeButton()->text(), "Sto&p SQL");
            form.executeButton()->click();
        }
    });
    watcher.start(20);
    int ranAtStop = 0;
    const bool open = whileShown([&] {
        form.executeButton()->click();
        waitForRunEnd(form);
        watcher.stop();
        ASSERT_TRUE(stopClicked) << "the run ended before it could be stopped";
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.decision(), PreviewDecision::Stop); // nothing decided yet
        ranAtStop = state.statements.firstPending() - 1;
        EXPECT_GT(ranAtStop, 1);
        EXPECT_LT(ranAtStop, Rows + 1);
        EXPECT_EQ(form.progressBar()->format(),
                  QString("Stopped after row %1 of %2; Execute SQL goes on from there.")
                      .arg(ranAtStop)
                      .arg(Rows + 1));
        EXPECT_EQ(form.executeButton()->text(), "&Execute SQL");
        EXPECT_TRUE(form.skipFileButton()->isEnabled());
        EXPECT_TRUE(dialogs.messages.empty());
        form.executeButton()->click(); // goes on to the end and leaves
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
    const std::string all = std::to_string(Rows);
    EXPECT_EQ(finishAndQuery("SELECT COUNT(*), COUNT(DISTINCT \"ID\") FROM \"N\""),
              std::vector<TextRow>{row({all.c_str(), all.c_str()})});
}

TEST_F(ExecuteSqlTest, FailuresOtherThanRejectedStatementsAreReportedAndTheRunGoesOn) {
    fill({"CREATE TABLE \"Q\" (\"ID\" INTEGER)", "INSERT INTO \"Q\" VALUES (1)"});
    document->finish(); // its statement object now refuses every statement
    const bool open = whileShown([&] { form.executeButton()->click(); });
    EXPECT_FALSE(open);
    const QStringList reports = errorReports();
    ASSERT_EQ(reports.size(), 2);
    for (const QString& report : reports) {
        EXPECT_TRUE(report.startsWith("Running a statement failed: ")) << report.toStdString();
        EXPECT_TRUE(report.contains("has been finished")) << report.toStdString();
    }
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
}

TEST_F(ExecuteSqlTest, AFailureWhoseTextNamesAnSqlExceptionIsStillNotARejection) {
    // The failure's text names the document, and this one's name holds the word: what the
    // error is decides, not what it says.
    TempFolder other{"varrowmere-preview-test"};
    auto named = office.createDocument(other.path() + "/java.sql.SQLException.odb");
    named->finish();
    runner.setTarget(&named->statement());
    fill({"CREATE TABLE \"Q\" (\"ID\" INTEGER)"});
    const bool open = whileShown([&] { form.executeButton()->click(); });
    EXPECT_FALSE(open);
    const QStringList reports = errorReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("SQLException.odb")) << reports[0].toStdString();
    EXPECT_EQ(form.failedRow, 0);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
}
