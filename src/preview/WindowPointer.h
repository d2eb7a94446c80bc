#pragma once
// A window's mouse-pointer code (0 arrow, 11 busy, 99 the hand picture) and the rule its
// mouse-move handlers follow: over a push button the hand, over the window's background and its
// other watched controls the arrow, and neither while the busy pointer is shown.

#include <QCursor>
#include <QObject>
#include <optional>

class QWidget;

namespace varrowmere {

class WindowPointer : public QObject {
    Q_OBJECT
  public:
    enum Code { Default = 0, Busy = 11, Custom = 99 };

    explicit WindowPointer(QWidget* window);

    int code() const { return code_; }
    void setCode(int code);
    // The window's own pointer picture for code 99; none shows the arrow.
    void setPicture(std::optional<QCursor> picture);
    bool hasPicture() const { return picture_.has_value(); }

    // Mouse moves over `control` show the hand unless the window is busy.
    void showHandOver(QWidget* control);
    // Mouse moves over `control` restore the arrow unless the window is busy.
    void showDefaultOver(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watch(QWidget* control, int code);
    QWidget* window_;
    int code_ = Default;
    std::optional<QCursor> picture_;
};

} // namespace varrowmere
