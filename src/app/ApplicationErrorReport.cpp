/*
 * Turns a Fault into an ErrorReport. The summary names the most precise action known, and the
 * details list every non-empty fact, one per line, ending with the cause and the program's title
 * and version. describeFailure builds the same shape from a caller's own action text, and
 * showErrorReport hands either kind to Dialogs. All wording passes through translate under the one
 * context name.
 */
#include "ApplicationErrorReport.h"

#include "convert/run/Product.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace varrowmere {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// What was being done where the fault was met, from the most precise place known.
QString faultAction(const Fault& fault) {
    // The summary uses only the file's last name, while the details keep the full path. For
    // example, file "/d/Sales.mdb", table "Orders", row 3, with no field or statement, gives
    // "Reading row 3 of table 'Orders' of Sales.mdb".
    const QString file = QFileInfo(fromUtf8(fault.file)).fileName();
    const QString table = fromUtf8(fault.table);
    // A statement outranks table, row and field: when one is set, row and field are left out of
    // the sentence.
    if (!fault.statement.empty()) {
        if (!table.isEmpty() && !file.isEmpty())
            return QCoreApplication::translate("ApplicationErrorReport",
                                               "Running a statement for table '%1' of %2")
                .arg(table, file);
        if (!file.isEmpty())
            return QCoreApplication::translate("ApplicationErrorReport",
                                               "Running a statement for %1")
                .arg(file);
        return QCoreApplication::translate("ApplicationErrorReport", "Running a statement");
    }
    if (!table.isEmpty()) {
        QString where =
            file.isEmpty()
                ? QCoreApplication::translate("ApplicationErrorReport", "table '%1'").arg(table)
                : QCoreApplication::translate("ApplicationErrorReport", "table '%1' of %2")
                      .arg(table, file);
        // Only a row above 0 is named, and a field is named only together with such a row.
        if (!fault.field.empty() && fault.row > 0)
            return QCoreApplication::translate("ApplicationErrorReport",
                                               "Reading field '%1' of row %2 of %3")
                .arg(fromUtf8(fault.field))
                .arg(fault.row)
                .arg(where);
        if (fault.row > 0)
            return QCoreApplication::translate("ApplicationErrorReport", "Reading row %1 of %2")
                .arg(fault.row)
                .arg(where);
        return QCoreApplication::translate("ApplicationErrorReport", "Reading %1").arg(where);
    }
    if (!file.isEmpty())
        return QCoreApplication::translate("ApplicationErrorReport", "Converting %1").arg(file);
    // A fault with nothing known still yields a sentence, so the summary is never empty.
    return QCoreApplication::translate("ApplicationErrorReport", "The conversion");
}

} // namespace

ErrorReport describeFault(const Fault& fault) {
    ErrorReport report;
    const QString cause = fromUtf8(fault.cause);
    report.summary = cause.isEmpty()
                         ? QCoreApplication::translate("ApplicationErrorReport", "%1 failed.")
                               .arg(faultAction(fault))
                         : QCoreApplication::translate("ApplicationErrorReport", "%1 failed: %2")
                               .arg(faultAction(fault), cause);
    // The empty string puts a blank line between the summary and the list of facts.
    QStringList lines{report.summary, QString()};
    if (!fault.file.empty())
        lines << QCoreApplication::translate("ApplicationErrorReport", "File: %1")
                     .arg(fromUtf8(fault.file));
    if (!fault.table.empty())
        lines << QCoreApplication::translate("ApplicationErrorReport", "Table: %1")
                     .arg(fromUtf8(fault.table));
    if (fault.row > 0)
        lines << QCoreApplication::translate("ApplicationErrorReport", "Row: %1").arg(fault.row);
    if (!fault.field.empty())
        lines << QCoreApplication::translate("ApplicationErrorReport", "Field: %1")
                     .arg(fromUtf8(fault.field));
    if (!fault.statement.empty())
        lines << QCoreApplication::translate("ApplicationErrorReport", "Statement: %1")
                     .arg(fromUtf8(fault.statement));
    // The Cause line is added even when cause is empty, so the details always end with the cause
    // and program lines.
    lines << QCoreApplication::translate("ApplicationErrorReport", "Cause: %1").arg(cause);
    lines << QCoreApplication::translate("ApplicationErrorReport", "Program: %1 %2")
                 .arg(QString::fromUtf8(ProductTitle.data(), qsizetype(ProductTitle.size())),
                      QCoreApplication::applicationVersion());
    // trimmed strips whitespace only at the two ends of the whole text, such as a trailing newline
    // inside the cause.
    report.details = lines.join(QLatin1Char('\n')).trimmed();
    return report;
}

ErrorReport describeFailure(const QString& action, const QString& cause) {
    ErrorReport report;
    report.summary =
        QCoreApplication::translate("ApplicationErrorReport", "%1 failed: %2").arg(action, cause);
    // Unlike describeFault, there is no blank line and no fact list here: just the summary and the
    // program line.
    report.details =
        report.summary + QLatin1Char('\n') +
        QCoreApplication::translate("ApplicationErrorReport", "Program: %1 %2")
            .arg(QString::fromUtf8(ProductTitle.data(), qsizetype(ProductTitle.size())),
                 QCoreApplication::applicationVersion());
    return report;
}

void showErrorReport(Dialogs& dialogs, QWidget* owner, const ErrorReport& report) {
    dialogs.errorReport(owner, report.summary, report.details);
}

} // namespace varrowmere
