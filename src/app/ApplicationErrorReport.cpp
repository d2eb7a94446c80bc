#include "ApplicationErrorReport.h"

namespace varrowmere {

void reportApplicationError(Dialogs& dialogs, QWidget* owner, const std::string& description,
                            const std::string& location, int line) {
    dialogs.warning(owner, QString::fromLatin1(ApplicationErrorTitle),
                    QString::fromStdString(composeErrorReport(description, location, line)));
}

ErrorReporter applicationErrorReporter(Dialogs& dialogs, QWidget* owner) {
    return
        [&dialogs, owner](const std::string& description, const std::string& location, int line) {
            reportApplicationError(dialogs, owner, description, location, line);
        };
}

} // namespace varrowmere
