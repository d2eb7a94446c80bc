// Varrowmere: copies the tables of Microsoft Access files into LibreOffice Base documents.

#include "Appearance.h"
#include "CommandLineFiles.h"
#include "MainWindow.h"
#include "Translations.h"
#include "convert/values/PreviewSession.h"
#include "platform/engine/EngineFactory.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/SettingsStore.h"
#include "preview/SqlPreviewDialog.h"

#include <QApplication>
#include <memory>

// Translations are installed first so that texts built afterwards are translated. The organisation
// and application names are set before the window is built and restoreSettings runs.
int main(int argc, char** argv) {
    using namespace varrowmere;
    QApplication application(argc, argv);
    installTranslations(application);
    QCoreApplication::setOrganizationName(SettingsStore::Organisation);
    QCoreApplication::setApplicationName(SettingsStore::Application);
    QApplication::setWindowIcon(applicationIcon());
    const QStringList startFiles = commandLineFiles(application);

    QtDialogs dialogs;
    PreviewSession state;
    MainWindow form(state, dialogs, makeConversionEngine(), MainWindow::Environment::standard());
    // The SQL Preview dialog is made on first use and then reused, keeping its state across
    // previews. Declared after form, it is destroyed before its parent form, so the form's child
    // cleanup never deletes it a second time.
    std::unique_ptr<SqlPreviewDialog> preview;
    form.setPreviewWindow([&](StatementRunner& runner) {
        if (!preview) preview = std::make_unique<SqlPreviewDialog>(state, dialogs, &form);
        return preview->showModal(runner);
    });
    form.restoreSettings();
    if (!startFiles.isEmpty()) form.dropNames(startFiles);
    form.show();
    return application.exec();
}
