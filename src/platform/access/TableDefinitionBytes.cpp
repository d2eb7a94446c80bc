#include "TableDefinitionBytes.h"

#include "ByteCursor.h"

#include <string>

namespace varrowmere {

namespace {

constexpr size_t ContinuationHeader = 8;
constexpr size_t NextPageAt = 4;
// Far more than the longest definition Access writes (255 columns and 32 indexes fit in a few
// pages); a chain longer than this loops.
constexpr unsigned MostDefinitionPages = 256;

} // namespace

std::vector<uint8_t> readTableDefinitionBytes(const JetFile& file, uint32_t firstPage) {
    std::vector<uint8_t> definition, page;
    uint32_t next = firstPage;
    for (unsigned n = 0; next != 0; ++n) {
        if (n == MostDefinitionPages)
            throw TableDefinitionError("the table definition's pages do not end after " +
                                       std::to_string(n) + " pages");
        if (!file.readPage(next, page) || page[0] != TableDefinitionPageKind)
            throw TableDefinitionError("page " + std::to_string(next) +
                                       " is not a page of the table definition");
        definition.insert(definition.end(), page.begin() + (n == 0 ? 0 : ContinuationHeader),
                          page.end());
        next = le32(page.data() + NextPageAt);
    }
    return definition;
}

} // namespace varrowmere
