#pragma once
// The office of each document engine, for the front ends' conversion engines.

#include "convert/BaseDocument.h"
#include "convert/ConversionHost.h"

#include <memory>

namespace varrowmere {

// HsqldbOffice or FirebirdOffice.
std::unique_ptr<Office> makeOffice(DocumentEngine engine);

} // namespace varrowmere
