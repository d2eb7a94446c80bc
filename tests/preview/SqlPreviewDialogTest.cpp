#include "PreviewFixture.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"
#include "preview/WindowPointer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

struct LeavingCase {
    const char* name;
    std::function<void(SqlPreviewDialog&)> leave;
    PreviewDecision decision;
};

} // namespace

// Every way of leaving returns its decision to the driver, and the statement list is gone.
TEST_F(PreviewFixture, EachWayOfLeavingReturnsItsDecisionAndDiscardsTheList) {
    const LeavingCase cases[] = {
        {"Back", [](SqlPreviewDialog& f) { f.pushButton(5)->click(); }, PreviewDecision::Stop},
        {"Skip Table", [](SqlPreviewDialog& f) { f.pushButton(9)->click(); },
         PreviewDecision::SkipTable},
        {"close box", [](SqlPreviewDialog& f) { f.close(); }, PreviewDecision::Stop},
        {"Escape", [](SqlPreviewDialog& f) { QTest::keyClick(&f, Qt::Key_Escape); },
         PreviewDecision::Stop},
    };
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.name);
        fill({"CREATE TABLE \"T\" (\"A\" INTEGER)", "INSERT INTO \"T\" VALUES (1)"});
        int rowsShown = -1;
        const bool open = whileShown([&] {
            rowsShown = form.listView()->model()->rowCount();
            c.leave(form);
        });
        EXPECT_FALSE(open);
        EXPECT_EQ(rowsShown, 2);
        EXPECT_EQ(form.decision(), c.decision);
        EXPECT_EQ(state.statements.count(), 0);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(reports.reports.empty());
    }
}

TEST_F(PreviewFixture, ExecuteWithAnEmptyListOnlySaysSoAndStaysOpen) {
    const bool open = whileShown([&] { form.pushButton(1)->click(); });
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
        int selectedAfter; // 0: nothing selected
        std::vector<int> reportedLines;
    };
    const Case cases[] = {
        {"no failure recorded", 3, 0, 0, {}},
        {"empty list", 0, 2, 0, {}},
        {"row of a long list", 300, 250, 250, {}},
        // The list is shorter than the remembered row: selecting fails, and so does the
        // scrolling that is tried after it.
        {"row past the end", 3, 5, 0, {102, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.reports.clear();
        for (int i = 1; i <= c.rows; ++i)
            state.statements.append("INSERT INTO \"T\" VALUES (" + std::to_string(i) + ")");
        form.ErrorLine = c.errorLine;
        int selected = -1;
        bool visible = false;
        whileShown([&] {
            form.pushButton(6)->click();
            selected = form.listView()->selectedRow();
            if (selected > 0) {
                const QRect rect =
                    form.listView()->visualRect(form.listView()->model()->index(selected - 1, 0));
                visible = form.listView()->viewport()->rect().intersects(rect);
            }
        });
        EXPECT_EQ(selected, c.selectedAfter);
        if (c.selectedAfter > 0) {
            EXPECT_TRUE(visible);
        }
        std::vector<int> lines;
        for (const auto& report : reports.reports) {
            EXPECT_EQ(report.location, "in Tovelkin2021/08/31.SqlPreviewDialog.PushButton6_Click ");
            lines.push_back(report.line);
        }
        EXPECT_EQ(lines, c.reportedLines);
    }
}

TEST_F(PreviewFixture, LoadsWithItsCaptionLayoutAndFreshErrorAndProgress) {
    fill({"CREATE TABLE \"T\" (\"A\" INTEGER)"});
    form.setErrorText("left over from an earlier showing");
    whileShown([&] {
        EXPECT_EQ(form.windowTitle(), "SQL Preview - Varrowmere");
        EXPECT_EQ(form.size(), QSize(536, 562));
        EXPECT_EQ(form.pushButton(1)->text(), "Execute SQL");
        EXPECT_EQ(form.pushButton(4)->geometry(), QRect(272, 460, 256, 27));
        EXPECT_EQ(form.pushButton(8)->text(), "Email Error Message To Quenlow");
        EXPECT_TRUE(form.pushButton(2)->font().bold());
        EXPECT_DOUBLE_EQ(form.pushButton(2)->font().pointSizeF(), 11.25);
        EXPECT_DOUBLE_EQ(form.listView()->font().pointSizeF(), 9.0);
        EXPECT_EQ(form.listView()->geometry(), QRect(8, 42, 520, 221));
        EXPECT_EQ(form.listView()->model()->headerData(0, Qt::Horizontal).toString(),
                  "SQL Preview");
        EXPECT_EQ(form.listView()->columnWidth(0), 467);
        EXPECT_TRUE(form.listView()->toolTip().startsWith("Click item to edit it."));
        EXPECT_EQ(form.errorFrame()->title(), "Error:");
        EXPECT_TRUE(form.errorTextValue().isEmpty());
        EXPECT_EQ(form.progressBar()->value(), 0);
        EXPECT_EQ(form.progressBar()->format(), "Progress Bar");
        // Every row shows a check box, unticked.
        EXPECT_EQ(form.listView()->model()->data(form.listView()->model()->index(0, 0),
                                                 Qt::CheckStateRole),
                  Qt::Unchecked);
    });
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(PreviewFixture, HoveringShowsTheHandExceptWhileBusy) {
    fill({"x"});
    whileShown([&] {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(form.pushButton(3), &enter);
        EXPECT_EQ(form.pointer().code(), WindowPointer::Custom);
        QCoreApplication::sendEvent(form.listView()->viewport(), &enter);
        EXPECT_EQ(form.pointer().code(), WindowPointer::Default);
        form.pointer().setCode(WindowPointer::Busy);
        QCoreApplication::sendEvent(form.pushButton(3), &enter);
        EXPECT_EQ(form.pointer().code(), WindowPointer::Busy);
        form.pointer().setCode(WindowPointer::Default);
    });
}
