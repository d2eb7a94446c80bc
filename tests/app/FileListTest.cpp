// The file list: removal, clearing, moving entries by dragging, adding by dialog and by
// dropping.

#include "AppFixture.h"
#include "filelist/FileListAdders.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace varrowmere::test {

namespace {

QStringList texts(const MainWindow& f) {
    return f.fileList->texts();
}

void fill(MainWindow& f, const QStringList& paths) {
    for (const QString& p : paths)
        f.fileList->append(p);
}

QPoint centreOf(const FileListView& list, int index) {
    return list.visualItemRect(list.topLevelItem(index - 1)).center();
}

// Delivers a drop of local files on the list, as the file manager would.
bool drop(MainWindow& f, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    QWidget* target = f.fileList->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return true;
}

// Drags entry `row` (from 0) to `at` (viewport coordinates) with the data the list's own drag
// carries, as Qt delivers it: enter, move, drop. Returns whether the drop was taken.
bool dropEntry(FileListView& list, int row, const QPoint& at) {
    std::unique_ptr<QMimeData> data(list.model()->mimeData({list.model()->index(row, 0)}));
    QWidget* target = list.viewport();
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return enter.isAccepted() && move.isAccepted() && dropped.isAccepted() &&
           dropped.dropAction() == Qt::MoveAction;
}

// A point of the list below its last entry.
QPoint belowLast(const FileListView& list) {
    return list.visualItemRect(list.topLevelItem(list.count() - 1)).bottomLeft() + QPoint(5, 6);
}

} // namespace

TEST_F(AppTest, DeleteRemovesDoubleClickShowsDetailsAndUndoPutsBack) {
    MainWindow& f = load();
    f.show();
    const QString b = makeFile(root.path() + "/data/b.mdb", QByteArray(3000, 'x'));
    fill(f, {"/a.mdb", b, "/c.mdb"});
    f.fileList->setCurrentItem(f.fileList->topLevelItem(1));

    // A double-click on an entry shows its details and keeps it.
    QTest::mouseDClick(f.fileList->viewport(), Qt::LeftButton, {}, centreOf(*f.fileList, 2));
    EXPECT_EQ(f.fileList->count(), 3);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::Information);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(b + "\n"))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains("Size: 2.93 KiB"))
        << dialogs.messages[0].text.toStdString();
    // Below the last entry a double-click does nothing at all.
    QTest::mouseDClick(f.fileList->viewport(), Qt::LeftButton, {}, QPoint(20, 150));
    EXPECT_EQ(f.fileList->count(), 3);
    EXPECT_EQ(dialogs.messages.size(), 1u);

    f.fileList->setCurrentItem(f.fileList->topLevelItem(1));
    QTest::keyClick(f.fileList, Qt::Key_Delete);
    EXPECT_EQ(texts(f), QStringList({"/a.mdb", "/c.mdb"}));
    QTest::keyClick(f.fileList, Qt::Key_Backspace); // other keys do nothing
    EXPECT_EQ(f.fileList->count(), 2);
    EXPECT_TRUE(f.undoRemovalAction->isEnabled());
    f.clearListButton->click();
    EXPECT_EQ(f.fileList->count(), 0);

    // Undo takes back the clearing, then the removal, each where it stood.
    f.undoRemovalAction->trigger();
    EXPECT_EQ(texts(f), QStringList({"/a.mdb", "/c.mdb"}));
    f.undoRemovalAction->trigger();
    EXPECT_EQ(texts(f), QStringList({"/a.mdb", b, "/c.mdb"}));
    EXPECT_FALSE(f.undoRemovalAction->isEnabled());
    EXPECT_FALSE(f.fileList->addFile(b)) << "a file put back counts as listed";
}

TEST_F(AppTest, RemovalAndClearingAreRefusedWhileBusyButDraggingStillReorders) {
    MainWindow& f = load();
    f.show();
    fill(f, {"/a.mdb", "/b.mdb"});
    f.fileList->setCurrentItem(f.fileList->topLevelItem(0));
    f.setBusy(true);
    QTest::keyClick(f.fileList, Qt::Key_Delete);
    f.clearListButton->click();
    f.undoRemovalAction->trigger();
    EXPECT_EQ(texts(f), QStringList({"/a.mdb", "/b.mdb"}));
    EXPECT_TRUE(dropEntry(*f.fileList, 0, belowLast(*f.fileList)));
    EXPECT_EQ(texts(f), QStringList({"/b.mdb", "/a.mdb"}));
    f.setBusy(false);
    f.clearListButton->click();
    EXPECT_EQ(f.fileList->count(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

// An entry dragged within the list goes where it is dropped: before the entry under the
// pointer's upper half, after the one under its lower half, last below every entry. Its
// status and tooltip go with it.
TEST_F(AppTest, ADraggedEntryMovesWhereItIsDropped) {
    MainWindow& f = load();
    f.show();
    FileListView& list = *f.fileList;
    const auto upperHalf = [&](int row) {
        return list.visualItemRect(list.topLevelItem(row)).center() - QPoint(0, 2);
    };
    const auto lowerHalf = [&](int row) {
        return list.visualItemRect(list.topLevelItem(row)).center() + QPoint(0, 2);
    };
    fill(f, {"A", "B", "C", "D", "E"});
    list.setStatus(3, "Converted", "C's notes");
    ASSERT_TRUE(dropEntry(list, 2, upperHalf(0)));
    EXPECT_EQ(texts(f), QStringList({"C", "A", "B", "D", "E"}));
    EXPECT_EQ(list.status(1), "Converted");
    EXPECT_EQ(list.topLevelItem(0)->toolTip(FileListView::PathColumn), "C\nC's notes");
    EXPECT_EQ(list.status(3), "");
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
    ASSERT_TRUE(dropEntry(list, 0, lowerHalf(2)));
    EXPECT_EQ(texts(f), QStringList({"A", "B", "C", "D", "E"}));
    ASSERT_TRUE(dropEntry(list, 1, belowLast(list)));
    EXPECT_EQ(texts(f), QStringList({"A", "C", "D", "E", "B"}));
    // Dropped on itself, or beside itself where it stands: nothing moves.
    ASSERT_TRUE(dropEntry(list, 2, upperHalf(2)));
    ASSERT_TRUE(dropEntry(list, 2, upperHalf(3)));
    EXPECT_EQ(texts(f), QStringList({"A", "C", "D", "E", "B"}));
    // An entry of another list is neither moved here nor taken for a file.
    FileListView other;
    other.append("X");
    std::unique_ptr<QMimeData> foreign(other.model()->mimeData({other.model()->index(0, 0)}));
    QDragEnterEvent enter(upperHalf(0), Qt::MoveAction, foreign.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(list.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent dropped(QPointF(upperHalf(0)), Qt::MoveAction, foreign.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(list.viewport(), &dropped);
    EXPECT_EQ(texts(f), QStringList({"A", "C", "D", "E", "B"}));
    EXPECT_EQ(other.texts(), QStringList({"X"}));
}

TEST_F(AppTest, DialogChoicesAreAddedOnceEach) {
    struct Case {
        const char* what;
        QStringList chosen;
        QStringList listed;
    };
    const std::vector<Case> cases = {
        {"one file", {"/d/Data/a.mdb"}, {"/d/Data/a.mdb"}},
        {"one typed name, cleaned", {"/nowhere//x.txt"}, {"/nowhere/x.txt"}},
        {"several in a folder", {"/d/a.mdb", "/d/b.accdb"}, {"/d/a.mdb", "/d/b.accdb"}},
        {"several in the root", {"/a.mdb", "/b.accdb"}, {"/a.mdb", "/b.accdb"}},
        {"network folder",
         {"//srv/share/a.mdb", "//srv/share/b.mdb"},
         {"//srv/share/a.mdb", "//srv/share/b.mdb"}},
        {"cancelled", {}, {}},
    };
    MainWindow& f = load();
    for (const Case& c : cases) {
        f.fileList->clearList();
        dialogs.fileAnswers = {c.chosen, c.chosen};
        f.addFilesButton->click();
        f.addFilesButton->click(); // the same choice again adds nothing
        EXPECT_EQ(texts(f), c.listed) << c.what;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// Thousands of files in one choice: no buffer to overflow, as with any Qt file dialog.
TEST_F(AppTest, ALargeChoiceIsAddedWhole) {
    QStringList many;
    for (int i = 0; i < 3000; ++i)
        many << QString("/f/%1.mdb").arg(i, 25, 10, QChar('0'));
    MainWindow& f = load();
    dialogs.fileAnswers = {many};
    f.addFilesButton->click();
    EXPECT_EQ(f.fileList->count(), 3000);
    EXPECT_TRUE(dialogs.messages.empty());
}

// What the check refuses is marked as it is added, with the reason; the rest is not marked.
TEST_F(AppTest, FilesThatCannotBeConvertedAreMarkedAsTheyAreAdded) {
    const QString fixtures = QStringLiteral(VARROWMERE_FIXTURES_DIR);
    const QString notAccess = makeFile(root.path() + "/notes.mdb", "just some text, not Jet");
    const QString empty = makeFile(root.path() + "/empty.accdb", "");
    MainWindow& f = load();
    dialogs.fileAnswers = {{notAccess, empty}};
    f.addFilesButton->click();
    ASSERT_EQ(f.fileList->count(), 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(f.fileList->refused(i)) << i;
        EXPECT_EQ(f.fileList->status(i), "Will not convert");
        const QString reason = f.fileList->topLevelItem(i - 1)->toolTip(FileListView::StatusColumn);
        EXPECT_TRUE(reason.contains(f.fileList->text(i))) << reason.toStdString();
    }

    const QDir access(fixtures + "/access");
    if (!access.exists())
        GTEST_SKIP() << "shared Access fixtures not found at " << fixtures.toStdString();
    const QStringList protectedFiles = access.entryList({"*assword*", "*rotected*"}, QDir::Files);
    const QStringList plainFiles = access.entryList({"*.mdb"}, QDir::Files);
    ASSERT_FALSE(protectedFiles.isEmpty());
    ASSERT_FALSE(plainFiles.isEmpty());
    f.fileList->clearList();
    QString plain;
    for (const QString& name : plainFiles)
        if (!protectedFiles.contains(name)) {
            plain = access.filePath(name);
            break;
        }
    dialogs.fileAnswers = {{access.filePath(protectedFiles.front()), plain}};
    f.addFilesButton->click();
    ASSERT_EQ(f.fileList->count(), 2);
    // A protected file is converted with its password, asked at its turn: only marked.
    EXPECT_FALSE(f.fileList->refused(1));
    EXPECT_EQ(f.fileList->status(1), "Password needed");
    EXPECT_FALSE(f.fileList->refused(2)) << plain.toStdString();
    EXPECT_EQ(f.fileList->status(2), "");
    f.fileList->clearStatuses();
    EXPECT_EQ(f.fileList->status(1), "Password needed");
    EXPECT_EQ(f.fileList->status(2), "");
}

TEST_F(AppTest, RemoveButtonAndContextMenuRemoveTheSelectedEntry) {
    MainWindow& f = load();
    f.show();
    fill(f, {"/a.mdb", "/b.mdb", "/c.mdb"});
    f.removeButton->click(); // nothing selected: nothing removed
    EXPECT_EQ(f.fileList->count(), 3);
    f.fileList->setCurrentItem(f.fileList->topLevelItem(1));
    f.removeButton->click();
    EXPECT_EQ(texts(f), QStringList({"/a.mdb", "/c.mdb"}));

    // The context menu on an entry offers its details, to remove it, to clear the list and to
    // take back the last removal.
    const QPoint at = centreOf(*f.fileList, 2);
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QStringList actions;
        for (QAction* action : menu->actions())
            actions << action->text();
        EXPECT_EQ(actions,
                  QStringList({"&Details…", "&Remove from list", "&Clear list", "&Undo Removal"}));
        menu->actions().at(1)->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.fileList->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.fileList->viewport(), &event);
    EXPECT_EQ(texts(f), QStringList({"/a.mdb"}));
}

TEST_F(AppTest, DroppedFilesAndFoldersAreAppendedInTheirOrder) {
    MainWindow& f = load();
    const QString dir = root.path() + "/drop";
    makeFile(dir + "/a.mdb");
    makeFile(dir + "/~$a.laccdb");
    makeFile(dir + "/notes.txt");
    makeFile(dir + "/sub/deep.bin");
    makeFile(dir + "/sub/more/z.accdb");
    QDir().mkpath(root.path() + "/empty/nothing");
    const QString other = makeFile(root.path() + "/other/x.mdb");

    ASSERT_TRUE(drop(f, {"/no/such/file.doc", dir + "/notes.txt", dir + "/notes.txt"}));
    EXPECT_EQ(texts(f), QStringList({"/no/such/file.doc", dir + "/notes.txt"}));
    EXPECT_TRUE(f.fileList->refused(2)) << "not an Access database";
    f.fileList->clearList();
    ASSERT_TRUE(drop(f, {dir, root.path() + "/empty", root.path() + "/other"}));
    EXPECT_EQ(texts(f), QStringList({dir + "/a.mdb", dir + "/notes.txt", dir + "/sub/deep.bin",
                                     dir + "/sub/more/z.accdb", other}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AppTest, DragsWithoutAFileListAreRefused) {
    MainWindow& f = load();
    QMimeData data;
    data.setText("/a.mdb");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.fileList->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(f.fileList->count(), 0);
}

} // namespace varrowmere::test
