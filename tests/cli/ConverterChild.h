#pragma once
// varrowmere-convert started in the background, with its own temporary folder and environment,
// its standard error in a file. With a stage to hold at, the converter with stage holds runs
// (HeldConverter.cpp), which announces the held stage (VARROWMERE_HOLD_AT) through a pipe that
// reachedStage() reads.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace varrowmere::test {

class ConverterChild {
  public:
    struct Options {
        std::filesystem::path tmp;     // TMPDIR of the run
        std::filesystem::path errFile; // its standard error
        std::string holdAt;            // the stage to hold at; empty: none
        bool holdPass = false;         // only announce the stage, and run on
    };

    ConverterChild(const std::vector<std::string>& args, const std::filesystem::path& tmp,
                   const std::filesystem::path& errFile)
        : ConverterChild(args, Options{tmp, errFile, {}, false}) {}

    ConverterChild(const std::vector<std::string>& args, const Options& options) {
        int fds[2] = {-1, -1};
        if (!options.holdAt.empty() && ::pipe(fds) == 0) holdFd_ = fds[0];
        pid_ = ::fork();
        if (pid_ == 0) {
            if (holdFd_ >= 0) {
                ::close(fds[0]);
                ::setenv("VARROWMERE_HOLD_AT", options.holdAt.c_str(), 1);
                ::setenv("VARROWMERE_HOLD_FD", std::to_string(fds[1]).c_str(), 1);
                if (options.holdPass) ::setenv("VARROWMERE_HOLD_PASS", "1", 1);
            }
            ::setenv("TMPDIR", options.tmp.c_str(), 1);
            if (!std::freopen(options.errFile.c_str(), "w", stderr) ||
                !std::freopen("/dev/null", "w", stdout))
                ::_exit(126);
            const char* program = holdFd_ >= 0 ? VARROWMERE_CONVERT_HELD : VARROWMERE_CONVERT;
            std::vector<char*> argv{const_cast<char*>(program)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program, argv.data());
            ::_exit(127);
        }
        if (fds[1] >= 0) ::close(fds[1]);
    }
    ~ConverterChild() {
        if (holdFd_ >= 0) ::close(holdFd_);
        if (!waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    ConverterChild(const ConverterChild&) = delete;
    ConverterChild& operator=(const ConverterChild&) = delete;

    pid_t pid() const { return pid_; }

    // True once the run has announced its held stage (within two minutes).
    bool reachedStage() {
        if (holdFd_ < 0) return false;
        pollfd ready{holdFd_, POLLIN, 0};
        if (::poll(&ready, 1, 120000) <= 0) return false;
        char line[64];
        return ::read(holdFd_, line, sizeof line) > 0;
    }

    // The exit status, or 1000 + the signal that ended it.
    int wait() {
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        waited_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
    }

  private:
    pid_t pid_ = -1;
    int holdFd_ = -1;
    bool waited_ = false;
};

} // namespace varrowmere::test
