/*
 * Builds the critical-error box with a plain-text summary, fixed informative text and the details
 * in the expandable area. It adds a button that copies the details to the clipboard, and keeps
 * Close as the default and escape button.
 */
#include "ErrorReportBox.h"

#include "ApplicationTitle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace varrowmere {

ErrorReportBox::ErrorReportBox(const QString& summary, const QString& details, QWidget* owner)
    : QMessageBox(QMessageBox::Critical, applicationTitle(), summary, QMessageBox::Close, owner),
      details_(details) {
    setObjectName(QStringLiteral("errorReport"));
    setTextFormat(Qt::PlainText);
    setInformativeText(tr("The program met a failure it did not expect. The details say "
                          "where; Help names where to send them."));
    setDetailedText(details);
    copyButton_ = addButton(tr("&Copy details"), QMessageBox::ActionRole);
    copyButton_->setObjectName(QStringLiteral("copyDetailsButton"));
    // A message box closes on any of its buttons; this one only copies.
    copyButton_->disconnect();
    // The lambda reads details_ when clicked rather than capturing the argument. Because `this` is
    // the connection's context, the connection ends with the box.
    connect(copyButton_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(details_); });
    setDefaultButton(QMessageBox::Close);
    setEscapeButton(QMessageBox::Close);
}

} // namespace varrowmere
