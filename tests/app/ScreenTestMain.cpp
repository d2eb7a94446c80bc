// Runs the screen tests on a screen of 1600x1000 device pixels: Qt's offscreen platform with one
// screen of that size unless another platform (an X server) is chosen. QT_SCALE_FACTOR comes
// from the environment; the settings live in a private folder.

#include "WindowTestMain.h"

#include <QFile>

int main(int argc, char** argv) {
    QTemporaryDir config;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen");
    if (platform.startsWith("offscreen")) {
        const QString screens = config.filePath("screens.json");
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly)) return 2;
        file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1600,
                       "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    }
    return varrowmere::test::runWindowTests(argc, argv, config);
}
