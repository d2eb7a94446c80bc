/*
 * Reads the modules of a VBA project out of its storage tree. readVbaModules decompresses the
 * "dir" stream, and parseVbaDirectory walks its id/size records into a code page and a list of
 * module entries. Each module's stream is then cut at its source offset, decompressed, and turned
 * into text by vbaSourceText. describedModule picks a module's kind from its procedural flag and a
 * Form_ or Report_ name prefix. A module that cannot be read carries a fault message, and the rest
 * are still read; only an unreadable directory throws. findVbaStorage finds the storage to pass
 * in.
 */
#include "VbaProject.h"

#include "ByteCursor.h"
#include "JetText.h"
#include "VbaCompression.h"
#include "convert/values/Utf.h"

#include <strings.h>

namespace varrowmere {

namespace {

// Record ids of the "dir" stream (MS-OVBA 2.3.4.2).
constexpr uint16_t ProjectCodePage = 0x0003;
constexpr uint16_t ProjectVersion = 0x0009;
constexpr uint16_t DirectoryEnd = 0x0010;
constexpr uint16_t ModuleName = 0x0019;
constexpr uint16_t ModuleNameUnicode = 0x0047;
constexpr uint16_t ModuleStreamName = 0x001A;
constexpr uint16_t ModuleStreamNameUnicode = 0x0032;
constexpr uint16_t ModuleOffset = 0x0031;
constexpr uint16_t ModuleProcedural = 0x0021;
constexpr uint16_t ModuleDocumentOrClass = 0x0022;
constexpr uint16_t Utf8CodePage = 65001;

// With the UTF-8 code page, each code point decodeUtf8 yields is appended again while it advances
// i. Any other code page goes through decodeJet3Text.
std::string textIn(std::span<const uint8_t> bytes, int codePage) {
    std::string out;
    if (codePage == Utf8CodePage) {
        const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        for (size_t i = 0; i < raw.size();)
            appendUtf8(out, decodeUtf8(raw, i));
        return out;
    }
    decodeJet3Text(bytes.data(), bytes.size(), codePage, out);
    return out;
}

// Reads the bytes in pairs as little-endian UTF-16 units. A trailing odd byte is dropped because
// the loop needs i + 1 < size, so 5 bytes give 2 units.
std::string unicodeText(std::span<const uint8_t> bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(le16(bytes.data() + i)));
    return utf16ToUtf8(units);
}

// The size test comes first, so strncasecmp never reads past the end of text.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// A procedural module is Standard whatever its name. Otherwise "Form_Orders" becomes a Form with
// objectName "Orders", and "Report_Sales" becomes a Report with objectName "Sales". A bare "Form_"
// or "Report_" has nothing after the prefix, so it falls through to Class and keeps its full name.
CodeModule describedModule(const VbaModuleEntry& entry) {
    CodeModule module;
    module.name = entry.name;
    module.objectName = entry.name;
    if (entry.procedural) {
        module.kind = CodeModuleKind::Standard;
    } else if (startsWithNoCase(entry.name, "Form_") && entry.name.size() > 5) {
        module.kind = CodeModuleKind::Form;
        module.objectName = entry.name.substr(5);
    } else if (startsWithNoCase(entry.name, "Report_") && entry.name.size() > 7) {
        module.kind = CodeModuleKind::Report;
        module.objectName = entry.name.substr(7);
    } else {
        module.kind = CodeModuleKind::Class;
    }
    return module;
}

} // namespace

VbaDirectory parseVbaDirectory(std::string_view dir) {
    VbaDirectory directory;
    ByteCursor cursor({reinterpret_cast<const uint8_t*>(dir.data()), dir.size()},
                      "the VBA project's directory");
    // Points into directory.modules. endModule runs before emplace_back, so the previous entry is
    // finished before the vector can grow and move it.
    VbaModuleEntry* module = nullptr;
    std::string unicodeName, unicodeStream;
    // Unicode records are held aside and applied when the module closes. A non-empty Unicode name
    // or stream name wins over the code-page text, whichever record came first.
    const auto endModule = [&] {
        if (!module) return;
        if (!unicodeName.empty()) module->name = unicodeName;
        if (!unicodeStream.empty()) module->streamName = unicodeStream;
        unicodeName.clear(), unicodeStream.clear();
        module = nullptr;
    };
    while (!cursor.atEnd()) {
        const uint16_t id = cursor.nextU16();
        const uint32_t size = cursor.nextU32();
        if (id == DirectoryEnd) break;
        // The version record's size field says 4, and 6 bytes follow it.
        const std::span<const uint8_t> data = cursor.nextBytes(id == ProjectVersion ? 6 : size);
        switch (id) {
        case ProjectCodePage:
            // The code page affects only name records read after it; until then the VbaDirectory
            // default of 1252 applies.
            if (data.size() >= 2) directory.codePage = le16(data.data());
            break;
        case ModuleName:
            endModule();
            module = &directory.modules.emplace_back();
            module->name = textIn(data, directory.codePage);
            break;
        case ModuleNameUnicode:
            // Name records that come before any ModuleName record are ignored, because module is
            // still null.
            if (module) unicodeName = unicodeText(data);
            break;
        case ModuleStreamName:
            if (module) module->streamName = textIn(data, directory.codePage);
            break;
        case ModuleStreamNameUnicode:
            if (module) unicodeStream = unicodeText(data);
            break;
        case ModuleOffset:
            if (module && data.size() >= 4) module->sourceOffset = le32(data.data());
            break;
        case ModuleProcedural:
        case ModuleDocumentOrClass:
            // Both record ids set one flag, and the last one seen for a module wins.
            if (module) module->procedural = id == ModuleProcedural;
            break;
        default:
            break;
        }
    }
    // Closes the last module, which no later ModuleName record closes, so its Unicode names are
    // applied too.
    endModule();
    return directory;
}

// Searches depth-first over storages only, in child order, and returns the first match. A storage
// named "VBA" in any case counts only when it holds a "dir" stream; otherwise its own children are
// searched as well.
const StorageNode* findVbaStorage(const StorageNode& root) {
    for (const StorageNode& node : root.children) {
        if (node.isStream) continue;
        if (startsWithNoCase(node.name, "VBA") && node.name.size() == 3) {
            const StorageNode* dir = node.child("dir");
            if (dir && dir->isStream) return &node;
        }
        if (const StorageNode* found = findVbaStorage(node)) return found;
    }
    return nullptr;
}

std::vector<CodeModule> readVbaModules(const StorageNode& vba) {
    const StorageNode* dirStream = vba.child("dir");
    if (!dirStream || !dirStream->isStream)
        throw DamagedSourceError("the VBA project has no directory stream");
    const std::string& packed = dirStream->data;
    // The directory's DamagedCompression is a DamagedSourceError, so it leaves this function
    // uncaught, unlike a module's.
    const VbaDirectory directory = parseVbaDirectory(
        decompressVba({reinterpret_cast<const uint8_t*>(packed.data()), packed.size()}));
    std::vector<CodeModule> modules;
    for (const VbaModuleEntry& entry : directory.modules) {
        CodeModule module = describedModule(entry);
        const StorageNode* stream = vba.child(entry.streamName);
        if (!stream || !stream->isStream) {
            module.fault = "its stream \"" + entry.streamName + "\" is missing";
        } else if (entry.sourceOffset > stream->data.size()) {
            module.fault = "its source starts past the end of its stream";
        } else {
            // The try covers one module only, so a damaged module records its fault and the loop
            // goes on to the next.
            try {
                const std::string_view data(stream->data);
                const std::string_view packedSource = data.substr(entry.sourceOffset);
                module.source = vbaSourceText(
                    decompressVba({reinterpret_cast<const uint8_t*>(packedSource.data()),
                                   packedSource.size()}),
                    directory.codePage);
            } catch (const DamagedSourceError& e) {
                module.fault = std::string("its source is damaged (") + e.what() + ")";
            }
        }
        modules.push_back(std::move(module));
    }
    return modules;
}

// A line ends at CR, LF or CRLF, and each kept line gets a single "\n". For example, "Attribute
// VB_Name = \"M\"\r\nSub A()\r\n" becomes "Sub A()\n". The match needs the trailing space, so a
// line starting "AttributeX" is kept.
std::string vbaSourceText(std::string_view bytes, int codePage) {
    const std::string text =
        textIn({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, codePage);
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(at, end - at);
        if (!startsWithNoCase(line, "Attribute ")) {
            out.append(line);
            out.push_back('\n');
        }
        at = end;
        // A CR followed by LF is taken as one ending. A lone CR or LF also ends a line, so "\r\r"
        // yields an empty line.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    return out;
}

} // namespace varrowmere
