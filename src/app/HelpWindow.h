#pragma once
// The help window: a resizable, non-modal window with the help text and a Close button.

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace varrowmere {

class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* owner = nullptr);

    QTextBrowser* text() const { return text_; }
    QPushButton* closeButton() const { return closeButton_; }

  private:
    QTextBrowser* text_;
    QPushButton* closeButton_;
};

} // namespace varrowmere
