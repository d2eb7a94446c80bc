/*
 * Supplies the passwords for protected files, either from a password file read once into memory or
 * by prompting on the terminal with echo off. With file passwords, the first request gets all of
 * them and a request after a wrong password gets none. Without a file, each path may be prompted
 * for up to MaximumPrompts times. Lines read, prompted answers and kept file passwords are zeroed
 * with wipe before they are released.
 */
#include "PasswordSource.h"

#include "TerminalHost.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <termios.h>
#include <unistd.h>

namespace varrowmere::cli {

namespace {

// Overwrites each byte before clearing, because clear() alone leaves the characters in the
// buffer's memory.
void wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

// Turns the terminal's echo off for as long as it lives.
class EchoOff {
  public:
    explicit EchoOff(int fd) : fd_(fd) {
        // When the descriptor is not a terminal, tcgetattr fails and active_ stays false, so
        // neither the constructor nor the destructor changes any setting.
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the newline, so pressing Enter ends the prompt's line. TCSAFLUSH
        // discards input typed before the prompt appeared.
        quiet.c_lflag |= ECHONL;
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

} // namespace

std::optional<std::vector<std::string>> readPasswordFile(const std::string& path,
                                                         std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the password file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::string> passwords;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) passwords.push_back(line);
        wipe(line);
    }
    // Reaching end of file sets only eofbit and failbit; badbit means a read error, and then no
    // partial list is returned.
    if (in.bad()) {
        error = "cannot read the password file " + path;
        return std::nullopt;
    }
    return passwords;
}

// Prompting is switched off whenever a password file was given, so the two sources never mix.
PasswordSource::PasswordSource(std::optional<std::vector<std::string>> fromFile, bool prompt,
                               std::FILE* in, std::FILE* err)
    : fromFile_(std::move(fromFile)), prompt_(prompt && !fromFile_), in_(in), err_(err) {}

PasswordSource::~PasswordSource() {
    if (fromFile_)
        for (auto& password : *fromFile_)
            wipe(password);
}

std::vector<std::string> PasswordSource::passwordsFor(const std::string& path, bool wrong) {
    if (fromFile_) {
        // Each was tried at the first call: a file none of them opens is given up.
        if (wrong) return {};
        return *fromFile_;
    }
    if (!prompt_) return {};
    // The lock is held across ask, so a second run waits until the first prompt is answered. The
    // per-path count caps prompting, and once it is reached an empty list comes back.
    const std::lock_guard lock(mutex_);
    if (asked_[path] >= MaximumPrompts) return {};
    ++asked_[path];
    std::string password = ask(path, wrong);
    if (password.empty()) return {};
    std::vector<std::string> passwords{password};
    wipe(password);
    return passwords;
}

std::string PasswordSource::ask(const std::string& path, bool wrong) {
    // Echo goes off before the prompt shows: nothing typed after it is ever shown.
    const EchoOff quiet(::fileno(in_));
    // A progress bar may stand on the line: the prompt takes a line of its own.
    std::fputs("\r\x1b[K", err_);
    if (wrong) std::fprintf(err_, "varrowmere-convert: wrong password.\n");
    std::fprintf(err_, "Password for %s (empty to pass over it): ", printable(path).c_str());
    std::fflush(err_);
    std::string password;
    int c = 0;
    while ((c = std::fgetc(in_)) != EOF && c != '\n')
        password += static_cast<char>(c);
    // At end of input the stream's EOF flag is cleared so that a later prompt can read again, and
    // a newline is written because none was typed.
    if (c == EOF) {
        std::clearerr(in_);
        std::fputc('\n', err_);
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

} // namespace varrowmere::cli
