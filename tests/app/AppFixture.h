#pragma once
// A main window in a private application folder and desktop, with scripted dialogs and an empty
// settings store.

#include "app/MainWindow.h"
#include "convert/values/PreviewSession.h"
#include "platform/qt/SettingsStore.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace varrowmere::test {

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings(SettingsStore::Organisation, SettingsStore::Application).clear();
        ASSERT_TRUE(root.isValid());
        appFolder = root.path() + "/app";
        desktop = root.path() + "/Desktop";
        home = root.path() + "/home";
        QDir().mkpath(appFolder);
        QDir().mkpath(home);
        QDir().mkpath(desktop);
    }

    // A conversion that is not expected to run.
    static ConversionEngine noEngine() {
        return {[]() -> std::unique_ptr<SourceProvider> { throw SourceError("no reader here"); },
                [](const ConversionOptions&, StopToken&) -> std::unique_ptr<Office> {
                    throw DocumentError("no writer here");
                },
                {}};
    }

    MainWindow& load(ConversionEngine engine = noEngine()) {
        form = std::make_unique<MainWindow>(state, dialogs, std::move(engine),
                                            MainWindow::Environment{appFolder, desktop, home});
        form->restoreSettings();
        return *form;
    }

    // Handles events until the window's run has ended; false when it has not within `ms`.
    static bool waitForRun(const MainWindow& window, int ms = 120000) {
        return QTest::qWaitFor([&] { return !window.running(); }, ms);
    }

    // A setting as the store's file holds it, as text; "<absent>" when it has none.
    QString stored(const QString& key) const {
        const QVariant value = settings.stored(key);
        if (!value.isValid()) return QStringLiteral("<absent>");
        return value.typeId() == QMetaType::QStringList ? value.toStringList().join('|')
                                                        : value.toString();
    }
    void store(const QString& key, const QString& value) { settings.writeText(key, value); }

    static QString makeFile(const QString& path, const QByteArray& content = "x") {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
        return path;
    }

    QTemporaryDir root;
    QString appFolder;
    QString desktop;
    QString home;
    ScriptedDialogs dialogs;
    PreviewSession state;
    SettingsStore settings;
    std::unique_ptr<MainWindow> form;
};

} // namespace varrowmere::test
