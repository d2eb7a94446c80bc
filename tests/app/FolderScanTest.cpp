// "Add All Access File(s) In Folder" and the folder walk under it, over real temporary trees.

#include "AppFixture.h"
#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"

#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>

namespace varrowmere::test {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST_F(AppTest, FolderScanAddsTheAccessFilesOfTheWholeTree) {
    const QString scan = root.path() + "/scan";
    for (const char* name :
         {"a.mdb", "b.ACCDB", "MDB", "~$data.accdb", "notes.txt", ".hidden.mdb",
          "Backup.MDB/inner.mdb", "sub1/c.accdb", "sub1/sub2/d.Mdb", "sub1/sub2/e.mdb.txt"})
        makeFile(scan + "/" + name);
    // A link back to the top: the walk must end and list each folder once.
    ASSERT_EQ(::symlink(text(scan).c_str(), text(scan + "/loop").c_str()), 0);
    store("LastFolderDot", "/kept");
    MainWindow& f = load();
    dialogs.folderAnswers = {scan, scan, ""};

    f.addFolderButton->click();
    const QStringList expected = {scan + "/MDB",          scan + "/a.mdb",
                                  scan + "/b.ACCDB",      scan + "/Backup.MDB/inner.mdb",
                                  scan + "/sub1/c.accdb", scan + "/sub1/sub2/d.Mdb"};
    EXPECT_EQ(f.fileList->texts(), expected);
    EXPECT_FALSE(f.busy());
    f.addFolderButton->click(); // the same folder again lists everything again
    EXPECT_EQ(f.fileList->texts(), expected + expected);
    f.addFolderButton->click(); // cancelled
    EXPECT_EQ(f.fileList->count(), 12);

    EXPECT_EQ(stored("lastBrowsedFolder"), "/kept"); // stored under its earlier name
    EXPECT_EQ(stored("LastFolderDot"), "<absent>");
    EXPECT_EQ(dialogs.folderStarts, std::vector<QString>({"/kept", "/kept", "/kept"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AppTest, FolderWalkSkipsSubfolderNamesItCannotUse) {
    const QString tree = root.path() + "/names";
    for (const char* name : {"caf\xc3\xa9/x", "\xe2\x82\xac-euro/x", "tab\tname/x", "plain/x"})
        makeFile(tree + "/" + QString::fromUtf8(name));
    std::vector<std::string> folders{text(tree) + "/"};
    int reports = 0;
    fs::FolderWalk walk([&](const std::string&, const std::string&, int) { ++reports; }, {});
    walk.addSubfolders(folders, true);
    const std::vector<std::string> expected = {text(tree) + "/", text(tree) + "/caf\xc3\xa9/",
                                               text(tree) + "/plain/"};
    EXPECT_EQ(folders, expected);
    EXPECT_EQ(reports, 0);
}

TEST(PathToolsTest, UnusableCharactersAreControlsQuestionMarksAndTheC1Range) {
    struct Case {
        const char* name;
        bool unusable;
    };
    for (const Case c : {Case{"plain name", false}, Case{"caf\xc3\xa9", false},
                         Case{"line\nbreak", true}, Case{"what?", true}, Case{"del\x7f", true},
                         Case{"\xe2\x82\xac", true}, // the euro's UTF-8 form holds 0x82
                         Case{"bad\xc3", true}, Case{"\xff", true}})
        EXPECT_EQ(fs::hasUnusableChars(c.name), c.unusable) << c.name;
}

// A folder whose listing is denied is dropped from the walk without a report. The check needs a
// user whom permissions bind: as root it runs in a child process that gives up root first.
TEST_F(AppTest, FolderWalkDropsAFolderItMayNotListAndGoesOn) {
    const QString tree = root.path() + "/perm";
    makeFile(tree + "/open/inside/x.mdb");
    makeFile(tree + "/closed/below/y.mdb");
    makeFile(tree + "/zlast/z.mdb");
    for (const QString& dir : {root.path(), tree, tree + "/open", tree + "/open/inside",
                               tree + "/zlast", tree + "/closed/below"})
        ::chmod(text(dir).c_str(), 0755);
    ::chmod(text(tree + "/closed").c_str(), 0);

    const auto walkIsRight = [&] {
        std::vector<std::string> folders{text(tree) + "/"};
        int reports = 0;
        fs::FolderWalk walk([&](const std::string&, const std::string&, int) { ++reports; }, {});
        walk.addSubfolders(folders, true);
        const std::vector<std::string> expected = {text(tree) + "/", text(tree) + "/open/",
                                                   text(tree) + "/zlast/",
                                                   text(tree) + "/open/inside/"};
        return folders == expected && reports == 0 &&
               fs::FolderWalk::getFiles(text(tree) + "/closed", "*.*").empty();
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(walkIsRight());
    } else {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
                std::exit(dropped && walkIsRight() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    ::chmod(text(tree + "/closed").c_str(), 0755);
}

} // namespace varrowmere::test
