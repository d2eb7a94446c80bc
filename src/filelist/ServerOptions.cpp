/*
 * Builds the "PostgreSQL server" group box with host, port, database and user fields and a "Test
 * connection" button, and keeps those fields in step with the settings store. The constructor
 * creates the widgets under `parent`, so Qt's parent tree owns them, and it ties their signals to
 * `form`, so the handlers stop firing once the form is gone. `restore()` fills the fields from the
 * store. Each user edit writes all four fields back. `uri()` turns the current text into an
 * address, which the injected `ConnectionTest` tries when the button is pressed; its answer or
 * error is shown through `dialogs_`.
 */
#include "ServerOptions.h"

#include "platform/postgres/ServerAddress.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace varrowmere {

namespace {

// Translates under the "ServerOptions" context, the same context the QT_TRANSLATE_NOOP markers
// use, so the extracted strings are the ones looked up here.
QString caption(const char* text) {
    return QCoreApplication::translate("ServerOptions", text);
}

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ServerOptions::ServerOptions(QWidget* form, QWidget* parent, ProgramSettings& settings,
                             Dialogs& dialogs, ConnectionTest test,
                             std::function<void(const SettingError&)> writeFailed)
    : form_(form), settings_(settings), dialogs_(dialogs), test_(std::move(test)),
      writeFailed_(std::move(writeFailed)) {
    serverGroup = named(
        new QGroupBox(caption(QT_TRANSLATE_NOOP("ServerOptions", "PostgreSQL server")), parent),
        "serverGroup");
    hostEdit = named(new QLineEdit(serverGroup), "serverHostEdit");
    hostEdit->setPlaceholderText(caption(QT_TRANSLATE_NOOP(
        "ServerOptions", "host name, or socket folder such as /var/run/postgresql")));
    portEdit = named(new QLineEdit(serverGroup), "serverPortEdit");
    portEdit->setPlaceholderText(QStringLiteral("5432"));
    // Rejects typed text outside 1–65535; the validator is a child of the field, so it is deleted
    // with it.
    portEdit->setValidator(new QIntValidator(1, 65535, portEdit));
    databaseEdit = named(new QLineEdit(serverGroup), "serverDatabaseEdit");
    userEdit = named(new QLineEdit(serverGroup), "serverUserEdit");
    testConnectionButton =
        named(new QPushButton(caption(QT_TRANSLATE_NOOP("ServerOptions", "Test connection")),
                              serverGroup),
              "testConnectionButton");
    // Keeps the button from becoming the default when it has focus, so Enter in a field of the
    // surrounding dialog does not start a connection test.
    testConnectionButton->setAutoDefault(false);
    auto* fields = new QFormLayout(serverGroup);
    fields->addRow(caption(QT_TRANSLATE_NOOP("ServerOptions", "Host:")), hostEdit);
    fields->addRow(caption(QT_TRANSLATE_NOOP("ServerOptions", "Port:")), portEdit);
    fields->addRow(caption(QT_TRANSLATE_NOOP("ServerOptions", "Database:")), databaseEdit);
    fields->addRow(caption(QT_TRANSLATE_NOOP("ServerOptions",
                                             "User (password from ~/.pgpass or PGPASSWORD):")),
                   userEdit);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(testConnectionButton);
    fields->addRow(buttonRow);
    // textEdited fires only on user typing, not on setText, so restore() does not write the loaded
    // values straight back to the store.
    for (QLineEdit* edit : {hostEdit, portEdit, databaseEdit, userEdit})
        QObject::connect(edit, &QLineEdit::textEdited, form, [this] { onFieldEdited(); });
    QObject::connect(testConnectionButton, &QPushButton::clicked, form,
                     [this] { onTestConnection(); });
}

// Surrounding spaces are trimmed from every field before the parts go to ServerAddress::uriOf,
// which assembles the address.
std::string ServerOptions::uri() const {
    return ServerAddress::uriOf(
        hostEdit->text().trimmed().toStdString(), portEdit->text().trimmed().toStdString(),
        databaseEdit->text().trimmed().toStdString(), userEdit->text().trimmed().toStdString());
}

void ServerOptions::onFieldEdited() {
    // Writes all four fields, not only the one edited, so the store always holds the whole set
    // currently shown.
    const std::pair<const QString&, QLineEdit*> fields[] = {
        {OptionKey::ServerHost, hostEdit},
        {OptionKey::ServerPort, portEdit},
        {OptionKey::ServerDatabase, databaseEdit},
        {OptionKey::ServerUser, userEdit}};
    for (const auto& [key, edit] : fields) {
        // A failing key is reported through writeFailed_ and the loop goes on with the remaining
        // keys; with no handler set, the failure is dropped.
        try {
            settings_.store().writeText(key, edit->text());
        } catch (const SettingError& error) {
            if (writeFailed_) writeFailed_(error);
        }
    }
}

void ServerOptions::onTestConnection() {
    const QString title = caption(QT_TRANSLATE_NOOP("ServerOptions", "Test connection"));
    try {
        // Tests the address built from the fields as they stand now, which are also the values
        // just written to the store.
        const std::string found = test_(uri());
        dialogs_.information(form_, title, QString::fromStdString(found));
    } catch (const std::exception& error) {
        dialogs_.warning(form_, title, QString::fromStdString(error.what()));
    }
}

// Call after construction to show the stored values; the signals from these setText calls do not
// trigger onFieldEdited.
void ServerOptions::restore() {
    hostEdit->setText(settings_.store().readText(OptionKey::ServerHost));
    portEdit->setText(settings_.store().readText(OptionKey::ServerPort));
    databaseEdit->setText(settings_.store().readText(OptionKey::ServerDatabase));
    userEdit->setText(settings_.store().readText(OptionKey::ServerUser));
}

} // namespace varrowmere
