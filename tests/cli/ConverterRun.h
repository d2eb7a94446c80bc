#pragma once
// varrowmere-convert run through the shell to its end: exit status, standard output, standard
// error.

#include "../driver/Fixtures.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace varrowmere::test {

struct Outcome {
    int status;
    std::string out; // standard output
    std::string err; // standard error
};

inline std::string quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the converter through the shell with `prefix` (environment, user switch) before it.
inline Outcome run(const std::vector<std::string>& args, const std::string& prefix = "") {
    ScratchFolder logs;
    const std::filesystem::path errFile = logs.path() / "stderr";
    std::string command = prefix + " " + quote(VARROWMERE_CONVERT);
    for (const auto& a : args)
        command += " " + quote(a);
    command += " 2>" + quote(errFile.string());
    Outcome outcome{};
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        outcome.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* err = std::fopen(errFile.c_str(), "r")) {
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), err)) > 0;)
            outcome.err.append(buffer.data(), n);
        std::fclose(err);
    }
    return outcome;
}

inline size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace varrowmere::test
