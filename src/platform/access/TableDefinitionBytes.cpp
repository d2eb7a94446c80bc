#include "TableDefinitionBytes.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace varrowmere {

namespace {

constexpr size_t ContinuationHeader = 8;
constexpr size_t NextPageAt = 4;
// Far more than the longest definition Access writes (255 columns and 32 indexes fit in a few
// pages); a chain longer than this loops.
constexpr unsigned MostDefinitionPages = 256;

} // namespace

std::vector<uint8_t> readTableDefinitionBytes(MdbHandle* mdb, unsigned long firstPage) {
    const size_t size = static_cast<size_t>(mdb->fmt->pg_size);
    std::vector<uint8_t> definition, page(size);
    unsigned long next = firstPage;
    for (unsigned n = 0; next != 0; ++n) {
        if (n == MostDefinitionPages)
            throw TableDefinitionError("the table definition's pages do not end after " +
                                       std::to_string(n) + " pages");
        const off_t at = static_cast<off_t>(next) * static_cast<off_t>(size);
        // pread leaves the stream's position alone; libmdb seeks before each of its reads.
        if (::pread(::fileno(mdb->f->stream), page.data(), size, at) !=
                static_cast<ssize_t>(size) ||
            page[0] != MDB_PAGE_TABLE)
            throw TableDefinitionError("page " + std::to_string(next) +
                                       " is not a page of the table definition");
        definition.insert(definition.end(), page.begin() + (n == 0 ? 0 : ContinuationHeader),
                          page.end());
        next = uint32_t(page[NextPageAt]) | uint32_t(page[NextPageAt + 1]) << 8 |
               uint32_t(page[NextPageAt + 2]) << 16 | uint32_t(page[NextPageAt + 3]) << 24;
    }
    return definition;
}

} // namespace varrowmere
