#pragma once
// The office of each document engine, for the front ends' conversion engines.

#include "convert/BaseDocument.h"
#include "convert/ConversionHost.h"

#include <memory>

namespace varrowmere {

// HsqldbOffice or FirebirdOffice (an embedded engine; Postgres gives HsqldbOffice).
std::unique_ptr<Office> makeOffice(DocumentEngine engine);
// The office the run's options choose: one of those, or PostgresOffice for the server they name.
std::unique_ptr<Office> makeOffice(const ConversionOptions& options);

} // namespace varrowmere
