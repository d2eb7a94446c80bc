// Execute SQL against the real HSQLDB engine of the document writer; the written documents are
// reopened and queried afterwards.

#include "PreviewFixture.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/office/OdbDatabase.h"
#include "platform/office/TempFolder.h"
#include "preview/EditStatementDialog.h"
#include "preview/FindReplaceDialog.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"
#include "preview/WindowPointer.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

class ExecuteSqlTest : public PreviewFixture {
  protected:
    TempFolder scratch{"varrowmere-preview-test"};
    HsqldbOffice office;
    std::string path = scratch.path() + "/Preview.odb";
    std::unique_ptr<BaseDocument> document = office.createDocument(path);

    void SetUp() override { runner.target = &document->statement(); }

    std::vector<TextRow> finishAndQuery(const std::string& sql) {
        document->finish();
        runner.target = nullptr;
        return OdbDatabase::open(path).query(sql);
    }

    // Rewrites a row the way a user does: a click on it, a new text, "OK".
    void editRow(int row, const std::string& text) {
        form.listView()->selectRow(row);
        inNextModal(
            [&] {
                form.editStatement().text1()->setPlainText(QString::fromStdString(text));
                form.editStatement().pushButton2()->click();
            },
            [&] { form.ListView1_Click(); });
    }
};

TextRow row(std::initializer_list<const char*> values) {
    TextRow cells;
    for (const char* value : values)
        cells.emplace_back(value);
    return cells;
}

} // namespace

TEST_F(ExecuteSqlTest, ARejectedStatementIsMendedInEditLineAndTheRunStartsAgainAtRowOne) {
    fill({"CREATE TABLE \"T\" (\"ID\" INTEGER, \"NAME\" VARCHAR(5))",
          "INSERT INTO \"T\" VALUES (1, 'far too long')", "INSERT INTO \"T\" VALUES (2, 'ok')"});
    struct AtMessage {
        int value;
        QString format;
        int pointer;
    };
    std::vector<AtMessage> atMessages;
    dialogs.onMessage = [&](const ScriptedDialogs::Message&) {
        atMessages.push_back(
            {form.progressBar()->value(), form.progressBar()->format(), form.pointer().code()});
    };
    const bool open = whileShown([&] {
        form.pushButton(1)->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Error found."});
        EXPECT_EQ(form.ErrorLine, 2);
        EXPECT_EQ(form.listView()->selectedRow(), 2);
        EXPECT_TRUE(form.errorTextValue().contains("java.sql.SQLException"));
        EXPECT_TRUE(form.errorTextValue().contains("Value too long"))
            << form.errorTextValue().toStdString();
        EXPECT_EQ(form.errorText()->toPlainText(), form.errorTextValue());
        EXPECT_EQ(form.decision(), PreviewDecision::Stop);

        editRow(2, "INSERT INTO \"T\" VALUES (1, 'short')");
        // The table made by the first run is there already: row 1 is now the one rejected.
        form.pushButton(1)->click();
        EXPECT_EQ(form.ErrorLine, 1);
        EXPECT_TRUE(form.errorTextValue().contains("already exists"));
        EXPECT_EQ(form.decision(), PreviewDecision::Stop);

        editRow(1, "CREATE TABLE \"U\" (\"X\" INTEGER)");
        form.pushButton(1)->click(); // every row runs: the window closes
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
    EXPECT_EQ(state.statements.count(), 0);
    ASSERT_EQ(atMessages.size(), 2u);
    for (const AtMessage& at : atMessages) {
        EXPECT_EQ(at.value, 0);
        EXPECT_EQ(at.format, "");
        EXPECT_EQ(at.pointer, WindowPointer::Default);
    }
    EXPECT_TRUE(reports.reports.empty());

    EXPECT_EQ(finishAndQuery("SELECT \"ID\", \"NAME\" FROM \"T\" ORDER BY \"ID\""),
              (std::vector<TextRow>{row({"1", "short"}), row({"2", "ok"})}));
    EXPECT_EQ(OdbDatabase::open(path).tables(), (std::vector<std::string>{"T", "U"}));
}

TEST_F(ExecuteSqlTest, ARunShowsItsProgressAndHoldsOffLeavingRerunsAndEditsUntilItEnds) {
    fill({"CREATE TABLE \"P\" (\"ID\" INTEGER)", "INSERT INTO \"P\" VALUES (1)",
          "INSERT INTO \"P\" VALUES (2)", "INSERT INTO \"P\" VALUES (3)",
          "INSERT INTO \"P\" VALUES (4)"});
    QStringList seen;
    bool editorOpened = false;
    QTimer meddler;
    QObject::connect(&meddler, &QTimer::timeout, [&] {
        if (form.findReplace().isVisible() || form.editStatement().isVisible()) {
            editorOpened = true;
            form.findReplace().close();
            form.editStatement().close();
        }
        if (!form.running()) return;
        // A turn may fire the timer more than once; what matters is what each row shows.
        const QString now = QString("%1 %2 %3")
                                .arg(form.progressBar()->value())
                                .arg(form.progressBar()->format())
                                .arg(form.pointer().code());
        if (seen.isEmpty() || seen.last() != now) seen << now;
        form.pushButton(5)->click(); // Back
        form.pushButton(9)->click(); // Skip Table
        form.close();
        form.pushButton(1)->click(); // a second run
        form.pushButton(3)->click(); // Find and Replace
        form.listView()->selectRow(1);
        form.ListView1_Click(); // Edit Line
    });
    meddler.start(0);
    whileShown([&] { form.pushButton(1)->click(); });
    meddler.stop();

    EXPECT_FALSE(editorOpened);
    // The turn of row r shows the text of row r - 1.
    EXPECT_EQ(seen.join(" | ").toStdString(),
              "0 Progress Bar 11 | 20 Please wait.. Processing row: 1 of 5 11 | "
              "40 Please wait.. Processing row: 2 of 5 11 | "
              "60 Please wait.. Processing row: 3 of 5 11 | "
              "80 Please wait.. Processing row: 4 of 5 11");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
    EXPECT_EQ(finishAndQuery("SELECT COUNT(*) FROM \"P\""), std::vector<TextRow>{row({"4"})});
}

TEST_F(ExecuteSqlTest, FailuresOtherThanRejectedStatementsAreReportedAndTheRunGoesOn) {
    fill({"CREATE TABLE \"Q\" (\"ID\" INTEGER)", "INSERT INTO \"Q\" VALUES (1)"});
    document->finish(); // its statement object now refuses every statement
    const bool open = whileShown([&] { form.pushButton(1)->click(); });
    EXPECT_FALSE(open);
    ASSERT_EQ(reports.reports.size(), 2u);
    for (const auto& report : reports.reports) {
        EXPECT_EQ(report.location, "in Tovelkin2021/08/31.SqlPreviewDialog.PushButton1_Click ");
        EXPECT_EQ(report.line, 112);
        EXPECT_NE(report.description.find("has been finished"), std::string::npos);
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.decision(), PreviewDecision::RunAll);
}

TEST_F(ExecuteSqlTest, TheWordSqlExceptionIsFoundInAnyLetterCase) {
    // The engine's refusal names the document; this one's name holds the word in lower case.
    TempFolder other{"varrowmere-preview-test"};
    auto named = office.createDocument(other.path() + "/sqlexception.odb");
    named->finish();
    runner.target = &named->statement();
    fill({"CREATE TABLE \"Q\" (\"ID\" INTEGER)"});
    const bool open = whileShown([&] { form.pushButton(1)->click(); });
    EXPECT_TRUE(open);
    EXPECT_EQ(dialogs.texts(), QStringList{"Error found."});
    EXPECT_EQ(form.ErrorLine, 1);
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(form.decision(), PreviewDecision::Stop);
}
