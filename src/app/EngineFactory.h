#pragma once
// The real components of a conversion run: the Access reader on libmdb and the Base document
// writer on HSQLDB.

#include "convert/ConversionDriver.h"

namespace varrowmere {

// A build without them still starts; each run then reports that it cannot read or write.
ConversionEngine makeConversionEngine();

} // namespace varrowmere
