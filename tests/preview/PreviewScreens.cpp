// Not a test: draws each preview window during a per-table preview of a real Access file and
// saves the pictures, so that a person can look at them. Run it offscreen or under Xvfb, e.g.
//   VARROWMERE_SCREENS_DIR=/tmp/screens QT_QPA_PLATFORM=xcb
//   xvfb-run -s '-screen 0 1280x1024x24' preview_screens

#include "PreviewHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/odb/TempFolder.h"
#include "preview/EditStatementDialog.h"
#include "preview/FindReplaceDialog.h"
#include "preview/StatementListModel.h"
#include "preview/StatementListView.h"
#include "preview/TypeMappingDialog.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

// Reads the folder from VARROWMERE_SCREENS_DIR, falling back to a folder under /tmp, and creates
// it with any parents on every call, so each save finds it in place.
QString screensDir() {
    const QString dir = qEnvironmentVariable("VARROWMERE_SCREENS_DIR", "/tmp/varrowmere-screens");
    std::filesystem::create_directories(dir.toStdString());
    return dir;
}

// Writes the widget's current rendering to name.png in that folder; the short wait runs the event
// loop so pending paints are drawn before grab copies the pixels.
void save(QWidget* window, const char* name) {
    QTest::qWait(50); // let it paint
    window->grab().save(screensDir() + "/" + name + ".png");
}

// Queues body on a zero timer and then calls open, so when open starts a modal loop, body runs
// inside it while that window is shown.
void inNextModal(std::function<void()> body, const std::function<void()>& open) {
    QTimer::singleShot(0, body);
    open();
}

} // namespace

TEST(PreviewScreens, PerTablePreviewOfARealFile) {
    const std::filesystem::path fixtures = VARROWMERE_FIXTURES_DIR;
    if (!std::filesystem::is_directory(fixtures / "access")) GTEST_SKIP() << "no fixtures";
    TempFolder out{"varrowmere-screens"};
    PreviewSession state;
    PreviewHost host(state);
    host.files = {(fixtures / "access" / "v2003-types.mdb").string()};
    host.opts.outputFolder = out.path() + "/";
    host.opts.preview = PreviewMode::PerTable;
    // The only scripted showing: the leave ends with Skip File, so the driver needs no second
    // entry for this file's later tables.
    host.leaveBy = {[](SqlPreviewDialog& form) {
        form.statements().setChecked(2, true);
        save(&form, "previewDialog-opened");
        inNextModal(
            [&] {
                save(&form.typeMapping(), "typeMapping-datatypes");
                // Leaving the type mapping window ends its modal loop, so the onShowTypeMapping
                // call returns and the next step runs.
                form.typeMapping().onBack();
            },
            [&] { form.onShowTypeMapping(); });
        inNextModal(
            [&] {
                form.findReplace().findEdit()->setText("VARCHAR");
                form.findReplace().replaceEdit()->setText("LONGVARCHAR");
                save(&form.findReplace(), "findReplace-find-replace");
                form.findReplace().onCancel();
            },
            [&] { form.onFindReplace(); });
        // Row 2 is selected first because onStatementClicked edits the selected row; the bad value
        // written there makes Execute SQL fail.
        form.listView()->selectRow(2);
        inNextModal(
            [&] {
                save(&form.editStatement(), "editStatement-edit-line");
                form.editStatement().statementEdit()->setPlainText(
                    "INSERT INTO \"Table1\" VALUES (no such value)");
                form.editStatement().onOk();
            },
            [&] { form.onStatementClicked(); });
        // Waiting until the run ends lets the error picture show the run's outcome rather than a
        // run in progress.
        form.onExecute();
        waitForRunEnd(form);
        save(&form, "previewDialog-error");
        form.onSkipFile();
    }};
    // One factory gives the Access source; the other builds the HSQLDB office with the stop token
    // it is handed.
    ConversionDriver driver(
        state, {[] { return std::make_unique<AccessSourceProvider>(); },
                [](const ConversionOptions&, StopToken& stop) {
                    return std::make_unique<HsqldbOffice>(&stop);
                }});
    driver.run(host);
    std::cout << "pictures in " << screensDir().toStdString() << "\n";
}

TEST(PreviewScreens, ExecuteSqlWhileItRuns) {
    TempFolder out{"varrowmere-screens"};
    HsqldbOffice office;
    auto document = office.createDocument(out.path() + "/Running.odb");
    PreviewSession state;
    ScriptedDialogs dialogs;
    SqlPreviewDialog form(state, dialogs, nullptr);
    StatementListRunner runner(state.statements, nullptr);
    runner.setTarget(&document->statement());
    state.statements.append("CREATE TABLE \"N\" (\"ID\" INTEGER)");
    // 50000 row inserts make the run long enough for the watcher to catch it mid-way.
    for (int i = 1; i <= 50000; ++i)
        state.statements.append("INSERT INTO \"N\" VALUES (" + std::to_string(i) + ")",
                                StatementKind::Row);
    QTimer watcher;
    // Polled every 20 ms; once a run is going and the progress bar has reached 1, it stops itself,
    // pictures the window and closes it.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (form.running() && form.progressBar()->value() >= 1) {
            watcher.stop();
            save(&form, "previewDialog-running");
            form.close();
        }
    });
    watcher.start(20);
    // Clicked from a zero timer so that it happens inside the modal loop started by showModal.
    QTimer::singleShot(0, &form, [&] { form.executeButton()->click(); });
    form.showModal(runner);
    document->finish();
}
