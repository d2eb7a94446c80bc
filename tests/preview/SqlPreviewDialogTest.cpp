/*
 * Tests of the SQL preview dialog, driven through PreviewFixture: fill loads statements into the
 * shared state, whileShown runs a callback while the form is on screen and returns a flag that the
 * tests read as whether the window is still open, and the fixture's dialogs record message boxes
 * instead of showing them. The cases cover each way of leaving and the decision it leaves, Execute
 * on an empty list, Jump to Error, the title and fonts, the layout at normal and doubled font
 * size, the error text shown versus kept, and the cursors. expectLaidOut holds the layout checks
 * that both layout tests share.
 */
#include "PreviewFixture.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

// One way of leaving the dialog, paired with the decision form.decision() must report afterwards.
struct LeavingCase {
    const char* name;
    std::function<void(SqlPreviewDialog&)> leave;
    PreviewDecision decision;
};

} // namespace

// Every way of leaving returns its decision to the driver, and the statement list is gone.
TEST_F(PreviewFixture, EachWayOfLeavingReturnsItsDecisionAndDiscardsTheList) {
    // Only the file name, not the path, is expected in titles (see the title test below).
    state.file = "/data/Sales.mdb";
    state.table = "T"; // a table's own preview: Skip Table is offered
    // The close box and Escape are both expected to leave Stop, the same decision as the Stop
    // button.
    const LeavingCase cases[] = {
        {"Stop Converting", [](SqlPreviewDialog& f) { f.stopButton()->click(); },
         PreviewDecision::Stop},
        {"Skip File", [](SqlPreviewDialog& f) { f.skipFileButton()->click(); },
         PreviewDecision::SkipFile},
        {"Skip Table", [](SqlPreviewDialog& f) { f.skipTableButton()->click(); },
         PreviewDecision::SkipTable},
        {"close box", [](SqlPreviewDialog& f) { f.close(); }, PreviewDecision::Stop},
        {"Escape", [](SqlPreviewDialog& f) { QTest::keyClick(&f, Qt::Key_Escape); },
         PreviewDecision::Stop},
    };
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is refilled for each case because leaving must empty state.statements, which
        // the last checks of the previous case confirm.
        fill({"CREATE TABLE \"T\" (\"A\" INTEGER)", "INSERT INTO \"T\" VALUES (1)"});
        int rowsShown = -1;
        // rowsShown is read inside the callback, before leaving, so it proves both statements were
        // listed while the window was up.
        const bool open = whileShown([&] {
            rowsShown = form.listView()->model()->rowCount();
            c.leave(form);
        });
        EXPECT_FALSE(open);
        EXPECT_EQ(rowsShown, 2);
        EXPECT_EQ(form.decision(), c.decision);
        EXPECT_EQ(state.statements.count(), 0);
        // No way of leaving may raise a message box.
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// Nothing is filled, so the list is empty: Execute only shows the one information text and the
// window stays up with the decision still Stop.
TEST_F(PreviewFixture, ExecuteWithAnEmptyListOnlySaysSoAndStaysOpen) {
    const bool open = whileShown([&] { form.executeButton()->click(); });
    EXPECT_TRUE(open);
    EXPECT_EQ(dialogs.texts(), QStringList{"No SQL to run."});
    EXPECT_EQ(dialogs.messages[0].title, "Varrowmere");
    EXPECT_EQ(form.decision(), PreviewDecision::Stop);
}

TEST_F(PreviewFixture, JumpToErrorLineSelectsAndRevealsTheFailedRowOnly) {
    struct Case {
        const char* name;
        int rows;
        int errorLine;
        int selectedAfter; // the row selected afterwards (the first row is selected on showing)
        int errorReports;
    };
    // Rows are counted from 1 and failedRow 0 means no failure. For "row of a long list", 300 rows
    // and failed row 250 must select 250 and scroll it into view. For "row past the end", 3 rows
    // and row 5 leave the first row selected and produce one report.
    const Case cases[] = {
        {"no failure recorded", 3, 0, 1, 0},
        {"empty list", 0, 2, 0, 0},
        {"row of a long list", 300, 250, 250, 0},
        // The list is shorter than the remembered row: one report of the failure.
        {"row past the end", 3, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        for (int i = 1; i <= c.rows; ++i)
            state.statements.append("INSERT INTO \"T\" VALUES (" + std::to_string(i) + ")");
        // The remembered failed row is set directly before showing, as the conversion would have
        // left it.
        form.failedRow = c.errorLine;
        int selected = -1;
        bool visible = false;
        whileShown([&] {
            form.jumpToErrorButton()->click();
            selected = form.listView()->selectedRow();
            // selectedRow is 1-based with 0 for none, so the model index is selected - 1.
            if (selected > 0) {
                const QRect rect =
                    form.listView()->visualRect(form.listView()->model()->index(selected - 1, 0));
                // The row counts as revealed when its rectangle overlaps the viewport at all.
                visible = form.listView()->viewport()->rect().intersects(rect);
            }
        });
        EXPECT_EQ(selected, c.selectedAfter);
        if (c.selectedAfter > 0) {
            EXPECT_TRUE(visible);
        }
        const QStringList reports = errorReports();
        // An ASSERT here returns from the whole test, so a wrong count also skips the remaining
        // cases.
        ASSERT_EQ(reports.size(), c.errorReports);
        for (const QString& report : reports) {
            // The failure is reported as "Jump to Error failed: " plus a reason, without a line
            // suffix.
            EXPECT_TRUE(report.startsWith("Jump to Error failed: ")) << report.toStdString();
            EXPECT_FALSE(report.contains(" at line ")) << report.toStdString();
        }
    }
}

namespace {

// What a person needs of the layout: the controls in their order from top to bottom, none
// narrower or lower than its contents need, all inside a window that can be resized.
void expectLaidOut(SqlPreviewDialog& form) {
    // activate() makes the layout place every widget now, so the geometries read below are final.
    form.layout()->activate();
    // Equal minimum and maximum sizes would mean a fixed-size window.
    EXPECT_NE(form.minimumSize(), form.maximumSize()) << "the window cannot be resized";
    // Outer vector: rows from top to bottom; inner vector: widgets from left to right within a
    // row.
    const std::vector<std::vector<QWidget*>> rows = {
        {form.findReplaceButton(), form.copySqlButton(), form.typeMappingButton()},
        {form.listView()},
        {form.errorFrame()},
        {form.progressBar()},
        {form.stopButton(), form.skipFileButton(), form.skipTableButton(), form.executeButton()},
    };
    // bottom is the previous row's lower edge; each widget in the next row must start at or below
    // it.
    int bottom = 0;
    for (const auto& row : rows) {
        int right = 0;
        for (QWidget* w : row) {
            if (w->isHidden()) continue; // Skip Table outside a table's own preview
            SCOPED_TRACE(w->metaObject()->className() + (" " + w->objectName()).toStdString());
            const QRect g = w->geometry();
            EXPECT_GE(g.top(), bottom);
            // Every widget in a row must be top-aligned with the row's first widget.
            EXPECT_EQ(g.top(), row.front()->geometry().top());
            EXPECT_GE(g.left(), right);
            // This widget's right edge is the limit the next one must start at or after, so
            // neighbours never overlap.
            right = g.right();
            EXPECT_TRUE(form.rect().contains(g)) << "outside the window";
            EXPECT_GE(g.width(), w->minimumSizeHint().width());
            EXPECT_GE(g.height(), w->minimumSizeHint().height());
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                // The caption fits whole.
                EXPECT_GE(g.width(), button->sizeHint().width()) << button->text().toStdString();
                EXPECT_GE(g.height(), button->sizeHint().height());
            }
        }
        // The row's first widget sets the edge; in the last row that is Stop, so a hidden Skip
        // Table never supplies it.
        bottom = row.front()->geometry().bottom();
    }
}

} // namespace

TEST_F(PreviewFixture, LoadsWithItsSubjectInTheTitleTheDesktopFontAndFreshErrorAndProgress) {
    fill({"CREATE TABLE \"T\" (\"A\" INTEGER)"});
    // Error text set before showing must be gone once the window is shown.
    form.setErrorText("left over from an earlier showing");
    state.file = "/data/Sales.mdb";
    state.table = "Orders";
    whileShown([&] {
        // A table's preview names the table and the file: "table Orders of Sales.mdb".
        EXPECT_EQ(form.windowTitle(), "SQL Preview: table Orders of Sales.mdb – Varrowmere");
        EXPECT_EQ(form.executeButton()->text(), "&Execute SQL");
        EXPECT_EQ(form.copySqlButton()->font(), QApplication::font(form.copySqlButton()));
        EXPECT_EQ(form.listView()->font(), QApplication::font(form.listView()));
        expectLaidOut(form);
        // The check boxes say what they are for.
        EXPECT_TRUE(form.listView()
                        ->model()
                        ->headerData(0, Qt::Horizontal)
                        .toString()
                        .contains("ticked rows are what Copy SQL copies"));
        EXPECT_TRUE(form.errorTextValue().isEmpty());
        EXPECT_EQ(form.progressBar()->value(), 0);
        EXPECT_TRUE(form.progressBar()->text().isEmpty()) << "an idle bar says nothing";
        // Every row shows a check box, unticked; the first row is selected for the keys.
        EXPECT_EQ(form.listView()->model()->data(form.listView()->model()->index(0, 0),
                                                 Qt::CheckStateRole),
                  Qt::Unchecked);
        // Row 1 being selected means the first row, since selectedRow counts from 1.
        EXPECT_EQ(form.listView()->selectedRow(), 1);
    });
    // A file's preview: no table to skip alone.
    state.table.clear();
    // Clearing state.table makes this a file's preview: the title drops the table and Skip Table
    // is hidden.
    fill({"x"});
    whileShown([&] {
        EXPECT_EQ(form.windowTitle(), "SQL Preview: Sales.mdb – Varrowmere");
        EXPECT_FALSE(form.skipTableButton()->isVisible());
        EXPECT_TRUE(form.skipFileButton()->isVisible());
    });
    EXPECT_TRUE(errorReports().isEmpty());
}

// A larger font (or a larger scale of it) makes the controls grow, not their captions clip.
TEST_F(PreviewFixture, NothingIsClippedWithTwiceTheFontSize) {
    // Every child widget's font is doubled before the list is filled and the window shown.
    for (QWidget* w : form.findChildren<QWidget*>()) {
        QFont font = w->font();
        font.setPointSizeF(font.pointSizeF() * 2);
        w->setFont(font);
    }
    fill({"x"});
    whileShown([&] {
        // The window is grown to at least its layout's size hint, then processEvents lets the
        // resize and relayout happen before measuring.
        form.resize(form.layout()->sizeHint().expandedTo(form.size()));
        QCoreApplication::processEvents();
        expectLaidOut(form);
    });
}

// The error box shows the engine's message without the Java class that carried it; what is
// copied and mailed stays whole.
TEST_F(PreviewFixture, ErrorIsShownWithoutTheExceptionClassName) {
    // A leading "package.Class: " prefix is removed from what is shown; texts such as "ERROR: ..."
    // or "Dynamic SQL Error: ..." carry no class name and are shown whole.
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"java.sql.SQLException: Table not found in statement [INSERT INTO \"X\"]",
         "Table not found in statement [INSERT INTO \"X\"]"},
        {"org.hsqldb.HsqlException: unexpected token: FROM", "unexpected token: FROM"},
        {"Dynamic SQL Error: SQL error code = -104", "Dynamic SQL Error: SQL error code = -104"},
        {"ERROR: relation \"x\" does not exist", "ERROR: relation \"x\" does not exist"},
    };
    for (const auto& c : cases) {
        form.setErrorText(c.given);
        // The widget shows the trimmed text while errorTextValue keeps the given text unchanged.
        EXPECT_EQ(form.errorText()->toPlainText(), c.shown);
        EXPECT_EQ(form.errorTextValue(), c.given);
    }
}

TEST_F(PreviewFixture, PushButtonsShowThePointingHandAndTheWindowTheArrow) {
    fill({"x"});
    whileShown([&] {
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            // A button is skipped only when it is neither a direct child of the form nor in the
            // form's window.
            if (button->parent() != &form && button->window() != &form) continue;
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        }
        EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    });
}
