#pragma once
// The PostgreSQL server of the engine choice "PostgreSQL server…": host, port, database and
// user (never a password: libpq reads it from PGPASSWORD or ~/.pgpass), and "Test connection".
// Every change is written to the settings store at once.

#include "ProgramSettings.h"
#include "platform/qt/Dialogs.h"

#include <functional>
#include <string>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace varrowmere {

class ServerOptions {
  public:
    // Says what a connection to the address finds, or throws std::exception with the reason.
    using ConnectionTest = std::function<std::string(const std::string& uri)>;

    ServerOptions(QWidget* form, QWidget* parent, ProgramSettings& settings, Dialogs& dialogs,
                  ConnectionTest test, std::function<void(const SettingError&)> writeFailed);

    QGroupBox* serverGroup;
    QLineEdit* hostEdit;
    QLineEdit* portEdit;
    QLineEdit* databaseEdit;
    QLineEdit* userEdit;
    QPushButton* testConnectionButton;

    // The address the fields give: postgresql://[user@]host[:port]/database.
    std::string uri() const;
    void onFieldEdited();
    void onTestConnection();
    // Sets the fields from the store (empty where a key is absent).
    void restore();

  private:
    QWidget* form_;
    ProgramSettings& settings_;
    Dialogs& dialogs_;
    ConnectionTest test_;
    std::function<void(const SettingError&)> writeFailed_;
};

} // namespace varrowmere
