#pragma once
// Where varrowmere-convert's passwords for protected files come from: a password file
// (--password-file, one password a line, every protected file tried with each), or, with no
// file and a terminal on standard input and standard error, a prompt without echo that names
// the file. Passwords stay in memory: none is ever printed.

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace varrowmere::cli {

// The passwords of a password file, one a line (a trailing CR is dropped, empty lines are
// passed over); nullopt with `error` set when the file cannot be read.
std::optional<std::vector<std::string>> readPasswordFile(const std::string& path,
                                                         std::string& error);

class PasswordSource {
  public:
    // A prompt asks no more than this many times for one file.
    static constexpr int MaximumPrompts = 3;

    // `fromFile`: the password file's passwords (nullopt: none was given). `prompt`: whether
    // the user may be asked (standard input and `err` are terminals). `in`: where typed
    // passwords are read from.
    PasswordSource(std::optional<std::vector<std::string>> fromFile, bool prompt, std::FILE* in,
                   std::FILE* err);
    ~PasswordSource();
    PasswordSource(const PasswordSource&) = delete;
    PasswordSource& operator=(const PasswordSource&) = delete;

    // The passwords to try next for `path` (see ConversionHost::passwordsFor). Safe to call
    // from several runs at once: prompts come one at a time.
    std::vector<std::string> passwordsFor(const std::string& path, bool wrong);

  private:
    // Asks for the password of `path` with echo off; empty when the user gives none.
    std::string ask(const std::string& path, bool wrong);

    std::optional<std::vector<std::string>> fromFile_;
    bool prompt_;
    std::FILE* in_;
    std::FILE* err_;
    std::mutex mutex_;
    std::map<std::string, int> asked_; // prompts per file
};

} // namespace varrowmere::cli
