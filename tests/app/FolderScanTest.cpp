// "Add All Access File(s) In Folder" and the folder walk under it, over real temporary trees.

#include "AppFixture.h"
#include "platform/fs/FolderWalk.h"
#include "platform/fs/PathTools.h"

#include <QPushButton>
#include <algorithm>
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
    store("LastFolderDot", "/kept"); // gone: the picker starts at the output folder
    MainWindow& f = load();
    dialogs.folderAnswers = {scan, scan, ""};

    f.addFolderButton->click();
    const QStringList expected = {scan + "/MDB",          scan + "/a.mdb",
                                  scan + "/b.ACCDB",      scan + "/Backup.MDB/inner.mdb",
                                  scan + "/sub1/c.accdb", scan + "/sub1/sub2/d.Mdb"};
    EXPECT_EQ(f.fileList->texts(), expected);
    EXPECT_FALSE(f.busy());
    f.addFolderButton->click(); // the same folder again: each file is listed once
    EXPECT_EQ(f.fileList->texts(), expected);
    f.addFolderButton->click(); // cancelled
    EXPECT_EQ(f.fileList->count(), 6);
    // Through the link the same files have other paths; they are still the same files.
    EXPECT_FALSE(f.fileList->addFile(scan + "/loop/a.mdb"));
    EXPECT_FALSE(f.fileList->addFile(scan + "/sub1/../a.mdb"));

    EXPECT_EQ(stored("LastFolderDot"), "<absent>"); // read under its present name
    EXPECT_EQ(stored("lastBrowsedFolder"), scan);
    EXPECT_EQ(dialogs.folderStarts, std::vector<QString>({desktop + "/", scan, scan}));
    EXPECT_TRUE(dialogs.folderCaptions[0].contains("folder"))
        << dialogs.folderCaptions[0].toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
}

// Linux folder names may hold any byte but "/" and NUL, and be up to 255 bytes long; only names
// that are not UTF-8 (the list could not give them back to the file system) are passed over.
TEST_F(AppTest, FolderWalkEntersEveryFolderWhoseNameIsUtf8) {
    const std::string tree = text(root.path()) + "/names";
    const std::string longName(255, 'n');
    for (const std::string& name :
         {std::string("caf\xc3\xa9"), std::string("\xe2\x82\xac-euro"), std::string("tab\tname"),
          std::string("what?"), longName, std::string("bad\xff")})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(tree)) &&
                    ::mkdir((tree + "/" + name).c_str(), 0755) == 0)
            << name;
    std::vector<std::string> folders{tree + "/"};
    fs::FolderWalk walk;
    walk.addSubfolders(folders, true);
    std::vector<std::string> expected = {tree + "/"};
    for (const std::string& name : {std::string("caf\xc3\xa9"), longName, std::string("tab\tname"),
                                    std::string("what?"), std::string("\xe2\x82\xac-euro")})
        expected.push_back(tree + "/" + name + "/");
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(folders, expected);
}

TEST(PathToolsTest, NamesAreUsableWhenTheyAreUtf8) {
    for (const auto& [name, valid] :
         std::vector<std::pair<std::string, bool>>{{"plain name", true},
                                                   {"caf\xc3\xa9", true},
                                                   {"line\nbreak", true},
                                                   {"\xe2\x82\xac", true},
                                                   {"bad\xc3", false},
                                                   {"\xff", false}})
        EXPECT_EQ(fs::isValidUtf8(name), valid) << name;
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
        fs::FolderWalk walk;
        walk.addSubfolders(folders, true);
        const std::vector<std::string> expected = {text(tree) + "/", text(tree) + "/open/",
                                                   text(tree) + "/zlast/",
                                                   text(tree) + "/open/inside/"};
        return folders == expected &&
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
