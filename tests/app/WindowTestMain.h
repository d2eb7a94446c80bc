#pragma once
// The start of a window test program: the per-user settings in a private folder, so that no
// real settings are read or written, then every test under a QApplication.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace varrowmere::test {

// `config` is the private folder; it must outlive the tests.
inline int runWindowTests(int argc, char** argv, const QTemporaryDir& config) {
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace varrowmere::test
