/*
 * Drives the preview window's statement list, Edit window, Find and Replace window and field-types
 * window with simulated clicks and keys. Each test fills the list, shows the form through
 * whileShown, and uses inNextModal to run checks inside a modal window opened by its second
 * function. Results are copied into locals while shown and asserted after the form closes. The
 * list's own calls count rows from 1, while Qt model indexes count from 0.
 */
#include "PreviewFixture.h"
#include "preview/EditStatementDialog.h"
#include "preview/FindReplaceDialog.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"
#include "preview/TypeMappingDialog.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

// Holds two VARCHAR types, so a replace-all over it changes two occurrences in one statement.
const std::string Create = "CREATE TABLE T (A VARCHAR(50), B VARCHAR(10))";

// The centre of a row's text, right of its check box.
QPoint rowText(StatementListView* view, int row) {
    // row - 1 turns the 1-based row into a model index. The point is 80 pixels in from the left
    // edge, past the check box, at the row's vertical middle.
    const QRect rect = view->visualRect(view->model()->index(row - 1, 0));
    return QPoint(rect.left() + 80, rect.center().y());
}

} // namespace

// A double-click on a row's text, or Enter on the selected row, opens it in Edit; a row whose
// text changed is marked.
TEST_F(PreviewFixture, DoubleClickOrEnterEditsARowAndAnEditedRowIsMarked) {
    // act runs inside the Edit window; rowAfter is the text row 2 must hold once Edit has closed.
    struct Case {
        const char* name;
        std::function<void(EditStatementDialog&)> act;
        std::string rowAfter;
    };
    // Only OK stores the box's text, even an empty one. Cancel and the close box both keep the
    // original row, so only the first two cases end with row 2 marked.
    const Case cases[] = {
        {"OK with an edit",
         [](EditStatementDialog& f) {
             f.statementEdit()->setPlainText("INSERT INTO T VALUES ('mended',\n2)");
             f.okButton()->click();
         },
         "INSERT INTO T VALUES ('mended',\n2)"},
        {"OK with the box cleared",
         [](EditStatementDialog& f) {
             f.statementEdit()->clear();
             f.okButton()->click();
         },
         ""},
        {"Cancel after an edit",
         [](EditStatementDialog& f) {
             f.statementEdit()->setPlainText("changed");
             f.cancelButton()->click();
         },
         "INSERT INTO T VALUES ('x', 1)"},
        {"close box after an edit",
         [](EditStatementDialog& f) {
             f.statementEdit()->setPlainText("changed");
             f.close();
         },
         "INSERT INTO T VALUES ('x', 1)"},
    };
    // The two ways into Edit: a double-click on row 2's text, or Return with row 2 selected.
    const std::function<void(SqlPreviewDialog&)> opens[] = {
        [](SqlPreviewDialog& f) {
            QTest::mouseDClick(f.listView()->viewport(), Qt::LeftButton, {},
                               rowText(f.listView(), 2));
        },
        [](SqlPreviewDialog& f) {
            f.listView()->selectRow(2);
            QTest::keyClick(f.listView(), Qt::Key_Return);
        },
    };
    // Every case is run under both ways of opening, eight runs in all.
    for (const auto& open : opens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            fill({Create, "INSERT INTO T VALUES ('x', 1)"});
            std::string rowAfter;
            QString selectedOnOpen;
            bool marked = false;
            // Starts true so that the check can pass only if row 1 was actually read as unmarked.
            bool otherMarked = true;
            whileShown([&] {
                EditStatementDialog& edit = form.editStatement();
                // Edit is modal, so the call that opens it does not return until it closes; the
                // checks and the action must run inside it.
                inNextModal(
                    [&] {
                        EXPECT_TRUE(edit.isVisible());
                        EXPECT_EQ(edit.windowTitle(), "Edit statement 2 – Varrowmere");
                        EXPECT_EQ(edit.editedRow, 2);
                        // Read before act changes the box: on opening, the whole statement should
                        // be selected.
                        selectedOnOpen = edit.statementEdit()->textCursor().selectedText();
                        c.act(edit);
                    },
                    [&] { open(form); });
                rowAfter = form.statements().text(2);
                marked = form.statements().edited(2);
                otherMarked = form.statements().edited(1);
                // index(1, 0) is the 0-based index of row 2. Its bold font must agree with the
                // edited flag.
                const QVariant font =
                    form.statements().data(form.statements().index(1, 0), Qt::FontRole);
                EXPECT_EQ(marked, font.isValid() && font.value<QFont>().bold());
            });
            EXPECT_EQ(selectedOnOpen, "INSERT INTO T VALUES ('x', 1)"); // ready to type over
            EXPECT_EQ(rowAfter, c.rowAfter);
            EXPECT_EQ(marked, c.rowAfter != "INSERT INTO T VALUES ('x', 1)");
            EXPECT_FALSE(otherMarked);
        }
    }
    EXPECT_TRUE(errorReports().isEmpty());
}

// Clicks browse: a click on a row's text selects it, on its check box ticks it; neither opens
// the modal Edit window (the test would hang if one did).
TEST_F(PreviewFixture, ClicksSelectAndTickWithoutOpeningEdit) {
    fill({Create, "INSERT INTO T VALUES (1)"});
    bool ticked = false;
    int selected = 0;
    whileShown([&] {
        StatementListView* view = form.listView();
        // Builds the same style option the view uses for a checkable item, so the style reports
        // where the check indicator of row 1 is drawn and the click lands on it.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(view->model()->index(0, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        ticked = state.statements.checked(1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowText(view, 2));
        selected = view->selectedRow();
        // Return in the other test opens Edit, but Up only moves the selection, from row 2 to row
        // 1.
        QTest::keyClick(view, Qt::Key_Up);
        EXPECT_EQ(view->selectedRow(), 1);
        // A click near the bottom of the viewport, below both rows, must not open Edit either.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(20, view->viewport()->height() - 5));
    });
    EXPECT_TRUE(ticked);
    EXPECT_EQ(selected, 2);
}

// Long statements are not cut: the column is as wide as the longest one.
TEST_F(PreviewFixture, TheLongestStatementFitsItsColumn) {
    // 600 characters make the row wider than any usual window, so eliding or a narrow column would
    // show.
    const std::string longRow = "INSERT INTO T VALUES ('" + std::string(600, 'w') + "')";
    fill({Create, longRow});
    whileShown([&] {
        StatementListView* view = form.listView();
        EXPECT_GE(view->columnWidth(0),
                  view->fontMetrics().horizontalAdvance(QString::fromStdString(longRow)));
        EXPECT_EQ(view->textElideMode(), Qt::ElideNone);
    });
}

TEST_F(PreviewFixture, ReplaceAllChangesEveryMatchInEveryRowAndCountsThem) {
    struct Case {
        const char* name;
        QString find;
        QString replacement;
        bool matchCase;
        bool wholeWord;
        std::vector<std::string> rows;
        std::vector<std::string> after;
        QString status;
    };
    // Without match case, "a" also finds the A of Alpha: 2 in Alpha plus 3 in banana is 5, in the
    // 2 statements that changed. With whole words, T and t are replaced, while Tt and the T inside
    // INSERT are not. The backslash case shows the replacement is literal text, not a pattern with
    // back-references.
    const Case cases[] = {
        {"a datatype, typed in other letter case",
         "varchar",
         "LONGVARCHAR",
         false,
         false,
         {Create},
         {"CREATE TABLE T (A LONGVARCHAR(50), B LONGVARCHAR(10))"},
         "Replaced 2 occurrences in 1 statement."},
        {"replacement holding the text found",
         "a",
         "aa",
         false,
         false,
         {"Alpha", "banana", "xyz"},
         {"aalphaa", "baanaanaa", "xyz"},
         "Replaced 5 occurrences in 2 statements."},
        {"match case",
         "a",
         "_",
         true,
         false,
         {"Alpha"},
         {"Alph_"},
         "Replaced 1 occurrence in 1 statement."},
        {"whole words",
         "T",
         "U",
         false,
         true,
         {"INSERT INTO T VALUES (t, Tt)"},
         {"INSERT INTO U VALUES (U, Tt)"},
         "Replaced 2 occurrences in 1 statement."},
        {"backslashes taken as typed",
         "A",
         "\\1",
         true,
         false,
         {"A"},
         {"\\1"},
         "Replaced 1 occurrence in 1 statement."},
        {"empty Find", "", "X", false, false, {"abc", ""}, {"abc", ""}, "Type the text to find."},
        {"not found", "zzz", "X", false, false, {"abc"}, {"abc"}, "\"zzz\" was not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all cases, so it is emptied before each one is checked for
        // having no message boxes.
        dialogs.messages.clear();
        for (const std::string& row : c.rows)
            state.statements.append(row);
        std::vector<std::string> after;
        QString status;
        whileShown([&] {
            FindReplaceDialog& find = form.findReplace();
            inNextModal(
                [&] {
                    EXPECT_EQ(find.windowTitle(), "Find and Replace – Varrowmere");
                    find.findEdit()->setText(c.find);
                    find.replaceEdit()->setText(c.replacement);
                    find.matchCaseCheck()->setChecked(c.matchCase);
                    find.wholeWordCheck()->setChecked(c.wholeWord);
                    find.replaceAllButton()->click();
                    status = find.statusLabel()->text();
                    // Checked before Cancel: Replace All must leave the window open.
                    EXPECT_TRUE(find.isVisible()) << "stays open for the next search";
                    find.cancelButton()->click();
                },
                [&] { form.findReplaceButton()->click(); });
            // Read after the Find and Replace window has closed, so these are the texts the list
            // keeps.
            for (int i = 1; i <= form.statements().count(); ++i)
                after.push_back(form.statements().text(i));
        });
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(dialogs.messages.empty()) << "the count is in the window, not a box";
    }
}

// With match case on, only row 2 holds "INSERT INTO A". The first search starts from the selected
// first row and finds row 2, and the second wraps round to row 2 again. With match case off, row 4
// also matches: next gives 4, previous gives 2. Replace changes row 2 only and then selects the
// next match, row 4, whose lower-case text stays as it was.
TEST_F(PreviewFixture, FindNextAndPreviousSelectTheMatchingRowsAndReplaceChangesOneAtATime) {
    fill({"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)", "INSERT INTO B VALUES (2)",
          "insert into a values (3)"});
    std::vector<int> rows;
    std::vector<std::string> after;
    whileShown([&] {
        FindReplaceDialog& find = form.findReplace();
        inNextModal(
            [&] {
                find.findEdit()->setText("INSERT INTO A");
                find.matchCaseCheck()->setChecked(true);
                find.findNextButton()->click(); // from the selected first row on
                rows.push_back(form.listView()->selectedRow());
                find.findNextButton()->click(); // the only other match: wraps round to it
                rows.push_back(form.listView()->selectedRow());
                find.matchCaseCheck()->setChecked(false);
                find.findNextButton()->click();
                rows.push_back(form.listView()->selectedRow());
                find.findPreviousButton()->click();
                rows.push_back(form.listView()->selectedRow());
                find.replaceEdit()->setText("INSERT INTO C");
                find.replaceButton()->click(); // row 2 changes, row 4 is found next
                rows.push_back(form.listView()->selectedRow());
                EXPECT_TRUE(
                    find.statusLabel()->text().startsWith("Replaced 1 occurrence in statement 2."));
                find.findEdit()->setText("nowhere");
                // onFindNext reports with false that nothing matched.
                EXPECT_FALSE(find.onFindNext());
                find.cancelButton()->click();
            },
            [&] { form.findReplaceButton()->click(); });
        for (int i = 1; i <= form.statements().count(); ++i)
            after.push_back(form.statements().text(i));
    });
    EXPECT_EQ(rows, (std::vector<int>{2, 2, 4, 2, 4}));
    EXPECT_EQ(after,
              (std::vector<std::string>{"CREATE TABLE A (X INTEGER)", "INSERT INTO C VALUES (1)",
                                        "INSERT INTO B VALUES (2)", "insert into a values (3)"}));
}

// Datatype rows count from 1, with sub-items in columns 1 to 3 and the marks in the last column.
// The second row sets only its field, so its last three cells come back empty.
TEST_F(PreviewFixture, DatatypeConversionShowsEveryFieldAndTheRowsOutliveTheWindow) {
    state.datatypes.append("Orders");
    state.datatypes.setSubItem(1, 1, "ID");
    state.datatypes.setSubItem(1, 2, "Long Integer");
    state.datatypes.setSubItem(1, 3, "INTEGER");
    state.datatypes.setMarks(1, "key, autonumber");
    state.datatypes.append("Orders");
    state.datatypes.setSubItem(2, 1, "Scan"); // a binary field: not transferred
    fill({Create});
    auto look = [&] {
        QStringList seen;
        TypeMappingDialog& types = form.typeMapping();
        inNextModal(
            [&] {
                const QAbstractItemModel* model = types.typeList()->model();
                // Headings first, then every row's five cells, all flattened into one list in
                // reading order.
                for (int c = 0; c < 5; ++c)
                    seen << model->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < model->rowCount(); ++r)
                    for (int c = 0; c < 5; ++c)
                        seen << model->index(r, c).data().toString();
                // Every heading fits its column.
                const QHeaderView* header = types.typeList()->header();
                // Each heading's text width plus an 8-pixel margin must fit within its column.
                for (int c = 0; c < model->columnCount(); ++c)
                    EXPECT_GE(types.typeList()->columnWidth(c),
                              header->fontMetrics().horizontalAdvance(
                                  model->headerData(c, Qt::Horizontal).toString()) +
                                  8)
                        << c;
                EXPECT_EQ(types.windowTitle(), "Field types – Varrowmere");
                types.backButton()->click();
            },
            [&] { form.typeMappingButton()->click(); });
        return seen;
    };
    const QStringList expected = {"Access Table",
                                  "Access Table Field",
                                  "Access Field Datatype",
                                  "New Base Datatype",
                                  "Key / AutoNumber / Required",
                                  "Orders",
                                  "ID",
                                  "Long Integer",
                                  "INTEGER",
                                  "key, autonumber",
                                  "Orders",
                                  "Scan",
                                  "",
                                  "",
                                  ""};
    whileShown([&] {
        EXPECT_EQ(look(), expected);
        // Back only closes the field-types window. A second opening must show the same rows, and
        // the statement list is left as it was.
        EXPECT_EQ(look(), expected); // closing the window kept the rows
        EXPECT_EQ(form.statements().count(), 1);
    });
    // Opening and leaving the field-types window twice decides nothing, so the preview still ends
    // with Stop.
    EXPECT_EQ(form.decision(), PreviewDecision::Stop);
}
