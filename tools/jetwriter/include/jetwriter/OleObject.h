// OLE Object field contents as Access writes them when a picture or a file is inserted: an
// Access object header, an OLE 1.0 object (class name, native data) and an end marker.
#pragma once

#include "jetwriter/Cell.h"

#include <string>

namespace varrowmere::jet {

// A bitmap inserted as a Paintbrush picture ("PBrush"): the native data is the .bmp file.
Cell::Bytes oleWrappedBitmap(const Cell::Bytes& bmpFile);

// A file inserted through the Packager ("Package"): the native data holds the file's name, its
// path and its bytes.
Cell::Bytes olePackagedFile(const std::string& fileName, const Cell::Bytes& contents);

// A small 24-bit .bmp file of width × height pixels in a pattern that depends on `seed`.
Cell::Bytes smallBitmap(int width, int height, int seed);

} // namespace varrowmere::jet
