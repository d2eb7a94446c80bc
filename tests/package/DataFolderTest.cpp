// Where the program finds its data: beside itself in a build tree, in ../share/varrowmere once
// installed under any prefix.

#include "platform/qt/DataFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace varrowmere {
namespace {

struct Layout {
    const char* name;
    QStringList folders;  // made below the temporary root
    QStringList files;    // empty files made below the root
    const char* program;  // the program's folder, below the root
    const char* expected; // the data folder, below the root
};

TEST(DataFolder, FollowsTheBuildAndInstalledLayouts) {
    const Layout layouts[] = {
        {"build tree", {"build/bin/Samples"}, {}, "build/bin", "build/bin"},
        {"installed under /usr", {"usr/bin", "usr/share/varrowmere/Samples"}, {}, "usr/bin",
         "usr/share/varrowmere"},
        {"installed under a prefix", {"opt/v/bin", "opt/v/share/varrowmere"}, {}, "opt/v/bin",
         "opt/v/share/varrowmere"},
        {"samples beside the program win over an installed copy",
         {"p/bin/Samples", "p/share/varrowmere/Samples"}, {}, "p/bin", "p/bin"},
        {"a file named Samples is no samples folder", {"q/bin", "q/share/varrowmere"},
         {"q/bin/Samples"}, "q/bin", "q/share/varrowmere"},
        {"no data anywhere: the program's own folder", {"r/bin"}, {}, "r/bin", "r/bin"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QDir dir(root.path());
        for (const QString& folder : layout.folders)
            ASSERT_TRUE(dir.mkpath(folder));
        for (const QString& name : layout.files) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(dataFolder(dir.filePath(layout.program)), dir.filePath(layout.expected));
        // The answer is the same when the program's folder is named with a final "/".
        EXPECT_EQ(dataFolder(dir.filePath(layout.program) + "/"), dir.filePath(layout.expected));
    }
}

} // namespace
} // namespace varrowmere
