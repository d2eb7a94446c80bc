/*
 * Builds the VBA project of a database as rows of the MSysAccessStorage table. The rows form a
 * tree of storages and streams holding the PROJECT text, the compressed dir stream of information
 * and module records, a minimal _VBA_PROJECT stream, and one compressed source stream per module.
 * Module text gets attribute lines, CRLF line ends and the project's code page through iconv
 * before compression. compressVba writes a signature byte and splits the data into 4096-byte
 * chunks, each compressed by a brute-force longest-match search into flag bytes, literals and copy
 * tokens.
 */
#include "jetwriter/VbaProject.h"

#include "jetwriter/AccessWriter.h"

#include <cstdint>
#include <iconv.h>

namespace varrowmere::jet {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t ChunkSize = 4096;
constexpr std::size_t MaxCompressedChunk = 4098; // header included

// Little-endian helpers; put32 writes the low 16 bits first.
void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Bits of a copy token that hold the offset, `done` bytes into the chunk (at least 4).
unsigned offsetBits(std::size_t done) {
    // The offset field widens as the position in the chunk grows. At done = 100 it needs 7 bits
    // (128 >= 100), which leaves 9 bits for the length.
    unsigned bits = 4;
    while ((std::size_t{1} << bits) < done)
        ++bits;
    return bits;
}

// One chunk of at most 4096 bytes: literal bytes and copy tokens after a flag byte for each
// eight, or the bytes as they are when a full chunk does not shrink.
void compressChunk(std::string_view chunk, Bytes& out) {
    Bytes body;
    std::size_t at = 0;
    while (at < chunk.size()) {
        // Each group reserves a flag byte, then holds up to eight tokens; a set bit n marks token
        // n as a copy.
        const std::size_t flagAt = body.size();
        body.push_back(0);
        for (int bit = 0; bit < 8 && at < chunk.size(); ++bit) {
            const unsigned bits = offsetBits(at);
            // With 7 offset bits the length field holds 0..511, so one copy covers at most 514
            // bytes.
            const std::size_t maxLength = (0xFFFFu >> bits) + 3;
            std::size_t bestLength = 0, bestOffset = 0;
            // Tries every earlier position. A match may run past at into the bytes it is copying,
            // which repeats a pattern. On ties the earliest start, and so the largest offset, is
            // kept.
            for (std::size_t from = 0; from < at; ++from) {
                std::size_t length = 0;
                while (at + length < chunk.size() && length < maxLength &&
                       chunk[from + length] == chunk[at + length])
                    ++length;
                if (length > bestLength) bestLength = length, bestOffset = at - from;
            }
            // Copies shorter than 3 bytes are emitted as literals.
            if (bestLength >= 3) {
                // The offset minus 1 goes in the high bits and the length minus 3 in the low bits.
                // With 7 offset bits, offset 5 and length 10 give 4 << 9 | 7 = 0x0807.
                put16(body, unsigned((bestOffset - 1) << (16 - bits) | (bestLength - 3)));
                body[flagAt] = static_cast<std::uint8_t>(body[flagAt] | 1u << bit);
                at += bestLength;
            } else {
                body.push_back(static_cast<std::uint8_t>(chunk[at++]));
            }
        }
    }
    // A compressed chunk, header included, may not exceed 4098 bytes. Only a full 4096-byte chunk
    // may fall back to raw storage, so a shorter chunk that grows throws.
    if (body.size() + 2 > MaxCompressedChunk) {
        if (chunk.size() != ChunkSize)
            throw JetWriterError("a VBA text chunk does not compress into 4098 bytes");
        // The raw chunk header has the compressed flag clear and the size field fixed at 0x0FFF.
        put16(out, 0x3000 | 0x0FFF);
        out.insert(out.end(), chunk.begin(), chunk.end());
        return;
    }
    // The header holds the compressed flag, the fixed signature bits and the total chunk size
    // minus 3. A 100-byte body gives 0xB000 | 99 = 0xB063.
    put16(out, 0x8000 | 0x3000 | unsigned(body.size() + 2 - 3));
    out.insert(out.end(), body.begin(), body.end());
}

// UTF-8 text in a Windows code page.
std::string inCodePage(const std::string& text, int codePage) {
    iconv_t convert = ::iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1))
        throw JetWriterError("code page " + std::to_string(codePage) + " is unknown");
    // Leaves room for twice the input plus 16 bytes; whatever is unused is trimmed after
    // conversion.
    std::string out(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t done = ::iconv(convert, &in, &inLeft, &to, &toLeft);
    ::iconv_close(convert);
    // iconv returns -1 on failure, and the whole call then throws; a partial result is never
    // returned.
    if (done == static_cast<std::size_t>(-1))
        throw JetWriterError("text has characters code page " + std::to_string(codePage) +
                             " does not hold");
    out.resize(out.size() - toLeft);
    return out;
}

// Widens each byte to a 16-bit little-endian unit with a zero high byte.
Bytes utf16(const std::string& ascii) {
    Bytes out;
    for (const char c : ascii)
        put16(out, static_cast<unsigned char>(c));
    return out;
}

// A record is a 2-byte id, a 4-byte size, then the data.
void record(Bytes& out, unsigned id, const Bytes& data) {
    put16(out, id);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// Writes the low `size` bytes of value, least significant first; number(0x409, 4) gives 09 04 00
// 00.
Bytes number(std::uint32_t value, int size) {
    Bytes out;
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

Bytes text(const std::string& value) {
    return Bytes(value.begin(), value.end());
}

// The "dir" stream before compression: the project's information records, no references,
// then each module's records.
Bytes directory(const VbaProjectPlan& project) {
    Bytes out;
    record(out, 0x0001, number(1, 4));     // SYSKIND: 32-bit Windows
    record(out, 0x0002, number(0x409, 4)); // LCID
    record(out, 0x0014, number(0x409, 4)); // LCIDINVOKE
    record(out, 0x0003, number(std::uint32_t(project.codePage), 2));
    record(out, 0x0004, text(project.name));
    record(out, 0x0005, {}); // DOCSTRING
    record(out, 0x0040, {});
    record(out, 0x0006, {}); // HELPFILEPATH
    record(out, 0x003D, {});
    record(out, 0x0007, number(0, 4)); // HELPCONTEXT
    record(out, 0x0008, number(0, 4)); // LIBFLAGS
    put16(out, 0x0009);                // VERSION: its size field says 4, 6 bytes follow
    put32(out, 4);
    put32(out, 1);
    put16(out, 0);
    record(out, 0x000C, {}); // CONSTANTS
    record(out, 0x003C, {});
    // The module count, which matches the number of module record groups written below.
    record(out, 0x000F, number(std::uint32_t(project.modules.size()), 2));
    record(out, 0x0013, number(0xFFFF, 2)); // COOKIE
    for (const VbaModulePlan& module : project.modules) {
        // The name is converted to the code page for the 8-bit name records and widened for the
        // 16-bit ones. The stream name is the module name, which is the stream accessStorageTable
        // creates.
        const std::string name = inCodePage(module.name, project.codePage);
        record(out, 0x0019, text(name));
        record(out, 0x0047, utf16(module.name));
        record(out, 0x001A, text(name));
        record(out, 0x0032, utf16(module.name));
        record(out, 0x001C, {}); // DOCSTRING
        record(out, 0x0048, {});
        record(out, 0x0031, number(0, 4)); // the source starts the module's stream
        record(out, 0x001E, number(0, 4)); // HELPCONTEXT
        record(out, 0x002C, number(0xFFFF, 2));
        // Module type record: 0x0021 for standard modules and 0x0022 for class and document
        // modules.
        record(out, module.kind == VbaModuleKind::Standard ? 0x0021 : 0x0022, {});
        record(out, 0x002B, {});
    }
    // Ends the stream with record 0x0010 and a 4-byte zero.
    put16(out, 0x0010);
    put32(out, 0);
    return out;
}

// The PROJECT stream: the project's properties as text.
std::string projectText(const VbaProjectPlan& project) {
    std::string out = "ID=\"{00000000-0000-0000-0000-000000000000}\"\r\n";
    for (const VbaModulePlan& module : project.modules) {
        // Standard modules are listed as Module=, class modules as Class=, and any other kind as
        // Document= with a /&H00000000 suffix.
        const char* key = module.kind == VbaModuleKind::Standard ? "Module="
                          : module.kind == VbaModuleKind::Class  ? "Class="
                                                                 : "Document=";
        out += key + module.name + (module.kind == VbaModuleKind::Document ? "/&H00000000" : "") +
               "\r\n";
    }
    return out + "Name=\"" + project.name + "\"\r\n";
}

Bytes asBytes(const std::string& value) {
    return Bytes(value.begin(), value.end());
}

} // namespace

Bytes compressVba(std::string_view data) {
    Bytes out{0x01};
    // The signature byte comes first. The last chunk holds whatever remains, so 5000 bytes give
    // chunks of 4096 and 904.
    for (std::size_t at = 0; at < data.size(); at += ChunkSize)
        compressChunk(data.substr(at, ChunkSize), out);
    return out;
}

std::string vbaModuleText(const VbaProjectPlan& project, const VbaModulePlan& module) {
    std::string text = "Attribute VB_Name = \"" + module.name + "\"\n";
    // Class and document modules get four extra attribute lines; only document modules are
    // predeclared.
    if (module.kind != VbaModuleKind::Standard)
        text += "Attribute VB_GlobalNameSpace = False\nAttribute VB_Creatable = False\n"
                "Attribute VB_PredeclaredId = " +
                std::string(module.kind == VbaModuleKind::Document ? "True" : "False") +
                "\nAttribute VB_Exposed = False\n";
    text += module.source;
    std::string crlf;
    // Each LF becomes CR LF before the code-page conversion.
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return inCodePage(crlf, project.codePage);
}

TablePlan accessStorageTable(const VbaProjectPlan& project) {
    constexpr int Storage = 1, Stream = 2;
    std::vector<std::vector<Cell>> rows;
    // Row columns are Id, ParentId, Name, Type and Lv; only streams carry data, while storages
    // store null.
    const auto add = [&](int id, int parent, const std::string& name, int type, Bytes data) {
        rows.push_back({Cell::integer(id), Cell::integer(parent), Cell::text(name),
                        Cell::integer(type),
                        type == Stream ? Cell::bytes(std::move(data)) : Cell::null()});
    };
    // The root is its own parent. VBA (2) holds VBAProject (3), which holds the PROJECT stream and
    // the inner VBA storage (4) where dir, _VBA_PROJECT and the module streams live.
    add(1, 1, "MSysAccessStorage_ROOT", Storage, {});
    add(2, 1, "VBA", Storage, {});
    add(3, 2, "VBAProject", Storage, {});
    add(4, 3, "VBA", Storage, {});
    add(5, 3, "PROJECT", Stream, asBytes(projectText(project)));
    add(6, 4, "dir", Stream, [&] {
        const Bytes dir = directory(project);
        return compressVba({reinterpret_cast<const char*>(dir.data()), dir.size()});
    }());
    // The project's compiled state: a header only (VBA rebuilds it from the source).
    add(7, 4, "_VBA_PROJECT", Stream, {0xCC, 0x61, 0xFF, 0xFF, 0x00, 0x00, 0x00});
    // Module streams take ids from 8 in module order, each named after its module as the dir
    // records name it.
    int id = 8;
    for (const VbaModulePlan& module : project.modules)
        add(id++, 4, module.name, Stream, compressVba(vbaModuleText(project, module)));
    using T = ColumnType;
    TablePlan table = listedTable("MSysAccessStorage",
                                  {{"Id", T::Long},
                                   {"ParentId", T::Long},
                                   {"Name", T::Text, 128},
                                   {"Type", T::Long},
                                   {"Lv", T::Ole}},
                                  std::move(rows));
    table.system = true;
    return table;
}

} // namespace varrowmere::jet
