// Feeds arbitrary bytes to the reader as an Access file: open, list the catalog, read every
// row of every table. A SourceError is a proper answer; anything else (crash, sanitizer
// report, hang) is a fault.
// Run: access_fuzz -max_len=4000000 -timeout=20 corpus/ seeds/   (seeds: fixtures/access)

#include "platform/access/MdbSourceProvider.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratchPath() {
    static const std::string path = "/tmp/varrowmere-fuzz-" + std::to_string(::getpid()) + ".mdb";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(scratchPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    try {
        varrowmere::MdbSourceProvider provider;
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
