#include "PreviewFixture.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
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
        {"Back", [](SqlPreviewDialog& f) { f.backButton()->click(); }, PreviewDecision::Stop},
        {"Skip Table", [](SqlPreviewDialog& f) { f.skipTableButton()->click(); },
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
        form.failedRow = c.errorLine;
        int selected = -1;
        bool visible = false;
        whileShown([&] {
            form.jumpToErrorButton()->click();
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
            EXPECT_EQ(report.location, "in Tovelkin2021/08/31.SqlPreviewDialog.onJumpToError ");
            lines.push_back(report.line);
        }
        EXPECT_EQ(lines, c.reportedLines);
    }
}

namespace {

// What a person needs of the layout: the controls in their order from top to bottom (pairs side
// by side), none narrower or lower than its contents need, all inside a window of fixed size.
void expectLaidOut(SqlPreviewDialog& form) {
    form.layout()->activate();
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window can be resized";
    EXPECT_EQ(form.size(), form.minimumSize());
    const std::vector<std::vector<QWidget*>> rows = {
        {form.backButton(), form.skipTableButton()},
        {form.listView()},
        {form.executeButton()},
        {form.findReplaceButton(), form.copySqlButton()},
        {form.errorFrame()},
        {form.jumpToErrorButton(), form.copyErrorButton()},
        {form.mailErrorButton(), form.typeMappingButton()},
        {form.progressBar()},
    };
    int bottom = 0;
    for (const auto& row : rows) {
        int right = 0;
        for (QWidget* w : row) {
            SCOPED_TRACE(w->metaObject()->className() + (" " + w->objectName()).toStdString());
            const QRect g = w->geometry();
            EXPECT_GE(g.top(), bottom);
            EXPECT_EQ(g.top(), row.front()->geometry().top());
            EXPECT_GE(g.left(), right);
            right = g.right();
            EXPECT_TRUE(form.rect().contains(g)) << "outside the window";
            EXPECT_GE(g.width(), w->minimumSizeHint().width());
            EXPECT_GE(g.height(), w->minimumSizeHint().height());
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                // The caption fits whole.
                EXPECT_GE(g.width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
                    << button->text().toStdString();
                EXPECT_GE(g.height(), button->sizeHint().height());
            }
        }
        bottom = row.front()->geometry().bottom();
    }
}

} // namespace

TEST_F(PreviewFixture, LoadsWithItsCaptionLayoutAndFreshErrorAndProgress) {
    fill({"CREATE TABLE \"T\" (\"A\" INTEGER)"});
    form.setErrorText("left over from an earlier showing");
    whileShown([&] {
        EXPECT_EQ(form.windowTitle(), "SQL Preview - Varrowmere");
        EXPECT_EQ(form.executeButton()->text(), "Execute SQL");
        EXPECT_EQ(form.mailErrorButton()->text(), "Email Error Message To Quenlow");
        EXPECT_TRUE(form.copySqlButton()->font().bold());
        EXPECT_DOUBLE_EQ(form.copySqlButton()->font().pointSizeF(), 11.25);
        EXPECT_DOUBLE_EQ(form.listView()->font().pointSizeF(), 9.0);
        expectLaidOut(form);
        EXPECT_EQ(form.listView()->model()->headerData(0, Qt::Horizontal).toString(),
                  "SQL Preview");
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

// A larger font (or a larger scale of it) makes the window grow, not its captions clip.
TEST_F(PreviewFixture, NothingIsClippedWithTwiceTheFontSize) {
    const QSize before = (form.layout()->activate(), form.size());
    for (QWidget* w : form.findChildren<QWidget*>()) {
        QFont font = w->font();
        font.setPointSizeF(font.pointSizeF() * 2);
        w->setFont(font);
    }
    fill({"x"});
    whileShown([&] { expectLaidOut(form); });
    EXPECT_GT(form.width(), before.width());
    EXPECT_GT(form.height(), before.height());
}

TEST_F(PreviewFixture, PushButtonsShowThePointingHandAndTheWindowTheArrow) {
    fill({"x"});
    whileShown([&] {
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        }
        EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    });
}
