#include "ColumnDescriptors.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace varrowmere {

namespace {

// Jet 4 and ACE table definition layout.
constexpr size_t ColumnCountAt = 45;     // 2 bytes
constexpr size_t RealIndexCountAt = 51;  // 4 bytes
constexpr size_t DescriptorsStart = 63;  // after the header
constexpr size_t RealIndexEntrySize = 12;
constexpr size_t DescriptorSize = 25;
constexpr size_t ContinuationHeader = 8; // a continuation page's own header
constexpr unsigned MaxDefinitionPages = 64;

unsigned u16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool readPage(MdbHandle* mdb, unsigned long page, std::vector<uint8_t>& out) {
    const size_t size = static_cast<size_t>(mdb->fmt->pg_size);
    out.resize(size);
    const off_t at = static_cast<off_t>(page) * static_cast<off_t>(size);
    // pread leaves the stream's position alone; libmdb seeks before each of its reads anyway.
    return ::pread(::fileno(mdb->f->stream), out.data(), size, at) == static_cast<ssize_t>(size) &&
           out[0] == MDB_PAGE_TABLE;
}

} // namespace

std::map<unsigned, ColumnDescriptor> readColumnDescriptors(MdbHandle* mdb,
                                                            unsigned long definitionPage) {
    std::map<unsigned, ColumnDescriptor> descriptors;
    if (!mdb || mdb->f->jet_version == MDB_VER_JET3) return descriptors;
    // The definition: the first page whole, then each continuation page after its header.
    std::vector<uint8_t> definition, page;
    unsigned long next = definitionPage;
    for (unsigned n = 0; next != 0 && n < MaxDefinitionPages; ++n) {
        if (!readPage(mdb, next, page)) return {};
        definition.insert(definition.end(), page.begin() + (n == 0 ? 0 : ContinuationHeader),
                          page.end());
        next = u32(page.data() + 4);
    }
    if (definition.size() < DescriptorsStart) return {};
    const unsigned columns = u16(definition.data() + ColumnCountAt);
    const uint32_t realIndexes = u32(definition.data() + RealIndexCountAt);
    const size_t start = DescriptorsStart + size_t(realIndexes) * RealIndexEntrySize;
    if (realIndexes > 1000 || start + size_t(columns) * DescriptorSize > definition.size())
        return {};
    for (unsigned i = 0; i < columns; ++i) {
        const uint8_t* d = definition.data() + start + size_t(i) * DescriptorSize;
        ColumnDescriptor c;
        c.typeCode = d[0];
        c.flags = d[15];
        c.extendedFlags = d[16];
        c.length = u16(d + 23);
        c.complexId = u32(d + 11);
        descriptors[u16(d + 5)] = c;
    }
    return descriptors;
}

} // namespace varrowmere
