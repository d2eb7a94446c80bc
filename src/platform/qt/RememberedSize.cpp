#include "RememberedSize.h"

#include "FitOnScreen.h"
#include "SettingsStore.h"

#include <QEvent>
#include <QWidget>

namespace varrowmere {

namespace {

constexpr const char* KeeperName = "rememberedSizeKeeper";

// Writes its window's geometry to the store each time the window is hidden.
class SizeKeeper : public QObject {
  public:
    explicit SizeKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QLatin1String(KeeperName));
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Hide && window_.isWindow()) {
            try {
                SettingsStore().writeGeometry(window_.objectName(), window_.saveGeometry());
            } catch (const SettingError&) {
                // A store that cannot be written costs the size, nothing else.
            }
        }
        return false;
    }

  private:
    QWidget& window_;
};

} // namespace

void placeAtRememberedSize(QWidget& window) {
    if (!window.findChild<QObject*>(QLatin1String(KeeperName), Qt::FindDirectChildrenOnly)) {
        const QByteArray geometry = SettingsStore().readGeometry(window.objectName());
        // The first time, the size its contents ask for (fitted to the screen below).
        if (geometry.isEmpty() || !window.restoreGeometry(geometry)) window.adjustSize();
        new SizeKeeper(window);
    }
    placeOverOwner(window);
}

} // namespace varrowmere
