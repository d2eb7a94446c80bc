#include "ApplicationErrorReport.h"

namespace varrowmere {

void ReportApplicationError(Dialogs& dialogs, QWidget* owner, const std::string& description,
                            const std::string& location, int line) {
    dialogs.warning(owner, QString::fromLatin1(ApplicationErrorTitle),
                    QString::fromStdString(composeErrorReport(description, location, line)));
}

ErrorReporter applicationErrorReporter(Dialogs& dialogs, QWidget* owner) {
    return
        [&dialogs, owner](const std::string& description, const std::string& location, int line) {
            ReportApplicationError(dialogs, owner, description, location, line);
        };
}

} // namespace varrowmere
