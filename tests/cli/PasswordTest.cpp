// Protected files in varrowmere-convert: passwords from --password-file, or typed at a prompt
// without echo when a terminal is attached; never printed. A file no password opens is refused
// and the others go on.

#include "../driver/Fixtures.h"
#include "support/OdbDatabase.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varrowmere;
using namespace varrowmere::test;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output; // standard output and error together
};

// Runs the converter with standard input, output and error on pipes (no terminal), or on a
// terminal of its own that `answer` types into when the text so far asks for it.
Outcome runConverter(const std::vector<std::string>& args, bool terminal,
                     const std::function<std::string(const std::string&)>& answer = {}) {
    std::vector<char*> argv{const_cast<char*>(VARROWMERE_CONVERT)};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fd = -1;
    pid_t child = -1;
    if (terminal) {
        child = ::forkpty(&fd, nullptr, nullptr, nullptr);
    } else {
        int out[2];
        if (::pipe(out) != 0) return {};
        child = ::fork();
        if (child == 0) {
            const int none = ::open("/dev/null", O_RDONLY);
            ::dup2(none, STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
        }
        ::close(out[1]);
        fd = out[0];
    }
    if (child == 0) {
        ::execv(VARROWMERE_CONVERT, argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    std::size_t answered = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 120000) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break; // end, or EIO once the terminal's last writer is gone
        outcome.output.append(buffer, static_cast<std::size_t>(n));
        if (answer && outcome.output.size() > answered) {
            const std::string typed = answer(outcome.output);
            if (!typed.empty()) {
                answered = outcome.output.size();
                [[maybe_unused]] const auto w = ::write(fd, typed.data(), typed.size());
            }
        }
    }
    ::close(fd);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class Passwords : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveFixtures()) GTEST_SKIP() << "shared Access fixtures not found";
        // Names that do not hold the word, so that any "password" in the output is ours.
        fs::copy_file(accessFixture("v2000-password.mdb"), in.path() / "locked2000.mdb");
        fs::copy_file(accessFixture("v2003-password.mdb"), in.path() / "locked2003.mdb");
        fs::copy_file(accessFixture("v2016-currency.accdb"), in.path() / "open.accdb");
    }
    std::string passwordFile(const std::string& text) {
        const auto path = in.path() / "passwords.txt";
        std::ofstream(path) << text;
        return path.string();
    }
    std::vector<std::string> convert(std::vector<std::string> options) {
        options.insert(options.end(), {"-o", out.path().string(), in.path().string()});
        return options;
    }
    ScratchFolder in, out;
};

TEST_F(Passwords, APasswordFileOpensEveryFileOneOfItsPasswordsOpens) {
    const Outcome o = runConverter(
        convert({"--password-file", passwordFile("Tr0ub4dor\r\n\npassword\n")}), false);
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("3 of 3 files converted"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("Tr0ub4dor"), std::string::npos) << o.output;
    EXPECT_EQ(count(o.output, "password"), 0u) << o.output;
    auto db = OdbDatabase::open((out.path() / "locked2003.odb").string());
    EXPECT_EQ(db.tables(), std::vector<std::string>{"Table1"});
}

TEST_F(Passwords, WrongOrNoPasswordsRefuseTheFileAndTheOthersGoOn) {
    struct Case {
        std::vector<std::string> options;
        const char* says;
    };
    const Case cases[] = {
        {{"--password-file", passwordFile("Tr0ub4dor\nPASSWORD\n")}, "wrong password"},
        {{}, "password needed"}, // no file, no terminal: nobody to ask
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome o = runConverter(convert(c.options), false);
        EXPECT_EQ(o.status, 1) << o.output;
        EXPECT_EQ(count(o.output, c.says), 2u) << o.output;
        EXPECT_NE(o.output.find("1 of 3 files converted"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("Tr0ub4dor"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("PASSWORD"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("Not a valid password"), std::string::npos) << o.output;
        EXPECT_TRUE(fs::exists(out.path() / "open.odb"));
        EXPECT_FALSE(fs::exists(out.path() / "locked2000.odb"));
    }
    const Outcome missing =
        runConverter(convert({"--password-file", (in.path() / "none.txt").string()}), false);
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read the password file"), std::string::npos);
}

// On a terminal each protected file is asked for in turn, jobs or not; what is typed is not
// echoed, a wrong password is asked again, and an empty one passes the file over.
TEST_F(Passwords, ATerminalIsAskedWithoutEcho) {
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        fs::remove_all(out.path());
        fs::create_directories(out.path());
        std::size_t prompts = 0;
        int asked2000 = 0;
        const Outcome o = runConverter(convert({"-j", jobs}), true, [&](const std::string& text) {
            const std::size_t asked = count(text, "(empty to pass over it): ");
            if (asked == prompts) return std::string();
            prompts = asked;
            // locked2000: wrong, then right; locked2003: passed over.
            const std::string file = text.substr(text.rfind("Password for "));
            if (file.find("locked2003.mdb") != std::string::npos) return std::string("\n");
            return std::string(++asked2000 == 1 ? "nope\n" : "password\n");
        });
        EXPECT_EQ(prompts, 3u) << o.output;
        EXPECT_EQ(o.status, 1) << o.output;
        EXPECT_EQ(count(o.output, "Password for "), 3u) << o.output;
        EXPECT_EQ(count(o.output, "wrong password"), 1u) << o.output;
        EXPECT_EQ(count(o.output, "password needed"), 1u) << o.output;
        EXPECT_EQ(o.output.find("nope"), std::string::npos) << o.output; // never echoed
        EXPECT_NE(o.output.find("2 of 3 files converted"), std::string::npos) << o.output;
    }
}

} // namespace
