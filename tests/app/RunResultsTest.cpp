// The end of a run in the window: every file's outcome in the results view and in the list's
// Status column, expected outcomes (a password, a file that is not an Access file, damage)
// without a message box, internal failures in the error report, and the view's buttons opening
// folders and documents through the dialogs (no program is started here).

#include "AppFixture.h"
#include "app/ResultsView.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/engine/EngineFactory.h"
#include "support/FileBytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace varrowmere::test {

namespace {

const QString FixturesDir = QStringLiteral(VARROWMERE_FIXTURES_DIR);

// "Customers" (3 rows) and "Orders" (300 rows, several pages).
jet::DatabasePlan shopPlan() {
    using jet::Cell;
    using jet::ColumnType;
    jet::DatabasePlan plan;
    plan.name = "Shop";
    plan.tables.push_back(
        jet::listedTable("Customers", {{"ID", ColumnType::Long}, {"Name", ColumnType::Text, 20}},
                         {{Cell::integer(1), Cell::text("Ann")},
                          {Cell::integer(2), Cell::text("Bob")},
                          {Cell::integer(3), Cell::text("Cem")}}));
    jet::TablePlan orders;
    orders.name = "Orders";
    orders.columns = {{"ID", ColumnType::Long}, {"Note", ColumnType::Text, 100}};
    orders.rowCount = 300;
    orders.row = [](std::uint64_t i) {
        return std::vector<Cell>{Cell::integer(static_cast<int64_t>(i)),
                                 Cell::text("order number " + std::to_string(i))};
    };
    plan.tables.push_back(orders);
    return plan;
}

QStringList column(const QTreeWidget& table, int column) {
    QStringList texts;
    for (int i = 0; i < table.topLevelItemCount(); ++i)
        texts << table.topLevelItem(i)->text(column);
    return texts;
}

} // namespace

class RunResultsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        output = root.path() + "/out";
        sources = root.path() + "/in";
        QDir().mkpath(output);
        QDir().mkpath(sources);
        store("previewEnabled", "false");
        store("outputFolder", output + "/");
    }

    QString output;
    QString sources;
};

// A folder with a file of each kind of outcome ends in one results view and one status per
// file, and no box stops the run on the way.
TEST_F(RunResultsTest, EveryOutcomeIsShownInTheResultsAndTheListWithoutAMessageBox) {
    if (!QDir(FixturesDir + "/access").exists())
        GTEST_SKIP() << "shared Access fixtures not found at " << FixturesDir.toStdString();
    const QString good = sources + "/Shop.mdb";
    jet::writeDatabase(shopPlan(), good.toStdString(), jet::Format::Jet4);
    const QString damaged = sources + "/Damaged.mdb";
    writeAll(damaged.toStdString(), withSmallestTableDamaged(readAll(good.toStdString())));
    const QString foreign = makeFile(sources + "/Letter.mdb", "Dear Sir, this is not a database");
    const QString locked = FixturesDir + "/access/v2000-password.mdb";

    MainWindow& f = load(makeConversionEngine());
    for (const QString& path : {good, damaged, foreign, locked})
        f.fileList->addFile(path);
    EXPECT_EQ(f.fileList->status(4), "Password needed"); // marked as it was added
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));

    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
    ResultsView* view = f.resultsView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());
    const QStringList outcomes = {"Converted", "Damaged", "Refused", "Refused"};
    EXPECT_EQ(column(*view->fileTable, ResultsView::OutcomeColumn), outcomes);
    EXPECT_EQ(column(*view->fileTable, ResultsView::DocumentColumn),
              QStringList({"Shop.odb", "Damaged.odb", "", ""}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(f.fileList->status(i), outcomes[i - 1]) << i;
    const QString summary = view->summaryLabel->text();
    EXPECT_TRUE(summary.startsWith("Documents written: 2 of 4 files.")) << summary.toStdString();
    // The notes of the run are counted where they are seen first.
    EXPECT_TRUE(summary.contains("Tables without a primary key (Base opens them read-only): "))
        << summary.toStdString();

    // The selected file's notes and faults; Open only where a document was written.
    struct Expected {
        int file;
        QString inDetails;
        bool canOpen;
    };
    for (const Expected& e :
         {Expected{0, "Document: " + output + "/Shop.odb", true},
          Expected{1, "table 'Customers'", true},
          Expected{2, "Unrecognized database format", false}, Expected{3, "password", false}}) {
        view->selectFile(e.file);
        const QString details = view->detailsText->toPlainText();
        EXPECT_TRUE(details.contains(e.inDetails, Qt::CaseInsensitive))
            << e.file << ": " << details.toStdString();
        EXPECT_EQ(view->openFolderButton->isEnabled(), e.canOpen) << e.file;
        EXPECT_EQ(view->openDocumentButton->isEnabled(), e.canOpen) << e.file;
    }
    // The tables without a key open read-only in Base: said with the file that has them.
    view->selectFile(0);
    EXPECT_TRUE(view->detailsText->toPlainText().contains("read-only"));

    // "Save Report…" writes the run as the batch converter's --report does: each file's
    // outcome, tables with their rows, notes and faults as records with a kind.
    const QString reportPath = root.path() + "/report.json";
    dialogs.saveAnswers.push_back(reportPath);
    view->saveReportButton->click();
    const QJsonObject report =
        QJsonDocument::fromJson(QByteArray::fromStdString(readAll(reportPath.toStdString())))
            .object();
    EXPECT_EQ(report["version"].toInt(), 1);
    const QJsonArray files = report["files"].toArray();
    ASSERT_EQ(files.size(), 4);
    QStringList reported;
    for (const QJsonValue& file : files)
        reported << file.toObject()["outcome"].toString();
    EXPECT_EQ(reported, QStringList({"converted", "damaged", "refused", "refused"}));
    const QJsonObject shop = files[0].toObject();
    EXPECT_EQ(shop["document"].toString(), output + "/Shop.odb");
    const QJsonArray tables = shop["tables"].toArray();
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0].toObject()["name"].toString(), "Customers");
    EXPECT_EQ(tables[0].toObject()["rows"].toInt(), 3);
    EXPECT_EQ(tables[1].toObject()["rows"].toInt(), 300);
    EXPECT_EQ(shop["notes"].toArray()[0].toObject()["kind"].toString(), "read-only-table");
    EXPECT_EQ(files[1].toObject()["faults"].toArray()[0].toObject()["kind"].toString(),
              "table-damaged");
    EXPECT_EQ(files[3].toObject()["faults"].toArray()[0].toObject()["kind"].toString(),
              "source-refused");
    EXPECT_EQ(report["options"].toObject()["outputFolder"].toString(), output + "/");

    // A second run replaces the results; the window was usable meanwhile. (The documents of
    // the first are written over as the settings say, without a question.)
    store("existingDocuments", "Replace");
    f.fileList->clearList();
    f.fileList->append(good);
    f.startButton->click();
    ASSERT_TRUE(waitForRun(f));
    EXPECT_EQ(f.resultsView(), view);
    EXPECT_EQ(column(*view->fileTable, ResultsView::OutcomeColumn), QStringList({"Converted"}));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.texts().join("\n").toStdString();
}

// Only a failure of the program itself opens the error report; a database engine that cannot
// start is the run's outcome, said at the top of the results.
TEST_F(RunResultsTest, OnlyInternalFailuresOpenTheErrorReport) {
    const QString one = sources + "/One.mdb", two = sources + "/Two.mdb";
    jet::writeDatabase(shopPlan(), one.toStdString(), jet::Format::Jet4);
    QFile::copy(one, two);
    using Reader = std::function<std::unique_ptr<SourceProvider>()>;
    struct Case {
        const char* what;
        Reader reader;
        QString inSummary;
        QStringList outcomes;
        size_t reports;
    };
    const Case cases[] = {
        // No document can be written: the first file fails, the run ends before the second.
        {"engine missing",
         makeConversionEngine().openSources,
         "Java is not installed",
         {"Failed", "Skipped"},
         0},
        {"a fault of the program",
         []() -> std::unique_ptr<SourceProvider> { throw std::logic_error("broken promise"); },
         "broken promise",
         {"Failed", "Failed"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        MainWindow& f = load({c.reader,
                              [](const ConversionOptions&, StopToken&) -> std::unique_ptr<Office> {
                                  throw EngineError("Java is not installed");
                              },
                              {}});
        f.fileList->append(one);
        f.fileList->append(two);
        f.startButton->click();
        ASSERT_TRUE(waitForRun(f));
        EXPECT_EQ(dialogs.ofKind(ScriptedDialogs::Kind::Error).size(), c.reports)
            << dialogs.texts().join("\n").toStdString();
        EXPECT_EQ(dialogs.messages.size(), c.reports);
        ASSERT_NE(f.resultsView(), nullptr);
        const QString summary = f.resultsView()->summaryLabel->text();
        EXPECT_TRUE(summary.contains(c.inSummary)) << summary.toStdString();
        EXPECT_EQ(column(*f.resultsView()->fileTable, ResultsView::OutcomeColumn), c.outcomes);
        EXPECT_EQ(f.fileList->status(2), c.outcomes[1]);
    }
}

TEST_F(RunResultsTest, OpenFolderAndOpenInLibreOfficeGoThroughTheDialogs) {
    const QString document = makeFile(output + "/Shop.odb");
    RunResults results;
    results.files.push_back({.source = sources + "/Shop.mdb",
                             .outcome = FileOutcome::Converted,
                             .document = document,
                             .reached = true});
    results.files.push_back({.source = sources + "/Gone.mdb",
                             .outcome = FileOutcome::Converted,
                             .document = output + "/Gone.odb",
                             .reached = true});
    ResultsView view(dialogs, nullptr);
    view.setResults(results);
    ASSERT_EQ(view.selectedFile(), 0);

    view.openFolderButton->click();
    view.openDocumentButton->click();
    ASSERT_EQ(dialogs.openedUrls.size(), 1u);
    EXPECT_EQ(QUrl(dialogs.openedUrls[0]).toLocalFile(), output);
    EXPECT_EQ(dialogs.openedDocuments, std::vector<QString>{document});
    EXPECT_TRUE(dialogs.messages.empty());

    // What cannot be opened is said, once per click.
    dialogs.openSucceeds = false;
    view.openDocumentButton->click();
    view.selectFile(1); // its document has been removed since
    view.openDocumentButton->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("No LibreOffice with a window was found"));
    EXPECT_TRUE(dialogs.messages[1].text.contains("no longer there"));
    EXPECT_EQ(dialogs.openedDocuments.size(), 2u);
}

} // namespace varrowmere::test
