#pragma once
// The report of an internal failure: one sentence that says what failed, built from the place the
// failure was met (file, table, row, field, statement), and the full details to copy. Expected
// outcomes (a refused or damaged file) are not reported here.

#include "convert/run/ConversionHost.h"
#include "platform/qt/Dialogs.h"

#include <QString>

class QWidget;

namespace varrowmere {

struct ErrorReport {
    QString summary; // "Reading table 'Orders' of Sales.mdb failed: <cause>"
    QString details; // every known fact of the failure, one per line
};

// The report of a fault met during a run.
ErrorReport describeFault(const Fault& fault);
// The report of a failure of a window's own action ("Adding the folder /data"), with its cause.
ErrorReport describeFailure(const QString& action, const QString& cause);

// Shows `report` in the error report box.
void showErrorReport(Dialogs& dialogs, QWidget* owner, const ErrorReport& report);

} // namespace varrowmere
