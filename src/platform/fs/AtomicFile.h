#pragma once
// A small file written whole or not at all: into a hidden temporary file beside its target,
// flushed to disk, then renamed over the target (and the rename flushed with its folder). A
// reader of the target sees the earlier file or the new one, never half of one.

#include <string>

namespace varrowmere::fs {

// Writes `text` to `path` so. Returns what went wrong (the system's words), empty when the file
// was written; nothing of the attempt is left then.
std::string writeFileAtomically(const std::string& path, const std::string& text);

} // namespace varrowmere::fs
