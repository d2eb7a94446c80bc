#pragma once
// Text as Jet stores it, turned into UTF-8: Jet 4 and ACE keep UTF-16LE, optionally in the
// one-byte "compressed" form; Jet 3 keeps bytes of the database's code page.

#include <cstddef>
#include <cstdint>
#include <string>

namespace varrowmere {

// Replaces `out` with the UTF-8 form of Jet 4 text bytes. Unpaired surrogates become U+FFFD.
void decodeJet4Text(const uint8_t* bytes, size_t length, std::string& out);

// Replaces `out` with the UTF-8 form of Jet 3 text in the given Windows code page
// (0 means 1252). Bytes the code page does not define become U+FFFD.
void decodeJet3Text(const uint8_t* bytes, size_t length, int codePage, std::string& out);

} // namespace varrowmere
