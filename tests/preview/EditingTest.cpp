#include "PreviewFixture.h"
#include "preview/EditStatementDialog.h"
#include "preview/FindReplaceDialog.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"
#include "preview/TypeMappingDialog.h"

#include <QHeaderView>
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

const std::string Create = "CREATE TABLE T (A VARCHAR(50), B VARCHAR(10))";

// The centre of a row's text, right of its check box.
QPoint rowText(StatementListView* view, int row) {
    const QRect rect = view->visualRect(view->model()->index(row - 1, 0));
    return QPoint(rect.left() + 80, rect.center().y());
}

} // namespace

TEST_F(PreviewFixture, ClickingARowEditsItInEditLine) {
    struct Case {
        const char* name;
        std::function<void(EditStatementDialog&)> act;
        std::string rowAfter;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill({Create, "INSERT INTO T VALUES ('x', 1)"});
        std::string rowAfter;
        QString selectedOnOpen;
        whileShown([&] {
            EditStatementDialog& edit = form.editStatement();
            inNextModal(
                [&] {
                    EXPECT_TRUE(edit.isVisible());
                    EXPECT_EQ(edit.windowTitle(), "Edit Line - Varrowmere");
                    EXPECT_EQ(edit.editedRow, 2);
                    selectedOnOpen = edit.statementEdit()->textCursor().selectedText();
                    c.act(edit);
                },
                [&] {
                    QTest::mouseClick(form.listView()->viewport(), Qt::LeftButton, {},
                                      rowText(form.listView(), 2));
                });
            rowAfter = form.statements().text(2);
        });
        EXPECT_EQ(selectedOnOpen, "INSERT INTO T VALUES ('x', 1)"); // all of it, ready to type over
        EXPECT_EQ(rowAfter, c.rowAfter);
    }
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(PreviewFixture, TickingARowDoesNotOpenEditLineNorDoesAClickBesideTheRows) {
    fill({Create});
    bool ticked = false;
    whileShown([&] {
        StatementListView* view = form.listView();
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(view->model()->index(0, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        // Neither click may open the modal Edit Line window: the test would hang if it did.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        ticked = state.statements.checked(1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(20, view->viewport()->height() - 5));
    });
    EXPECT_TRUE(ticked);
}

TEST_F(PreviewFixture, FindAndReplaceChangesTheFirstOccurrenceInEveryRow) {
    struct Case {
        const char* name;
        QString find;
        QString replacement;
        std::vector<std::string> rows;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a datatype, typed in other letter case",
         "varchar",
         "LONGVARCHAR",
         {Create},
         {"CREATE TABLE T (A LONGVARCHAR(50), B VARCHAR(10))"}},
        {"replacement holding the text found",
         "a",
         "aa",
         {"Alpha", "banana", "xyz"},
         {"aalpha", "baanana", "xyz"}},
        {"empty Find what", "", "X", {"abc", ""}, {"abc", ""}},
        {"empty Replace with",
         "INSERT ",
         "",
         {"INSERT INTO T VALUES (1)", "insert insert"},
         {"INTO T VALUES (1)", "insert"}},
        {"spaces kept as typed",
         " T ",
         "  U ",
         {Create},
         {"CREATE TABLE  U (A VARCHAR(50), B VARCHAR(10))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        for (const std::string& row : c.rows)
            state.statements.append(row);
        std::vector<std::string> after;
        bool replaceWindowOpen = true;
        whileShown([&] {
            FindReplaceDialog& find = form.findReplace();
            inNextModal(
                [&] {
                    EXPECT_EQ(find.windowTitle(), "Find and Replace - Varrowmere");
                    EXPECT_TRUE(find.findEdit()->text().isEmpty());
                    EXPECT_TRUE(find.replaceEdit()->text().isEmpty());
                    find.findEdit()->setText(c.find);
                    find.replaceEdit()->setText(c.replacement);
                    find.replaceButton()->click();
                    replaceWindowOpen = find.isVisible();
                },
                [&] { form.findReplaceButton()->click(); });
            for (int i = 1; i <= form.statements().count(); ++i)
                after.push_back(form.statements().text(i));
        });
        EXPECT_EQ(after, c.after);
        EXPECT_FALSE(replaceWindowOpen);
        EXPECT_EQ(dialogs.texts(), QStringList{"Done."});
    }
}

TEST_F(PreviewFixture, FindAndReplaceCancelledOrOnAnEmptyListChangesNothing) {
    fill({Create});
    std::string after;
    whileShown([&] {
        FindReplaceDialog& find = form.findReplace();
        inNextModal(
            [&] {
                find.findEdit()->setText("VARCHAR");
                find.cancelButton()->click();
            },
            [&] { form.findReplaceButton()->click(); });
        after = form.statements().text(1);
    });
    EXPECT_EQ(after, Create);
    EXPECT_TRUE(dialogs.messages.empty());

    bool stayedOpen = false;
    whileShown([&] {
        FindReplaceDialog& find = form.findReplace();
        inNextModal(
            [&] {
                find.findEdit()->setText("VARCHAR");
                find.replaceButton()->click();
                stayedOpen = find.isVisible();
                find.cancelButton()->click();
            },
            [&] { form.findReplaceButton()->click(); });
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialogs.texts(), QStringList{"No SQL to run."});
}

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
                for (int c = 0; c < 5; ++c)
                    seen << model->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < model->rowCount(); ++r)
                    for (int c = 0; c < 5; ++c)
                        seen << model->index(r, c).data().toString();
                // Every heading fits its column.
                const QHeaderView* header = types.typeList()->header();
                for (int c = 0; c < model->columnCount(); ++c)
                    EXPECT_GE(types.typeList()->columnWidth(c),
                              header->fontMetrics().horizontalAdvance(
                                  model->headerData(c, Qt::Horizontal).toString()) +
                                  8)
                        << c;
                EXPECT_EQ(types.windowTitle(), "Datatypes Conversion - Varrowmere");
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
        EXPECT_EQ(look(), expected); // closing the window kept the rows
        EXPECT_EQ(form.statements().count(), 1);
    });
    EXPECT_EQ(form.decision(), PreviewDecision::Stop);
}
