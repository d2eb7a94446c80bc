/*
 * Builds the non-modal help dialog: a text browser holding the HTML from helpHtml, whose links
 * open outside the program, above a single Close button.
 */
#include "HelpWindow.h"

#include "HelpText.h"
#include "platform/qt/ApplicationTitle.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace varrowmere {

HelpWindow::HelpWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Help – %1").arg(applicationTitle()));
    setModal(false);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helpText"));
    text_->setOpenExternalLinks(true);
    text_->setHtml(helpHtml());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    closeButton_ = buttons->button(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(buttons);
    const QFontMetrics metrics(font());
    // Sizes follow the font. The window is at least 30 average characters wide by 10 lines high,
    // and opens at 80 by 30.
    setMinimumSize(metrics.averageCharWidth() * 30, metrics.lineSpacing() * 10);
    resize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 30);
}

} // namespace varrowmere
