// Runs the window tests on Qt's offscreen platform, with the per-user settings in a private
// folder so that no real settings are read or written.

#include "WindowTestMain.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    return varrowmere::test::runWindowTests(argc, argv, config);
}
