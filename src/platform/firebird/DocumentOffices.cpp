/*
 * Makes a document office by engine, the same choice as the factory's makeOffice but with no stop
 * token passed.
 */
#include "platform/firebird/DocumentOffices.h"

#include "platform/firebird/FirebirdOffice.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/postgres/PostgresOffice.h"

namespace varrowmere {

// Any engine but Firebird gives HsqldbOffice.
std::unique_ptr<Office> makeOffice(DocumentEngine engine) {
    if (engine == DocumentEngine::Firebird) return std::make_unique<FirebirdOffice>();
    return std::make_unique<HsqldbOffice>();
}

// Postgres needs the server the options name, so it is handled before the engine-only overload.
std::unique_ptr<Office> makeOffice(const ConversionOptions& options) {
    if (options.engine == DocumentEngine::Postgres)
        return std::make_unique<PostgresOffice>(options.server);
    return makeOffice(options.engine);
}

} // namespace varrowmere
