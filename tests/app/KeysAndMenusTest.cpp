// Return starts a run only from Start (or Ctrl+Return from anywhere); a drop-down's Return picks
// its item. The menu bar's F1 and About, the options' tooltips and the recent files.

#include "AppFixture.h"
#include "app/HelpWindow.h"
#include "filelist/ServerOptions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace varrowmere::test {

namespace {

// An empty list: a run that starts says at once that the list is empty.
bool aRunStarted(const ScriptedDialogs& dialogs) {
    // Any message that opens with "The list is empty" counts as a started run, so messages left
    // from one run hide whether the next started; the test clears them between its two runs.
    for (const auto& message : dialogs.messages)
        if (message.text.startsWith("The list is empty")) return true;
    return false;
}

} // namespace

TEST_F(AppTest, ReturnInAControlDoesItsOwnJobAndStartsNoRun) {
    MainWindow& f = load();
    f.show();
    f.activateWindow();
    // The setFocus calls and key clicks below rely on this window being the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    OutputOptions& o = *f.outputOptions;

    // The open drop-down: Return picks the item under the cursor.
    QComboBox* engine = o.engineChoice;
    engine->setFocus();
    engine->setCurrentIndex(0);
    // The open list is a separate popup window; keys go to its view only once it is exposed.
    engine->showPopup();
    QAbstractItemView* list = engine->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // Row 1 is made current in the popup while the combo still holds 0, so a change to index 1 can
    // only come from Return.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // The popup closes asynchronously; this waits up to 2000 ms for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 2000));
    EXPECT_EQ(engine->currentIndex(), 1);
    // Choosing row 1 is saved at once, as "Firebird".
    EXPECT_EQ(stored("documentEngine"), "Firebird");
    // Lets any queued reaction to Return run before checking that no run began.
    QCoreApplication::processEvents();
    EXPECT_FALSE(aRunStarted(dialogs));

    // The closed drop-down, a check box, the folder box and the list: nothing happens.
    const bool design = o.carryDesignCheck->isChecked();
    const QString folder = o.outputFolderEdit->text();
    QWidget* const controls[] = {engine, o.carryDesignCheck, o.outputFolderEdit, f.fileList};
    for (QWidget* control : controls) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        // Keypad Enter is a separate key from Return, so both are tried on each control.
        QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::processEvents();
        EXPECT_FALSE(aRunStarted(dialogs)) << control->objectName().toStdString();
        EXPECT_FALSE(f.running());
    }
    EXPECT_EQ(o.carryDesignCheck->isChecked(), design);
    EXPECT_EQ(o.outputFolderEdit->text(), folder);
    EXPECT_EQ(engine->currentIndex(), 1);

    // Start with the focus takes Return; Ctrl+Return starts from anywhere.
    f.startButton->setFocus();
    QTest::keyClick(f.startButton, Qt::Key_Return);
    // With the list empty the run ends at once with its message, so waitForRun returns quickly.
    ASSERT_TRUE(waitForRun(f));
    EXPECT_TRUE(aRunStarted(dialogs));
    dialogs.messages.clear();
    o.carryDesignCheck->setFocus();
    // Ctrl+Return is sent to a check box to show that it starts a run without toggling the box.
    QTest::keyClick(o.carryDesignCheck, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitForRun(f));
    EXPECT_TRUE(aRunStarted(dialogs));
    EXPECT_EQ(o.carryDesignCheck->isChecked(), design);
}

TEST_F(AppTest, TheMenuBarOpensHelpWithF1AndTellsTheVersion) {
    MainWindow& f = load();
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QStringList menus;
    for (QAction* menu : f.menuBar->actions())
        menus << menu->text();
    // Menu titles keep their "&" mnemonic markers in the action text.
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Tools", "&Help"}));

    f.outputOptions->carryQueriesCheck->setFocus();
    // F1 on an option's check box opens the help window.
    QTest::keyClick(f.outputOptions->carryQueriesCheck, Qt::Key_F1);
    ASSERT_NE(f.helpWindow(), nullptr);
    EXPECT_TRUE(f.helpWindow()->isVisible());

    f.aboutAction->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "About Varrowmere");
    // The version macro is joined to the literal at compile time, so it must expand to a string
    // literal.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Varrowmere " VARROWMERE_TEST_VERSION))
        << dialogs.messages[0].text.toStdString();
    for (const char* part : {"HSQLDB", "Firebird", "libpq", "Qt 6", "libzip", "LGPL"})
        EXPECT_TRUE(dialogs.messages[0].text.contains(part)) << part;
}

TEST_F(AppTest, EveryOptionSaysWhatItDoes) {
    MainWindow& f = load();
    QWidget* const groups[] = {f.outputOptions->saveGroup, f.outputOptions->documentGroup,
                               f.outputOptions->previewGroup};
    for (QWidget* root : groups) {
        for (QWidget* control : root->findChildren<QWidget*>()) {
            // Counted as options: every button and drop-down, and line edits only when their
            // direct parent is the folder group.
            const bool option = qobject_cast<QAbstractButton*>(control) ||
                                qobject_cast<QComboBox*>(control) ||
                                (qobject_cast<QLineEdit*>(control) &&
                                 control->parentWidget() == f.outputOptions->folderGroup);
            // Controls directly in the server group are passed over; findChildren reaches every
            // level below each group.
            if (!option || control->parentWidget() == f.outputOptions->server->serverGroup)
                continue;
            EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
        }
    }
}

TEST_F(AppTest, RecentFilesAndFoldersComeBackFromTheFileMenu) {
    const QString first = makeFile(root.path() + "/data/First.mdb");
    const QString second = makeFile(root.path() + "/data/Second.accdb");
    const QString folder = root.path() + "/more";
    makeFile(folder + "/Third.mdb");
    MainWindow& f = load();
    // Each answer is used by the next dialog: the files first, then the folder.
    dialogs.fileAnswers.push_back({first, second});
    f.addFilesButton->click();
    dialogs.folderAnswers.push_back(folder);
    f.addFolderButton->click();
    // Emptying the list lets the recent entries add their paths again.
    f.fileList->clearList();

    // Newest first; a file met again moves to the top.
    emit f.recentFilesMenu->aboutToShow();
    QStringList shown;
    for (QAction* action : f.recentFilesMenu->actions())
        if (!action->isSeparator()) shown << action->text();
    EXPECT_EQ(shown, QStringList({first, second, "&Clear This List"}));
    f.recentFilesMenu->actions()[1]->trigger();
    EXPECT_EQ(f.fileList->texts(), QStringList({second}));

    emit f.recentFoldersMenu->aboutToShow();
    // The recent folder is scanned again, so its file is appended after the one already listed.
    f.recentFoldersMenu->actions()[0]->trigger();
    EXPECT_EQ(f.fileList->texts(), QStringList({second, folder + "/Third.mdb"}));

    // A file that has gone is said so and leaves the list of recent files.
    QFile::remove(first);
    emit f.recentFilesMenu->aboutToShow();
    for (QAction* action : f.recentFilesMenu->actions())
        if (action->text() == first) action->trigger();
    // Exactly one warning: the vanished file is reported, not added.
    ASSERT_EQ(dialogs.ofKind(ScriptedDialogs::Kind::Warning).size(), 1u);
    EXPECT_TRUE(dialogs.messages.back().text.contains("is no longer there"));
    // Only the remaining file is left in the stored list.
    EXPECT_EQ(stored("recentFiles"), second);
}

} // namespace varrowmere::test
