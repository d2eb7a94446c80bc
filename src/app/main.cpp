// Varrowmere: copies the tables of Microsoft Access files into LibreOffice Base documents.

#include "Appearance.h"
#include "ApplicationErrorReport.h"
#include "CommandLineFiles.h"
#include "EngineFactory.h"
#include "Form1.h"
#include "convert/WorkState.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/SettingsStore.h"
#include "preview/Form2.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    using namespace varrowmere;
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(SettingsStore::Organisation);
    QCoreApplication::setApplicationName(SettingsStore::Application);
    QApplication::setWindowIcon(applicationIcon());
    const QStringList startFiles = commandLineFiles(application);

    QtDialogs dialogs;
    WorkState state;
    Form1 form(state, dialogs, makeConversionEngine(), Form1::Environment::standard());
    std::unique_ptr<Form2> preview;
    form.setPreviewWindow([&] {
        if (!preview)
            preview = std::make_unique<Form2>(state, dialogs,
                                              applicationErrorReporter(dialogs, &form), &form);
        preview->showModal();
    });
    form.Form_Load();
    if (!startFiles.isEmpty()) form.dropNames(startFiles);
    form.show();
    return application.exec();
}
