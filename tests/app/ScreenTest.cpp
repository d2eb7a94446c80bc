// Every button of the main window, the SQL Preview and the help window can be reached on a
// 1600x1000 screen, also at twice the scale; a picture of each window is saved for a person to
// look at (in the build folder, screens/).

#include "AppFixture.h"
#include "app/HelpWindow.h"
#include "app/ResultsView.h"
#include "convert/run/StatementListRunner.h"
#include "preview/SqlPreviewDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

namespace varrowmere::test {

namespace {

// Returns the scale as the text of QT_SCALE_FACTOR, or "1" when it is unset. The same text goes
// into picture names and is also read as a number for the test's messages.
QString scaleName() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1");
}

// Saves a grab of the window as a PNG whose name joins the window name, the Qt platform and the
// scale, for example "help-window-offscreen-scale2.png". Runs on other platforms or at other
// scales therefore write to separate files.
void savePicture(QWidget& window, const QString& name) {
    QDir().mkpath(VARROWMERE_SCREENS_DIR);
    const QString path = QString(VARROWMERE_SCREENS_DIR) + "/" + name + "-" +
                         QGuiApplication::platformName() + "-scale" + scaleName() + ".png";
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

// The window's frame and each of its visible buttons (scrolled into view where the window
// scrolls) lie inside the screen's available area.
void expectReachable(QWidget& window, const std::string& what) {
    // Lets pending show, layout and move events run first, so the frame geometry read next is the
    // one the window settled at.
    QCoreApplication::processEvents();
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << what << ": window " << window.frameGeometry().width() << "x"
        << window.frameGeometry().height() << " on a screen of " << screen.width() << "x"
        << screen.height();
    int buttons = 0;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Skips hidden buttons, and buttons that findChildren also returns but that sit in another
        // top-level window owned by this one.
        if (!button->isVisibleTo(&window) || button->window() != &window) continue;
        // Asks every enclosing scroll area, innermost first, to scroll the button into view. A
        // button below the fold is then checked where a user would find it after scrolling.
        for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(button);
        QCoreApplication::processEvents();
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(onScreen))
            << what << ": " << button->text().toStdString() << " at " << onScreen.x() << ","
            << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height();
        // Inside the part of the window that shows (not under a scroll area's edge).
        QWidget* viewport = button->parentWidget();
        // Climbs to the widget whose parent is a scroll area, which is that area's viewport. The
        // climb stops at the window, or at null, when the button is in no scroll area.
        while (viewport && viewport != &window &&
               !qobject_cast<QScrollArea*>(viewport->parentWidget()))
            viewport = viewport->parentWidget();
        // The viewport check applies only inside a scroll area. A button in none left the climb at
        // the window or at null.
        if (viewport && viewport != &window) {
            const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
            EXPECT_TRUE(shown.contains(onScreen))
                << what << ": " << button->text().toStdString() << " not scrolled into view";
        }
        ++buttons;
    }
    // Fails a window whose buttons were all filtered out, which would otherwise pass with nothing
    // checked.
    EXPECT_GT(buttons, 0) << what;
}

// A secondary window opens centred over its owner, moved only as far as the screen needs.
void expectOverOwner(const QWidget& window, const QWidget& owner, const std::string& what) {
    // Works out where the window belongs, centred on its owner and then clamped into the screen.
    // With a screen spanning 0..1599, a window 700 wide and an owner centred at x 1500, the
    // centred left edge of about 1150 is clamped to 1599 - 700 + 1 = 900.
    const QRect screen = window.screen()->availableGeometry();
    QRect wanted = window.frameGeometry();
    wanted.moveCenter(owner.frameGeometry().center());
    wanted.moveLeft(std::clamp(wanted.left(), screen.left(), screen.right() - wanted.width() + 1));
    wanted.moveTop(std::clamp(wanted.top(), screen.top(), screen.bottom() - wanted.height() + 1));
    // A window manager frames a window after it was placed: its title bar may shift it by as
    // much as the frame adds.
    const QSize frame = window.frameGeometry().size() - window.size();
    // The allowed drift is 4 pixels plus the frame's added width and height, so a title bar of 30
    // adds 30 to the margin.
    const QPoint off = window.frameGeometry().topLeft() - wanted.topLeft();
    EXPECT_LE(off.manhattanLength(), 4 + frame.width() + frame.height())
        << what << " at " << window.frameGeometry().x() << "," << window.frameGeometry().y()
        << ", over its owner it would be at " << wanted.x() << "," << wanted.y();
}

} // namespace

// Skips unless the screen has 1600x1000 device pixels, taken as the logical size times the pixel
// ratio. A logical 800x500 at ratio 2 therefore also qualifies.
TEST_F(AppTest, EveryButtonIsOnAScreenOf1600x1000) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double scale = scaleName().toDouble();
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    if (pixels != QSize(1600, 1000))
        GTEST_SKIP() << "the screen is " << pixels.width() << "x" << pixels.height();

    MainWindow& window = load();
    // Twelve long paths give the list rows to measure and long names to lay out.
    for (int i = 0; i < 12; ++i)
        window.fileList->append(QString("/data/Access/Databases of the year/Sales %1.mdb").arg(i));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectReachable(window, "main window at scale " + std::to_string(scale));
    // The list shows several files, whatever the scale.
    EXPECT_GE(window.fileList->viewport()->height(),
              window.fileList->visualItemRect(window.fileList->topLevelItem(0)).height() * 4);
    // Scrolls the options back to the top for the picture, because the reachability walk left them
    // scrolled to the last button.
    window.optionsScroll->ensureVisible(0, 0);
    savePicture(window, "main-window");

    window.helpButton->click();
    ASSERT_NE(window.helpWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.helpWindow()));
    expectReachable(*window.helpWindow(), "help window");
    expectOverOwner(*window.helpWindow(), window, "help window");
    savePicture(*window.helpWindow(), "help-window");
    window.helpWindow()->close();

    // The results of a run of every outcome, with long paths and a file with many notes.
    RunResults results;
    const QString folder = "/data/Access/Databases of the year/";
    const FileOutcome outcomes[] = {FileOutcome::Converted, FileOutcome::ConvertedWithNotes,
                                    FileOutcome::Damaged,   FileOutcome::Refused,
                                    FileOutcome::Failed,    FileOutcome::Skipped,
                                    FileOutcome::Stopped};
    // One file for each of the seven outcomes. Only the first three (Converted,
    // ConvertedWithNotes, Damaged) get a document path.
    for (size_t i = 0; i < std::size(outcomes); ++i) {
        FileResult file{.source = folder + QString("Sales %1.mdb").arg(i),
                        .outcome = outcomes[i],
                        .reached = true};
        if (i < 3) file.document = folder + QString("Sales %1.odb").arg(i);
        results.files.push_back(file);
    }
    // The ConvertedWithNotes file gets twelve read-only-table notes, a dropped-field note and a
    // rejected statement, so its details are long.
    FileResult& noted = results.files[1];
    for (int i = 1; i <= 12; ++i)
        noted.notes.push_back({NoteKind::ReadOnlyTable, "", "Orders " + std::to_string(i)});
    noted.notes.push_back({NoteKind::FieldNotCarried, "",
                           "table \"Orders\", field \"Photo\": pictures are not carried"});
    noted.faults.push_back({.kind = FaultKind::StatementRejected,
                            .cause = "integrity constraint violation: unique constraint",
                            .file = noted.source.toStdString(),
                            .table = "Orders",
                            .row = 12,
                            .statement = "INSERT INTO \"Orders\" VALUES (12)"});
    results.files[3].faults.push_back({.kind = FaultKind::SourceRefused,
                                       .cause = "The file is protected by a password.",
                                       .file = results.files[3].source.toStdString()});
    window.showResults(results);
    ResultsView* view = window.resultsView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Selects that heavily noted file, so the details pane holds the most text while the buttons
    // are checked.
    view->selectFile(1);
    expectReachable(*view, "results");
    expectOverOwner(*view, window, "results");
    savePicture(*view, "results");
    view->close();

    SqlPreviewDialog preview(state, dialogs, &window);
    state.file = "/data/Access/Sales 1.mdb";
    state.table = "Orders";
    state.statements.append("CREATE TABLE \"Orders\" (\"ID\" INTEGER NOT NULL PRIMARY KEY, "
                            "\"Customer\" VARCHAR(60), \"Placed\" TIMESTAMP)");
    for (int i = 1; i <= 40; ++i)
        state.statements.append("INSERT INTO \"Orders\" VALUES (" + std::to_string(i) +
                                    ", 'Customer number " + std::to_string(i) +
                                    " of a long list', '2024-01-01 10:00:00')",
                                StatementKind::Row);
    // The checks are queued for the first turn of the event loop that showModal runs. Clicking
    // Stop then ends the preview, so showModal returns.
    QTimer::singleShot(0, &preview, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
        preview.setErrorText("java.sql.SQLException: Table not found in statement [INSERT]");
        expectReachable(preview, "SQL Preview");
        expectOverOwner(preview, window, "SQL Preview");
        savePicture(preview, "sql-preview");
        preview.stopButton()->click();
    });
    StatementListRunner runner(state.statements, nullptr);
    preview.showModal(runner);
    // No message box came up while the preview was shown and stopped.
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace varrowmere::test
