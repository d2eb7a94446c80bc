// A test probe loaded into the real desktop program with LD_PRELOAD, so the program itself stays
// free of test hooks. When the first window is shown it writes every row of every item view of
// the program's windows to standard output, one "ROW<TAB>view<TAB>text" line each, and ends the
// program with status 0.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void printRowsAndQuit() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        std::printf("WINDOW\t%s\t%s\n", window->metaObject()->className(),
                    qPrintable(window->windowTitle()));
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* model = view->model();
            // A header shows its view's model again.
            if (!model || qobject_cast<QHeaderView*>(view)) continue;
            for (int row = 0; row < model->rowCount(); ++row)
                std::printf("ROW\t%s\t%s\n", qPrintable(view->objectName()),
                            qPrintable(model->index(row, 0).data().toString()));
        }
    }
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

class FirstWindowWatch : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!fired_ && event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            fired_ = true;
            QTimer::singleShot(0, printRowsAndQuit);
        }
        return false;
    }

  private:
    bool fired_ = false;
};

void watchForFirstWindow() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstWindowWatch(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstWindow)
