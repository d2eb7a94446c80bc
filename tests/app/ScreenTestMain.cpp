// Runs the screen tests on a screen of 1600x1000 device pixels: Qt's offscreen platform with one
// screen of that size unless another platform (an X server) is chosen. QT_SCALE_FACTOR comes
// from the environment; the settings live in a private folder.

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
