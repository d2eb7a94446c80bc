#pragma once
// Path pieces and the output path of a source file. Paths use "/" as separator.

#include <string>

namespace varrowmere {

// Collapses doubled separators in one left-to-right pass ("///" becomes "//"); a path that
// starts with a separator keeps exactly two leading ones when it had two or more.
std::string normalisePath(const std::string& path);

// Text after the last "/"; all of it when there is none.
std::string fileNameOf(const std::string& path);
// Text up to and including the last "/"; empty when there is none.
std::string folderOf(const std::string& path);
// Text before the last "." when that dot stands at position 2 or later; otherwise unchanged.
std::string stripExtension(const std::string& name);

// Where the document of `sourcePath` is written: in `outputFolder`, or beside the source when
// `besideSource` is set.
std::string outputPathFor(const std::string& sourcePath, const std::string& outputFolder,
                          bool besideSource);

// "file://" + the path, for an absolute path "file:///...". No character is encoded.
std::string documentUrl(const std::string& outputPath);

} // namespace varrowmere
