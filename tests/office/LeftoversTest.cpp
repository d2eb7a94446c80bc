// What runs leave on disk, told apart by name: a process that is gone loses every leftover of
// its own, whatever the document's name; a process that runs, and anything not ours, keep theirs.

#include "platform/odb/OdbPackage.h"
#include "platform/process/Leftovers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varrowmere;
namespace fs = std::filesystem;

namespace {

// The id of a process that has ended (and been reaped).
std::string goneProcess() {
    // The child exits at once, and waitpid reaps it, so its id names no live process unless the
    // system reuses it.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// Points TMPDIR at a fresh folder for the object's lifetime, so the temporary-folder sweep looks
// there. The destructor restores the previous value and deletes the folder. A TMPDIR that was set
// but empty comes back unset.
class ScratchTemp {
  public:
    ScratchTemp() {
        // mkdtemp fills in the trailing XXXXXX in place, which is why the pattern is a mutable
        // string.
        std::string pattern = (fs::temp_directory_path() / "leftovers-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old ? old : "";
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~ScratchTemp() {
        if (oldTmp_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    std::string oldTmp_;
};

} // namespace

TEST(Leftovers, WhatAGoneProcessLeftIsRemovedAndNothingElse) {
    const std::string gone = goneProcess();
    // The parent stands in for a process that is still running; the test's own id is a second one.
    const std::string running = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool folder;  // in the temporary folder (else beside documents)
        bool removed;
    };
    // Folder names take the form prefix-pid-six characters; an eight-character tail, another
    // prefix, or a live pid keeps them. Names beside documents take the form ".name.odb.pid.six",
    // with or without a further six-character part, and dots inside the name do not matter. A
    // non-odb extension, a missing leading dot, or anything before the pid keeps them.
    const std::vector<Case> cases = {
        {"varrowmere-db-" + gone + "-a1B2c3", true, true},
        {"varrowmere-fb-" + gone + "-a1B2c3", true, true},
        {"varrowmere-fbnew-" + gone + "-a1B2c3", true, true},
        {"varrowmere-firebird-" + gone + "-a1B2c3", true, true},
        {"varrowmere-db-" + running + "-a1B2c3", true, false},
        {"varrowmere-db-" + own + "-a1B2c3", true, false},
        {"varrowmere-test-a1B2c3", true, false},
        {"varrowmere-db-" + gone + "-toolong1", true, false},
        {"other-" + gone + "-a1B2c3", true, false},
        {".Sales.odb." + gone + ".a1B2c3", false, true},
        {".Sales.odb." + gone + ".a1B2c3.Z9y8X7", false, true},         // libzip's own file
        {".Any other name.odb." + gone + ".a1B2c3.Z9y8X7", false, true}, // whatever the name
        {".a.b.odb." + gone + ".a1B2c3", false, true},
        {".Sales.odb." + running + ".a1B2c3.Z9y8X7", false, false},
        {".Sales.odb." + own + ".a1B2c3", false, false},
        {".Sales.mdb." + gone + ".a1B2c3", false, false},
        {"Sales.odb." + gone + ".a1B2c3", false, false},
        {".Sales.odb.x" + gone + ".a1B2c3", false, false},
    };
    ScratchTemp temp;
    const fs::path out = temp.path() / "out";
    fs::create_directory(out);
    for (const Case& c : cases) {
        // Folder cases become directories with a db.data file inside, in the temporary folder; the
        // others become plain files in `out`.
        const fs::path path = (c.folder ? temp.path() : out) / c.name;
        if (c.folder) {
            fs::create_directory(path);
            std::ofstream(path / "db.data") << "rows";
        } else {
            std::ofstream(path) << "package";
        }
    }
    // Two separate sweeps run. `out` sits inside the temporary folder but matches no leftover
    // pattern, so the first sweep leaves it and its files for the second.
    Leftovers::removeStaleTemporaries();
    Leftovers::removeStaleBesideDocuments(out.string());
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists((c.folder ? temp.path() : out) / c.name), !c.removed) << c.name;
}

TEST(Leftovers, AStoppedProcessRemovesItsOwnThingsAndWhatLibzipMadeBesideThem) {
    ScratchTemp temp;
    // Pid 1 is always running, so only the registration through add decides what removeOwn
    // deletes.
    const fs::path mine = temp.path() / ".Sales.odb.1.a1B2c3";
    const fs::path libzips = temp.path() / ".Sales.odb.1.a1B2c3.Z9y8X7";
    const fs::path other = temp.path() / ".Sales.odb.1.b1B2c3";
    for (const fs::path& path : {mine, libzips, other})
        std::ofstream(path) << "package";
    Leftovers::add(mine.string());
    Leftovers::removeOwn();
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_FALSE(fs::exists(libzips));
    // A different random part makes a different leftover, which stays even beside a registered
    // one.
    EXPECT_TRUE(fs::exists(other));
}

TEST(Leftovers, OnlyAZipWithTheDatabaseMimetypeIsABaseDocument) {
    ScratchTemp temp;
    const fs::path document = temp.path() / "a.odb";
    OdbPackage::write(document.string());
    EXPECT_TRUE(OdbPackage::isBaseDocument(document.string()));
    const fs::path text = temp.path() / "b.odb";
    std::ofstream(text) << "application/vnd.oasis.opendocument.base";
    EXPECT_FALSE(OdbPackage::isBaseDocument(text.string()));
    // A missing file reports false rather than throwing.
    EXPECT_FALSE(OdbPackage::isBaseDocument((temp.path() / "missing.odb").string()));
}
