#pragma once
// The real components of a conversion run: the Access reader on libmdb, the Base document
// writer on HSQLDB, and the file system's folder test and guard of the documents' paths.

#include "convert/ConversionDriver.h"

namespace varrowmere {

// A build without them still starts; each run then reports that it cannot read or write.
ConversionEngine makeConversionEngine();

} // namespace varrowmere
