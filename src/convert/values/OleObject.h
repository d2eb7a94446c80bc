#pragma once
// The contents of an Access OLE Object field. When Access stores a picture or a file it wraps
// it: an Access header naming the object, an OLE 1.0 object (class name, native data), then an
// end marker. A Base form's image control needs the picture itself.

#include <string_view>

namespace varrowmere {

// The file inside an OLE Object value: the embedded file of a Packager object, or native data
// that is itself an image file (a Paintbrush bitmap, or a JPEG, PNG, GIF or TIFF picture).
// Anything else — linked objects, OLE 2 compound storage, unknown or damaged data — is
// returned whole.
std::string_view unwrapOleObject(std::string_view stored);

} // namespace varrowmere
