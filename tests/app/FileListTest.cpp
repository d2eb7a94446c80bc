// The file list: removal, clearing, drag-reordering, adding by dialog and by dropping.

#include "AppFixture.h"
#include "filelist/FileListAdders.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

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

} // namespace

TEST_F(AppTest, DeleteAndDoubleClickRemoveTheSelectedEntry) {
    MainWindow& f = load();
    f.show();
    fill(f, {"/a.mdb", "/b.mdb", "/c.mdb"});
    f.fileList->setCurrentItem(f.fileList->topLevelItem(1));
    QTest::keyClick(f.fileList, Qt::Key_Delete);
    EXPECT_EQ(texts(f), QStringList({"/a.mdb", "/c.mdb"}));
    QTest::keyClick(f.fileList, Qt::Key_Backspace); // other keys do nothing
    EXPECT_EQ(f.fileList->count(), 2);
    // A double-click below the last entry removes the selected one.
    f.fileList->setCurrentItem(f.fileList->topLevelItem(0));
    QTest::mouseDClick(f.fileList->viewport(), Qt::LeftButton, {}, QPoint(20, 150));
    EXPECT_EQ(texts(f), QStringList({"/c.mdb"}));
}

TEST_F(AppTest, RemovalAndClearingAreRefusedWhileBusyButDraggingStillReorders) {
    MainWindow& f = load();
    f.show();
    fill(f, {"/a.mdb", "/b.mdb"});
    f.fileList->setCurrentItem(f.fileList->topLevelItem(0));
    f.setBusy(true);
    QTest::keyClick(f.fileList, Qt::Key_Delete);
    f.fileList->onDoubleClick();
    f.clearListButton->click();
    EXPECT_EQ(texts(f), QStringList({"/a.mdb", "/b.mdb"}));
    QTest::mousePress(f.fileList->viewport(), Qt::LeftButton, {}, centreOf(*f.fileList, 1));
    f.fileList->onMouseMove(centreOf(*f.fileList, 2), 330);
    QTest::mouseRelease(f.fileList->viewport(), Qt::LeftButton, {}, centreOf(*f.fileList, 2));
    EXPECT_EQ(texts(f), QStringList({"/b.mdb", "/a.mdb"}));
    f.setBusy(false);
    f.clearListButton->click();
    EXPECT_EQ(f.fileList->count(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AppTest, DraggedEntrySwapsWithEachNeighbourItPasses) {
    MainWindow& f = load();
    f.show();
    FileListView& list = *f.fileList;
    fill(f, {"A", "B", "C", "D", "E"});
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(list, 3));
    EXPECT_TRUE(list.mouseIsDown());
    EXPECT_EQ(list.dragItem(), list.topLevelItem(2));
    list.onMouseMove(centreOf(list, 2), 330);
    EXPECT_EQ(texts(f), QStringList({"A", "C", "B", "D", "E"}));
    list.onMouseMove(centreOf(list, 1), 330);
    EXPECT_EQ(texts(f), QStringList({"C", "A", "B", "D", "E"}));
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1));
    EXPECT_FALSE(list.mouseIsDown());
    // Moving without the button held changes nothing.
    list.onMouseMove(centreOf(list, 4), 330);
    EXPECT_EQ(texts(f), QStringList({"C", "A", "B", "D", "E"}));
}

TEST_F(AppTest, DraggingScrollsByThePointersHeightOnTheScreen) {
    struct Case {
        int screenY;
        int topShift; // rows the view moves after one swap upwards
    };
    for (const Case c : {Case{304, -1}, Case{305, 0}, Case{364, 0}}) {
        MainWindow& f = load();
        f.show();
        FileListView& list = *f.fileList;
        for (int i = 1; i <= 40; ++i)
            list.append(QString("/f%1.mdb").arg(i));
        list.scrollToBottom();
        const auto topRow = [&] { return list.indexOfTopLevelItem(list.itemAt(QPoint(5, 2))); };
        const int top = topRow();
        ASSERT_GT(top, 2);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(list, top + 2));
        list.onMouseMove(centreOf(list, top + 1), c.screenY);
        EXPECT_EQ(list.topLevelItem(top)->text(0), QString("/f%1.mdb").arg(top + 2));
        EXPECT_EQ(topRow(), top + c.topShift) << c.screenY;
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(list, top + 1));
    }
}

TEST_F(AppTest, DraggingDownLowOnTheScreenBringsTheNextEntryIntoView) {
    MainWindow& f = load();
    f.show();
    FileListView& list = *f.fileList;
    for (int i = 1; i <= 40; ++i)
        list.append(QString("/f%1.mdb").arg(i));
    const int height = list.viewport()->height();
    const int lastSeen = list.indexOfTopLevelItem(list.itemAt(QPoint(5, height - 1)));
    // `to`: the last row (from 1) wholly in view; the row after it is cut by the edge.
    const int to = list.visualItemRect(list.topLevelItem(lastSeen)).bottom() >= height
                       ? lastSeen
                       : lastSeen + 1;
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(list, to - 1));
    list.onMouseMove(centreOf(list, to), 365);
    // The swapped entry's successor (index to + 1) is now wholly in view.
    const QRect next = list.visualItemRect(list.topLevelItem(to));
    EXPECT_LE(next.bottom(), height);
    EXPECT_GT(list.indexOfTopLevelItem(list.itemAt(QPoint(5, 2))), 0);
}

TEST_F(AppTest, EntriesWithTheSameTextNeverSwap) {
    MainWindow& f = load();
    f.show();
    FileListView& list = *f.fileList;
    fill(f, {"/same.mdb", "/same.mdb", "/other.mdb"});
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1));
    list.onMouseMove(centreOf(list, 2), 330);
    EXPECT_EQ(list.dragItem(), list.topLevelItem(0));
    list.onMouseMove(centreOf(list, 3), 330);
    EXPECT_EQ(texts(f), QStringList({"/other.mdb", "/same.mdb", "/same.mdb"}));
}

TEST_F(AppTest, DialogChoicesAreAppendedAsTheDialogReturnsThem) {
    struct Case {
        const char* what;
        QStringList chosen;
        QStringList listed;
    };
    const std::vector<Case> cases = {
        {"one file", {"/d/Data/a.mdb"}, {"/d/Data/a.mdb"}},
        {"one typed name, unchecked", {"/nowhere//x.txt"}, {"/nowhere//x.txt"}},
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
        f.addFilesButton->click(); // the same choice again is appended again
        EXPECT_EQ(texts(f), c.listed + c.listed) << c.what;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AppTest, TooManyFilesForTheDialogsCapacityAddNothing) {
    // "/f", NUL, then each name and a NUL, and a final NUL.
    EXPECT_EQ(dialogSelectionLength({"/f/a.mdb", "/f/bc.mdb"}), 2 + 1 + 6 + 7 + 1);
    EXPECT_EQ(dialogSelectionLength({"/f/a.mdb"}), 9);
    QStringList fits;
    // 2 + 1 + 999 * 30 + 26 + 1 = 30000: exactly the capacity.
    for (int i = 0; i < 999; ++i)
        fits << QString("/f/%1.mdb").arg(i, 25, 10, QChar('0'));
    fits << "/f/" + QString(25, 'z');
    ASSERT_EQ(dialogSelectionLength(fits), OpenFileCapacity);
    QStringList tooMany = fits;
    tooMany.last() += "z";

    MainWindow& f = load();
    dialogs.fileAnswers = {tooMany, fits};
    f.addFilesButton->click();
    EXPECT_EQ(f.fileList->count(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::Information);
    EXPECT_EQ(dialogs.messages[0].title, "Varrowmere");
    EXPECT_EQ(dialogs.messages[0].text, "You've selected too many files to add.\r\rPlease try "
                                        "adding via the \"Add All\" button.");
    f.addFilesButton->click();
    EXPECT_EQ(f.fileList->count(), 1000);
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
    EXPECT_EQ(texts(f), QStringList({"/no/such/file.doc", dir + "/notes.txt", dir + "/notes.txt"}));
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
