// Feeds arbitrary bytes to the reader as an Access file: open, list the catalog, read every
// row of every table. A SourceError is a proper answer; anything else (crash, sanitizer
// report, hang) is a fault.
// Run: access_fuzz -max_len=4000000 -timeout=20 corpus/ seeds/   (seeds: fixtures/access)

#include "platform/access/AccessSourceProvider.h"

#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input lives in an anonymous in-memory file, reached by its /proc path: nothing is left
// in any folder when the fuzzer stops, however it stops.
const std::string& scratchPath() {
    static const std::string path = [] {
        const int fd = ::memfd_create("varrowmere-fuzz", MFD_CLOEXEC);
        return fd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

bool replaceScratch(const uint8_t* data, size_t size) {
    const std::string& path = scratchPath();
    if (path.empty()) return false;
    const int fd = std::stoi(path.substr(path.rfind('/') + 1));
    if (::ftruncate(fd, 0) != 0) return false;
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!replaceScratch(data, size)) return 0;
    try {
        varrowmere::AccessSourceProvider provider;
        auto db = provider.open(scratchPath());
        for (const auto& table : db->tables()) {
            if (table.type == "VIEW" || table.type == "LINK") continue;
            try {
                auto rows = db->openTable(table.name);
                size_t total = 0;
                for (; !rows->atEnd(); rows->moveNext())
                    for (const auto& value : rows->row())
                        total += value.text.size();
                (void)total;
            } catch (const varrowmere::SourceError&) {
            }
        }
    } catch (const varrowmere::SourceError&) {
    }
    return 0;
}
