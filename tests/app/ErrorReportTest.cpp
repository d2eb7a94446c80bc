// The error report of internal failures: what failed, said from the fault's place, in a box with
// the program's title and an error icon whose details can be copied, without a source location.

#include "AppFixture.h"
#include "app/ApplicationErrorReport.h"
#include "platform/qt/ErrorReportBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace varrowmere::test {

// Each case names a narrower place than the next, and the summary speaks from the narrowest one
// given: with row 12 and field Placed, "field 'Placed' of row 12 of table 'Orders'" is said. A
// statement turns the verb into "Running a statement for". A file alone gives "Converting", and no
// file at all gives "The conversion failed".
TEST(ErrorReportTest, TheSentenceSaysWhatFailedFromTheFaultsPlace) {
    struct Case {
        Fault fault;
        QString summary;
    };
    // The summary names the file only by its last part (Sales.mdb); the details carry the full
    // path.
    const Case cases[] = {
        {{.cause = "disk full", .file = "/data/Sales.mdb", .table = "Orders"},
         "Reading table 'Orders' of Sales.mdb failed: disk full"},
        {{.cause = "bad date",
          .file = "/data/Sales.mdb",
          .table = "Orders",
          .row = 12,
          .field = "Placed"},
         "Reading field 'Placed' of row 12 of table 'Orders' of Sales.mdb failed: bad date"},
        {{.cause = "page past the end", .file = "/data/Sales.mdb", .table = "Orders", .row = 7},
         "Reading row 7 of table 'Orders' of Sales.mdb failed: page past the end"},
        {{.cause = "Table not found",
          .file = "/data/Sales.mdb",
          .table = "Orders",
          .statement = "INSERT INTO \"Orders\""},
         "Running a statement for table 'Orders' of Sales.mdb failed: Table not found"},
        {{.cause = "JVM gone", .file = "/data/Sales.mdb"}, "Converting Sales.mdb failed: JVM gone"},
        {{.cause = "no engine"}, "The conversion failed: no engine"},
    };
    for (const Case& c : cases) {
        const ErrorReport report = describeFault(c.fault);
        EXPECT_EQ(report.summary, c.summary);
        // The details name everything known, the full path included.
        EXPECT_TRUE(report.details.startsWith(c.summary)) << report.details.toStdString();
        // The last case has no file, so only faults with a file are checked for the "File:" line.
        if (!c.fault.file.empty()) {
            EXPECT_TRUE(report.details.contains("File: /data/Sales.mdb"));
        }
        // Only the fourth case has a statement.
        if (!c.fault.statement.empty()) {
            EXPECT_TRUE(report.details.contains("Statement: INSERT INTO \"Orders\""));
        }
        // None of these fragments may appear in the details, so no source location or request to
        // mail or send a screenshot reaches the user.
        for (const QString& stale : {QString(" at line "), QString("Tovelkin"),
                                     QString("Please email"), QString("screenshot")})
            EXPECT_FALSE(report.details.contains(stale)) << report.details.toStdString();
    }
}

TEST(ErrorReportTest, TheBoxHasTheProgramsTitleAnErrorIconAndCopiesItsDetails) {
    const ErrorReport report =
        describeFault({.cause = "disk full", .file = "/data/Sales.mdb", .table = "Orders"});
    ErrorReportBox box(report.summary, report.details);
    EXPECT_EQ(box.windowTitle(), "Varrowmere");
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.text(), "Reading table 'Orders' of Sales.mdb failed: disk full");
    EXPECT_EQ(box.detailedText(), report.details);
    // Filling the clipboard first means that finding the details in it afterwards can only come
    // from the copy button.
    QGuiApplication::clipboard()->setText("before");
    box.show();
    box.copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), report.details);
    EXPECT_TRUE(box.isVisible()) << "copying does not close the box";
    box.close();
}

// A run's fault reaches the window's error report, not a plain message box.
TEST_F(AppTest, AFaultIsShownInTheErrorReport) {
    // load() uses the engine that throws if a run starts, so only reportError acts here.
    MainWindow& f = load();
    f.reportError({.cause = "disk full", .file = "/data/Sales.mdb", .table = "Orders"});
    // ScriptedDialogs records the box instead of showing it, which lets its kind, title, text and
    // details be read back.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.messages[0].title, "Varrowmere");
    EXPECT_EQ(dialogs.messages[0].text, "Reading table 'Orders' of Sales.mdb failed: disk full");
    EXPECT_TRUE(dialogs.messages[0].details.contains("File: /data/Sales.mdb"));
}

} // namespace varrowmere::test
