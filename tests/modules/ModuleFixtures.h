#pragma once
// The shared fixtures and a scratch folder (as the driver's tests find them), a short way to open
// an Access file, and a command's output, for the tests that compare with independent readers
// (python3's olefile, mdb-reader).

#include "convert/design/SourceDatabase.h"
#include "driver/Fixtures.h"
#include "platform/access/AccessSourceProvider.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace varrowmere::test {

inline std::unique_ptr<SourceDatabase> openAccess(const std::filesystem::path& path) {
    AccessSourceProvider provider;
    return provider.open(path.string());
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a command prints on standard output; `status` its exit status.
inline std::string commandOutput(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

} // namespace varrowmere::test
