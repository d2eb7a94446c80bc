#pragma once
// The box that reports an internal failure: the program's name as its title, an error icon,
// one sentence saying what failed, the full details behind "Show Details…", and a "Copy details"
// button that puts those details on the clipboard without closing the box.

#include <QMessageBox>

class QPushButton;

namespace varrowmere {

class ErrorReportBox : public QMessageBox {
    Q_OBJECT
  public:
    ErrorReportBox(const QString& summary, const QString& details, QWidget* owner = nullptr);

    QPushButton* copyButton() const { return copyButton_; }
    const QString& details() const { return details_; }

  private:
    QString details_;
    QPushButton* copyButton_;
};

} // namespace varrowmere
